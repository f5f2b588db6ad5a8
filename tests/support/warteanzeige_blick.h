#pragma once
// Looks at the waiting display every 50 ms while it lives and keeps the last text it showed.
#include "platform/widgets/warteanzeige.h"

#include <QLabel>
#include <QString>
#include <QTimer>

namespace testsupport {

class WarteanzeigeBlick {
public:
    WarteanzeigeBlick() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* f = platform::warteanzeigeFenster(); f && f->isVisible())
                if (auto* zeile = f->findChild<QLabel*>())
                    gezeigt_ = zeile->text();
        });
        timer_.start(50);
    }
    void stop() { timer_.stop(); }
    const QString& gezeigt() const { return gezeigt_; }

private:
    QTimer timer_;
    QString gezeigt_;
};

} // namespace testsupport
