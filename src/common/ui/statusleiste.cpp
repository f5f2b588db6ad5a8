/*
 * A status bar whose date and time labels are rewritten by a timer, while the fourth panel holds a
 * text set from outside. The constructor picks which of the first three panels carry date and
 * time; tick then writes through those two pointers.
 */
#include "common/ui/statusleiste.h"

#include "common/gdate.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"

namespace common {

Statusleiste::Statusleiste(QWidget* parent, Anordnung anordnung) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = makeControl<QLabel>(this, QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Only the status panel stretches, so it takes the width the other three leave.
        addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    // DatumZeitLeer uses indexes 0 and 1 and leaves 2 empty; LeerDatumZeit uses 1 and 2 and leaves
    // 0 empty.
    const int erstes = anordnung == Anordnung::DatumZeitLeer ? 0 : 1;
    datum_ = panels_[erstes];
    zeit_ = panels_[erstes + 1];
    panels_[3]->setText(QStringLiteral("Status"));
    // Fills both labels at once; the timer's first call comes only after a second.
    tick();
    uhr_.setInterval(1000);
    connect(&uhr_, &QTimer::timeout, this, &Statusleiste::tick);
    uhr_.start();
}

void Statusleiste::tick() {
    const QDateTime jetzt = platform::clock().now();
    datum_->setText(germanDate(jetzt.date()));
    zeit_->setText(jetzt.time().toString(QStringLiteral("HH:mm")));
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

} // namespace common
