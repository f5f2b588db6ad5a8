/*
 * Shows date, time and a status text in a bar of labels. A timer owned by the bar refreshes date
 * and time every second, while the status stays until setStatus() replaces it. The free functions
 * accept a null bar, so callers need no check of their own.
 */
#include "customers/ui/statusleiste.h"

#include "common/gdate.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"

#include <QTimer>

namespace customers {

Statusleiste::Statusleiste(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = common::makeControl<QLabel>(this, QStringLiteral("Panel%1").arg(i + 1));
        // Stretch 1 gives the fourth panel the spare width.
        addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    panels_[3]->setText(QStringLiteral("Status"));
    // Fills date and time at once, as the timer first fires after a second.
    tick();
    auto* timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &Statusleiste::tick);
    timer->start();
}

void Statusleiste::tick() {
    const QDateTime now = platform::clock().now();
    panels_[0]->setText(common::germanDate(now.date()));
    panels_[1]->setText(now.time().toString(QStringLiteral("HH:mm")));
}

void Statusleiste::setStatus(const QString& text) {
    panels_[3]->setText(text);
}

QString Statusleiste::status() const {
    return panels_[3]->text();
}

QString Statusleiste::panel(int n) const {
    return n >= 1 && n <= 4 ? panels_[n - 1]->text() : QString();
}

void statusSetzen(Statusleiste* leiste, const QString& text) {
    if (leiste)
        leiste->setStatus(text);
}

QString statusVon(const Statusleiste* leiste) {
    return leiste ? leiste->status() : QString();
}

} // namespace customers
