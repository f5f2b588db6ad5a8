#pragma once
// The data folder's write lock. Several installations may share one data folder (a network share,
// or the program started twice); every write of it reads the tables it changes, plans and writes
// them while this lock is held, so that no other installation reads-to-write or writes in between.
// The lock is a lock file beside the tables (common::Sperrdatei, lebenszeichen.h: QLockFile's
// format, the holder's computer and process written in it, its flock and POSIX record lock held).
// One left behind by a program that is gone is taken over: at once where its process is gone on
// this computer, else once nobody holds its OS lock and it has not been kept fresh for the stale
// time. A holder that is only stopped still holds it, however long, where the share shows its OS
// lock; where it shows none, one stopped longer than the stale time is taken over, and finds so
// as it goes on: it writes nothing more (verloren, asked by every write step, and its look at the
// lock file right before each rename or removal) and leaves the new holder's lock file in place.
// What no look can close is a holder stopped between its last look and the one rename or removal
// after it (README: what it does not do).
// Within one process the lock nests: a write that runs inside another write of the same thread
// holds it already. Readers take no lock.
//
// A locked step runs no event loop (platform::schleifePruefen reports a box, dialog or wait in
// it). A write that starts on another thread of this process while a step holds the lock waits
// for it, without limit and shown (setzeWarteanzeige); one that starts from an event loop run
// inside a step of its own thread is refused with a notice, never run inside that step.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace common {

// The lock file's name in the data folder.
inline const QString kSchreibsperreDatei = QStringLiteral("Belegwerk.sperre");

// How long a write waits for another computer's lock: at most wartezeitMs(), or as long as that
// computer's program holds it (also while it is stopped; one left behind is taken over), shown.
enum class Sperrwarten { Begrenzt, OhneGrenze };

// What the step under the lock does: a reader's lock (vorDemLesen) writes nothing, and its wait
// says that the data are read once the folder is free.
enum class Sperrzweck { Schreiben, Lesen };

class Schreibsperre {
public:
    // Takes the lock of `datenordner`. Another step of this process is waited for until it ends;
    // another computer's lock as `warten` says. `vorgang` names this step for a write that waits
    // for it ("die Datensicherung"); `zweck` says what the shown wait tells the person.
    explicit Schreibsperre(const QString& datenordner, Sperrwarten warten = Sperrwarten::Begrenzt,
                           const QString& vorgang = QString(), Sperrzweck zweck = Sperrzweck::Schreiben);
    ~Schreibsperre();
    Schreibsperre(const Schreibsperre&) = delete;
    Schreibsperre& operator=(const Schreibsperre&) = delete;

    bool gehalten() const { return gehalten_; }
    // German notice when the lock could not be had: which computer holds it, that a lock file
    // left behind cannot be removed, that the lock file cannot be made in the folder, or that a
    // run left behind cannot be completed; empty while held.
    QString fehler() const { return fehler_; }

    // Why the lock was not had: another holder (or a lock file left behind that cannot be
    // removed); no lock file can be made in the folder (NurLesbar: this user may not create files
    // there, so nobody of this user writes it; a backup, which only reads, copies without the
    // lock); a run left behind that cannot be completed; the person cancelled the shown wait.
    enum class Grund { Keiner, Belegt, NichtAnlegbar, NurLesbar, LaufOffen, Abgebrochen };
    Grund grund() const { return grund_; }

    // How long a write waits for another installation's lock, and after how long a lock file of
    // another computer whose OS lock nobody holds counts as left behind (common::sperrdateiVerwaist).
    // Tests set them short; 0 restores the default.
    static int wartezeitMs();
    static void setzeWartezeitMs(int ms);
    static int veraltetNachMs();
    static void setzeVeraltetNachMs(int ms);
    // True when the file at `pfad` has not been written for longer than veraltetNachMs(), by its
    // time (the clocks must agree).
    static bool ungeschriebenSeitVeraltet(const QString& pfad);

    // True while this thread holds the lock of `datenordner` (a write inside a write).
    static bool haeltDieseThread(const QString& datenordner);
    // Empty while every lock this thread holds is still its own; else the notice for the person
    // that another workstation took it over (this program was stopped longer than the stale time
    // where the share shows no OS lock): nothing may be written any more under it. The check of
    // every write under the lock as its step begins (Table::save, a run's steps): it looks at the
    // lock file once per step of the lock and keeps the verdict for that step (each look is a
    // round trip on a share); a lock found another's stays so until it is let go.
    static QString verloren();
    // A new step of the locks this thread holds begins: the next check looks at the lock file
    // again. A run of several tables marks each of its steps (Tabellenlauf), and a write that
    // failed marks one before it asks why; letting the lock go looks once more in any case.
    static void neuerSchritt();
    // The same check right before a step that puts a file in place or removes one (a rename of
    // new bytes over a table, a run's replacement, its journal, a removal): it looks at the lock
    // file's identity at every call (Sperrdatei::dieselbeDatei, no read), so that a holder taken
    // over while it wrote the bytes of its step puts none of them in place. The platform asks it
    // before each of those steps (platform::setzeSchreibwache). A lock found another's stays so.
    static QString verlorenVorDemEinsetzen();
    // For tests: called at each look at a lock file by the two checks above (a trace of the
    // looks): `ganz` for the step's look, false for the look at its identity before a rename or
    // removal.
    static void setzePruefbeobachter(std::function<void(bool ganz)> beobachter);

    // How a write on the program's window thread waits for the lock: `frei` is asked until it
    // is true (it takes the lock when it is), `text` says what is waited for ("Warte auf den
    // Computer 'KASSE-2' …"). The display holds input back and shows the text after a few
    // seconds, with a button that cancels the wait; it returns false, `frei` not reached, when the
    // person cancelled (the lock is then refused, Grund::Abgebrochen) or the program ends. Without
    // one, and on other threads, the write waits without a display.
    using Warteanzeige =
        std::function<bool(const std::function<bool()>& frei, const std::function<QString()>& text)>;
    static void setzeWarteanzeige(Warteanzeige anzeige);
    // True where a wait of this thread is shown (the window thread, a display installed).
    static bool wartenGezeigt();

    // The work installations that are gone still owe (a posting recorded as due), done where a
    // write begins: it runs under the lock, asks nothing and shows nothing, and gives back the
    // notices for the person, shown once the lock is let go.
    // `gezeigt` hears of each of its notices once nachholmeldungenZeigen has shown it (its box
    // closed): what is to be shown leaves the data folder only then. `nochZeigen`, where given, is
    // asked right before each box: a notice it answers false for is neither shown nor told shown
    // (what it tells was settled meanwhile).
    using Nachholschritt = std::function<QStringList(const QString& datenordner)>;
    using Nachholmeldung = std::function<void(const QString& meldung)>;
    using Nachholpruefung = std::function<bool(const QString& meldung)>;
    static void setzeNachholschritt(Nachholschritt schritt, Nachholmeldung gezeigt = {},
                                    Nachholpruefung nochZeigen = {});
    // Runs the installed step where this lock is the outermost one of a write on the program's
    // window thread (gesperrt, Rueckfragen::unterSperre), before the write reads anything; not
    // for a reader's lock, nor on another thread (the backup's worker). Its notices, for
    // nachholmeldungenZeigen once the lock is let go; empty where it did not run.
    QStringList nachholen() const;

    struct Halter; // one per data folder in this process

private:
    std::shared_ptr<Halter> halter_;
    QString ordner_;
    bool gehalten_ = false;
    QString fehler_;
    Grund grund_ = Grund::Keiner;
};

// What gesperrt gives back: the step's value, or the lock's refusal (nothing run).
template <class T> struct Gesperrt {
    std::optional<T> wert;
    QString fehler;
    Schreibsperre::Grund grund = Schreibsperre::Grund::Keiner;
    explicit operator bool() const { return wert.has_value(); }
};
template <> struct Gesperrt<void> {
    bool gelaufen = false;
    QString fehler;
    Schreibsperre::Grund grund = Schreibsperre::Grund::Keiner;
    explicit operator bool() const { return gelaufen; }
};

// Shows the catch-up's notices (Schreibsperre::nachholen), the lock let go, each then told to the
// step's `gezeigt`.
void nachholmeldungenZeigen(const QStringList& meldungen);

// The one shape of a locked step: runs `schritt` under the lock of `datenordner` and returns
// its value, or the lock's refusal with nothing run. Where a write begins, the catch-up runs
// first (Schreibsperre::nachholen); its notices are shown once the lock is let go.
template <class F>
auto gesperrt(const QString& datenordner, F&& schritt, Sperrwarten warten = Sperrwarten::Begrenzt)
    -> Gesperrt<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    Gesperrt<T> r;
    QStringList nachgeholt;
    {
        const Schreibsperre sperre(datenordner, warten);
        if (!sperre.gehalten()) {
            r.fehler = sperre.fehler();
            r.grund = sperre.grund();
            return r;
        }
        nachgeholt = sperre.nachholen();
        if constexpr (std::is_void_v<T>) {
            std::forward<F>(schritt)();
            r.gelaufen = true;
        } else {
            r.wert.emplace(std::forward<F>(schritt)());
        }
    }
    nachholmeldungenZeigen(nachgeholt);
    return r;
}

// The catch-up at the program's start: the lock taken as a write takes it, only for what
// installations that are gone left due; its notices shown. False where the lock was not had
// (held elsewhere longer than a write waits): nothing was caught up.
bool beimStartNachholen(const QString& datenordner);

// The refusal of a save whose record another installation changed or deleted since the window
// read it; `satz` names the record ("Der Kunde mit der KundenNr. 00100"). What was typed stays.
QString anderswoGeaendert(const QString& satz);

} // namespace common
