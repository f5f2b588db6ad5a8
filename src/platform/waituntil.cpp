/*
 * Blocks a caller inside a nested event loop until a condition holds, a deadline passes or the
 * program ends. waitForWork adds a deadline, an input hold and a cursor around waitUntil, which
 * re-tests its condition when WaitNotifier signals and on a timer. Waits nest on the call stack,
 * so an outer one returns only after those started from its loop have returned. The wait depth,
 * the innermost OffenesWarten and the status target are shared and restored by destructors, so
 * their guards must end in reverse order.
 */
#include "platform/waituntil.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <optional>
#include <utility>

namespace platform {

namespace {
bool g_ending = false;
// Counted per thread, so a lock held by one thread does not make another thread's event loop a
// breach.
thread_local int t_sperren = 0;
// The waitForWork calls under way, and the run whose own waits let input through.
int g_wartetiefe = 0;
const OffenesWarten* g_offen = nullptr;

// The handler is built on first use, so it can be set or called before this file's other statics
// matter.
std::function<void(const QString&)>& schleifenverstoss() {
    static std::function<void(const QString&)> melden;
    return melden;
}
} // namespace

void sperreBetreten() {
    ++t_sperren;
}

void sperreVerlassen() {
    if (t_sperren > 0)
        --t_sperren;
}

bool sperreGehalten() {
    return t_sperren > 0;
}

// Only reports: the caller goes on into its loop either way.
void schleifePruefen(const QString& wo) {
    if (t_sperren == 0)
        return;
    const QString text = QStringLiteral("Ereignisschleife unter der Schreibsperre: ") + wo;
    if (const auto& melden = schleifenverstoss())
        melden(text);
    else
        qWarning("%s", qPrintable(text));
}

std::function<void(const QString&)> setzeSchleifenverstoss(std::function<void(const QString&)> melden) {
    return std::exchange(schleifenverstoss(), std::move(melden));
}

WaitNotifier& WaitNotifier::instance() {
    static WaitNotifier n;
    return n;
}

void notifyStateChanged() {
    emit WaitNotifier::instance().stateChanged();
}

// The flag is set before the signal, so a woken wait finds it set; a second call emits nothing.
void requestProgramEnd() {
    if (g_ending)
        return;
    g_ending = true;
    emit WaitNotifier::instance().ending();
}

bool programEnding() {
    return g_ending;
}

void resetProgramEnd() {
    g_ending = false;
}

// A filter on the application sees events before their receivers do. With several alive, an event
// arrives only if none of them swallows it. Without an application object nothing is held back.
Eingabesperre::Eingabesperre(std::function<bool(QObject*)> sperren) : sperren_(std::move(sperren)) {
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

Eingabesperre::~Eingabesperre() = default;

bool Eingabesperre::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return sperren_(o);
    case QEvent::Close:
        // A window's close box waits until the work is done.
        if (e->spontaneous() && sperren_(o)) {
            // Swallowing the event is not enough: a close event left accepted would still close
            // the window. Closes the program itself asks for are not spontaneous and pass.
            e->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

OffenesWarten::OffenesWarten() : tiefe_(g_wartetiefe), vorher_(std::exchange(g_offen, this)) {}

OffenesWarten::~OffenesWarten() {
    g_offen = vorher_;
}

// Made at depth 0, the run's own waitForWork compares 0 with 0 and stays open. While that wait
// runs the depth is 1, so an action clicked meanwhile compares 1 with 0 and holds input back.
bool OffenesWarten::eigenerAufruf() const {
    // Whatever runs inside one of the waits under way since it was made was started from there.
    return g_wartetiefe == tiefe_;
}

namespace {
// Holds back the user's input while waitForWork runs, the cursor showing that work goes on; the
// open wait of a run holds nothing back, its cursor showing work in the background.
class Wartesperre {
public:
    // The filter keeps a reference to `durchlassen`, which must outlive this object. An empty one
    // lets no input through.
    Wartesperre(const std::function<bool(QObject*)>& durchlassen, bool offen) {
        if (!offen)
            sperre_.emplace([&durchlassen](QObject* o) { return !durchlassen || !durchlassen(o); });
        ++g_wartetiefe;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(offen ? Qt::BusyCursor : Qt::WaitCursor));
    }
    ~Wartesperre() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        --g_wartetiefe;
    }
    Wartesperre(const Wartesperre&) = delete;
    Wartesperre& operator=(const Wartesperre&) = delete;

private:
    std::optional<Eingabesperre> sperre_;
};

std::function<void(const QString&)>& arbeitsstatusZiel() {
    static std::function<void(const QString&)> ziel;
    return ziel;
}
} // namespace

Arbeitsstatus::Arbeitsstatus(std::function<void(const QString&)> ziel)
    : vorher_(std::exchange(arbeitsstatusZiel(), std::move(ziel))) {}

Arbeitsstatus::~Arbeitsstatus() {
    arbeitsstatusZiel() = std::move(vorher_);
}

void zeigeArbeitsstatus(const QString& text) {
    if (const auto& ziel = arbeitsstatusZiel())
        ziel(text);
}

bool waitForWork(const std::function<bool()>& finished, int timeoutMs,
                 const std::function<bool(QObject*)>& durchlassen) {
    schleifePruefen(QStringLiteral("Warten auf Arbeit"));
    if (finished())
        return true;
    if (g_ending)
        return false;
    // eigenerAufruf is evaluated before the constructor raises the depth; afterwards it would
    // answer false for the run's own wait.
    Wartesperre sperre(durchlassen, g_offen && g_offen->eigenerAufruf());
    bool abgelaufen = false;
    QTimer frist;
    frist.setSingleShot(true);
    // The deadline only sets a flag and wakes the loop; waitUntil's predicate then ends the wait.
    QObject::connect(&frist, &QTimer::timeout, [&] {
        abgelaufen = true;
        notifyStateChanged();
    });
    if (timeoutMs >= 0)
        frist.start(timeoutMs);
    waitUntil([&] { return abgelaufen || finished(); });
    // Asked once more, so work that finishes together with the deadline still counts as finished.
    return finished();
}

// The program's end is tested before the predicate, so ProgramEnding is returned even if pred() is
// already true.
WaitResult waitUntil(const std::function<bool()>& pred) {
    schleifePruefen(QStringLiteral("Warten"));
    if (g_ending)
        return WaitResult::ProgramEnding;
    if (pred())
        return WaitResult::Done;

    QEventLoop loop;
    std::optional<WaitResult> result;
    // Several queued calls can be pending at once; the first to settle the result wins and later
    // ones do not run the predicate again.
    auto check = [&] {
        if (result)
            return;
        if (g_ending)
            result = WaitResult::ProgramEnding;
        else if (pred())
            result = WaitResult::Done;
        if (result)
            loop.quit();
    };
    auto& n = WaitNotifier::instance();
    // Queued, so the predicate runs from the event loop and not in the middle of the code that
    // announces its change. With the loop as context, the connection ends when the wait does.
    QObject::connect(&n, &WaitNotifier::stateChanged, &loop, check, Qt::QueuedConnection);
    QObject::connect(&n, &WaitNotifier::ending, &loop, check, Qt::QueuedConnection);
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, [&] {
            g_ending = true;
            check();
        });
    // Safety net for state that changes without a notification.
    QTimer poll;
    poll.setInterval(200);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    loop.exec();
    if (result)
        return *result;
    // The loop was left from outside: the application is quitting (and no loop runs any more).
    g_ending = true;
    return WaitResult::ProgramEnding;
}

} // namespace platform
