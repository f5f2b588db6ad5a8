#include "platform/widgets/warteanzeige.h"

#include "platform/waituntil.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace platform {

namespace {

constexpr int kNachStandard = 3000;
int g_nachMs = kNachStandard;
QPointer<QWidget> g_fenster;

} // namespace

void setzeWarteanzeigeNachMs(int ms) {
    g_nachMs = ms > 0 ? ms : kNachStandard;
}

QWidget* warteanzeigeFenster() {
    return g_fenster;
}

bool sperreAbwarten(const std::function<bool()>& frei, const std::function<QString()>& text) {
    if (frei())
        return true;
    std::unique_ptr<QWidget> fenster;
    QLabel* zeile = nullptr;
    QTimer takt;
    takt.setInterval(500);
    const auto zeigen = [&] {
        const QString t = text();
        if (!fenster) {
            fenster = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
            fenster->setWindowTitle(QStringLiteral("Bitte warten"));
            fenster->setAttribute(Qt::WA_ShowWithoutActivating);
            auto* layout = new QVBoxLayout(fenster.get());
            zeile = new QLabel(t, fenster.get());
            zeile->setTextFormat(Qt::PlainText);
            layout->addWidget(zeile);
            fenster->show();
            g_fenster = fenster.get();
            takt.start();
        } else if (zeile->text() != t) {
            zeile->setText(t);
        }
        zeigeArbeitsstatus(t.section(QLatin1Char('\n'), 0, 0));
    };
    QObject::connect(&takt, &QTimer::timeout, zeigen);
    QTimer spaeter;
    spaeter.setSingleShot(true);
    QObject::connect(&spaeter, &QTimer::timeout, zeigen);
    spaeter.start(g_nachMs);
    const bool ok = waitForWork(frei, -1);
    if (fenster)
        zeigeArbeitsstatus(QString());
    return ok;
}

} // namespace platform
