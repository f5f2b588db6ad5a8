#pragma once
// "Shown without blocking, and the caller waits in a loop that processes events."
#include <QObject>
#include <functional>

namespace platform {

enum class WaitResult { Done, ProgramEnding };

// Runs a local event loop until pred() is true or the program is ending.
// The predicate is re-tested whenever notifyStateChanged() is called (and, as a safety net,
// every few hundred milliseconds); the loop never spins the CPU.
WaitResult waitUntil(const std::function<bool()>& pred);

// Called by code that changes state somebody may be waiting for (a dialog result ...).
void notifyStateChanged();

// The program is ending: every waitUntil returns ProgramEnding, and no new one waits.
void requestProgramEnd();
bool programEnding();
// Tests start each case afresh.
void resetProgramEnd();

// Waiting for another program (the office program converting or printing a page): the event loop
// keeps running, so every window repaints and timers fire, while the user's input (keys, mouse,
// closing a window) is held back and the cursor shows that work goes on (not so for the own wait
// of a run's OffenesWarten). Returns whether
// `finished` became true; false after timeoutMs (negative: no limit) or when the program ends.
// The caller announces the finish through notifyStateChanged(). Input for an object that
// `durchlassen` answers true for (the wait's own window with its button) goes through.
bool waitForWork(const std::function<bool()>& finished, int timeoutMs,
                 const std::function<bool(QObject*)>& durchlassen = {});

// The code of a long run that lets the person work on while it waits for another program (the
// mail merge's letters): while an OffenesWarten lives, a waitForWork that this code itself calls
// holds no input back (the cursor shows work in the background), so that the run's own "Abbrechen"
// and every other window take their clicks. An action the person starts meanwhile from the event
// loop is not that code: its own waits hold input back as always.
class OffenesWarten {
public:
    OffenesWarten();
    ~OffenesWarten();
    OffenesWarten(const OffenesWarten&) = delete;
    OffenesWarten& operator=(const OffenesWarten&) = delete;
    // True while the code running is the one that made it, not an action started from the event
    // loop of one of its waits.
    bool eigenerAufruf() const;

private:
    int tiefe_;
    const OffenesWarten* vorher_;
};

// Holds back the person's input (keys, mouse, wheel, shortcuts, typing through an input method,
// a drop, a window's close box) for every object `sperren` answers true for, while it lives;
// painting, timers and the rest go on. Sperren nest.
class Eingabesperre : public QObject {
public:
    explicit Eingabesperre(std::function<bool(QObject*)> sperren);
    ~Eingabesperre() override;
    Eingabesperre(const Eingabesperre&) = delete;
    Eingabesperre& operator=(const Eingabesperre&) = delete;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<bool(QObject*)> sperren_;
};

// A line the status bar of the window that asked for the work shows while it runs ("Drucke
// ..."). The window whose document prints names where its text goes for that one run: while
// an `Arbeitsstatus` lives, the text goes there, and the target before it is back afterwards.
// Without one the text goes nowhere, so no other window reports a print that is not its own.
class Arbeitsstatus {
public:
    explicit Arbeitsstatus(std::function<void(const QString&)> ziel);
    ~Arbeitsstatus();
    Arbeitsstatus(const Arbeitsstatus&) = delete;
    Arbeitsstatus& operator=(const Arbeitsstatus&) = delete;

private:
    std::function<void(const QString&)> vorher_;
};
void zeigeArbeitsstatus(const QString& text);

// A thread that holds the data folder's write lock runs no event loop: no message box, no dialog,
// no wait. Otherwise a write started from that loop would run inside the locked step. The lock
// marks its holding thread here; every box, dialog and wait calls schleifePruefen, which reports
// a breach to the handler (the program logs it, the tests fail) and lets the loop run (the lock
// then refuses a write started from it rather than running it inside the step).
void sperreBetreten();
void sperreVerlassen();
bool sperreGehalten();
void schleifePruefen(const QString& wo);
// Empty: the default, a warning in the log. Returns the handler before.
std::function<void(const QString& wo)> setzeSchleifenverstoss(std::function<void(const QString& wo)> melden);

// Emits stateChanged and programEnding; used by waitUntil.
class WaitNotifier : public QObject {
    Q_OBJECT
public:
    static WaitNotifier& instance();
signals:
    void stateChanged();
    void ending();
};

} // namespace platform
