/*
 * Waits for a condition while the event loop runs, and shows a small window with a cancel button
 * once the wait has lasted a set time. The condition is tried once up front, so an uncontended
 * call creates no window or timer. After that a one-shot timer builds the window and a repeating
 * one refreshes its text, while an input filter lets through only this window and the registered
 * ones. The delay, the registered windows and the pointer to the shown window are shared by all
 * calls.
 */
#include "platform/widgets/warteanzeige.h"

#include "platform/waituntil.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr int kNachStandard = 3000;
int g_nachMs = kNachStandard;
// Becomes null by itself when the wait returns and destroys its window.
QPointer<QWidget> g_fenster;
std::vector<QPointer<QWidget>> g_durchlass;

// Whether `o` (a widget or the platform window of one) belongs to `fenster`.
bool gehoertZu(const QObject* o, const QWidget* fenster) {
    if (!fenster)
        return false;
    // Input can reach the platform window before a widget, so both kinds of object are matched.
    if (o == static_cast<const QObject*>(fenster->windowHandle()))
        return true;
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && w->window() == fenster;
}

bool durchgelassen(const QObject* o) {
    return std::any_of(g_durchlass.begin(), g_durchlass.end(),
                       [o](const QPointer<QWidget>& w) { return gehoertZu(o, w); });
}

// The window's close box ends the wait as its button does.
class Wartefenster : public QWidget {
public:
    explicit Wartefenster(std::function<void()> abbrechen)
        : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), abbrechen_(std::move(abbrechen)) {}

protected:
    // The close is refused because sperreAbwarten owns the window; it goes away when that function
    // returns.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        abbrechen_();
    }

private:
    std::function<void()> abbrechen_;
};

} // namespace

void setzeWarteanzeigeNachMs(int ms) {
    // Zero and negative values restore 3000 ms.
    g_nachMs = ms > 0 ? ms : kNachStandard;
}

void durchWartenLassen(QWidget* fenster) {
    // Entries of destroyed windows are dropped here, and a window already listed is not added
    // twice.
    std::erase_if(g_durchlass, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (fenster && std::find(g_durchlass.begin(), g_durchlass.end(), fenster) == g_durchlass.end())
        g_durchlass.emplace_back(fenster);
}

QWidget* warteanzeigeFenster() {
    return g_fenster;
}

bool sperreAbwarten(const std::function<bool()>& frei, const std::function<QString()>& text) {
    if (frei())
        return true;
    std::unique_ptr<QWidget> fenster;
    QLabel* zeile = nullptr;
    // Once `frei` held (the lock is taken) a later cancel no longer counts.
    bool erreicht = false, abgebrochen = false;
    const auto abbrechen = [&] {
        // Set before the notification, so that a condition checked because of it already sees the
        // cancel.
        abgebrochen = true;
        notifyStateChanged();
    };
    QTimer takt;
    takt.setInterval(500);
    // The first call builds the window; later ones change the label only if the text differs.
    const auto zeigen = [&] {
        const QString t = text();
        if (!fenster) {
            fenster = std::make_unique<Wartefenster>(abbrechen);
            fenster->setWindowTitle(QStringLiteral("Bitte warten"));
            // Must be set before show, so that the window does not take the focus from the one in
            // use.
            fenster->setAttribute(Qt::WA_ShowWithoutActivating);
            auto* layout = new QVBoxLayout(fenster.get());
            zeile = new QLabel(t, fenster.get());
            // Keeps markup characters in the text from being interpreted.
            zeile->setTextFormat(Qt::PlainText);
            layout->addWidget(zeile);
            auto* knopf = new QPushButton(QStringLiteral("Abbrechen"), fenster.get());
            knopf->setObjectName(QStringLiteral("Abbrechen"));
            QObject::connect(knopf, &QPushButton::clicked, abbrechen);
            layout->addWidget(knopf, 0, Qt::AlignRight);
            fenster->show();
            g_fenster = fenster.get();
            takt.start();
        } else if (zeile->text() != t) {
            zeile->setText(t);
        }
        // The status gets the first line only: "A\nB" is passed on as "A".
        zeigeArbeitsstatus(t.section(QLatin1Char('\n'), 0, 0));
    };
    QObject::connect(&takt, &QTimer::timeout, zeigen);
    QTimer spaeter;
    spaeter.setSingleShot(true);
    QObject::connect(&spaeter, &QTimer::timeout, zeigen);
    spaeter.start(g_nachMs);
    // The person's input is held back, except on this window (its button and close box) and on
    // the progress windows of the long runs.
    const auto eigenes = [&](QObject* o) { return gehoertZu(o, fenster.get()) || durchgelassen(o); };
    waitForWork(
        [&] {
            // After success or a cancel `frei` is not called again, so a cancelled wait cannot
            // still take the lock.
            if (!erreicht && !abgebrochen)
                erreicht = frei();
            return erreicht || abgebrochen;
        },
        -1, eigenes);
    if (fenster)
        zeigeArbeitsstatus(QString());
    // Stays false unless `frei` itself held, whatever else ended the wait.
    return erreicht;
}

} // namespace platform
