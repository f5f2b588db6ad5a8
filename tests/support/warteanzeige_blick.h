#pragma once
// Looks at the waiting display every 50 ms while it lives and keeps the last text it showed; asked
// to, it presses the display's "Abbrechen" (or its close box) once the display shows, as a person
// would.
#include "platform/widgets/warteanzeige.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace testsupport {

class WarteanzeigeBlick {
public:
    enum class Abbruch { Keiner, Knopf, Schliessen };

    explicit WarteanzeigeBlick(Abbruch abbruch = Abbruch::Keiner) : abbruch_(abbruch) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* f = platform::warteanzeigeFenster();
            if (!f || !f->isVisible())
                return;
            if (auto* zeile = f->findChild<QLabel*>())
                gezeigt_ = zeile->text();
            if (abbruch_ == Abbruch::Keiner || gedrueckt_)
                return;
            gedrueckt_ = true;
            if (abbruch_ == Abbruch::Schliessen)
                f->close();
            else if (auto* knopf = f->findChild<QPushButton*>(QStringLiteral("Abbrechen")))
                knopf->click();
        });
        timer_.start(50);
    }
    void stop() { timer_.stop(); }
    const QString& gezeigt() const { return gezeigt_; }
    bool gedrueckt() const { return gedrueckt_; }

private:
    Abbruch abbruch_;
    QTimer timer_;
    QString gezeigt_;
    bool gedrueckt_ = false;
};

} // namespace testsupport
