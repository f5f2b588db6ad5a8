/*
 * Builds a status bar of four sunken panels and gives access to the text of the last one; the
 * other three are filled by the constructor alone.
 */
#include "documents/suche/ui/statusleiste.h"

#include "common/gdate.h"
#include "platform/clock.h"

#include <array>

namespace documents::suche {

Statusleiste::Statusleiste(QWidget* parent, bool datumZuerst) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    auto* leer = new QLabel(this);
    // Date and time are read once from platform::clock(), when the bar is created.
    auto* datum = new QLabel(common::germanDate(platform::clock().today()), this);
    auto* zeit = new QLabel(platform::clock().now().toString(QStringLiteral("HH:mm")), this);
    status_ = new QLabel(QStringLiteral("Status"), this);
    status_->setObjectName(QStringLiteral("statusPanel"));
    const std::array<QLabel*, 3> panels =
        datumZuerst ? std::array<QLabel*, 3>{datum, zeit, leer} : std::array<QLabel*, 3>{leer, datum, zeit};
    for (QLabel* l : panels) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        addWidget(l);
    }
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The stretch factor of 1 gives the status text the width that the other panels leave over.
    addWidget(status_, 1);
}

// status_ is a QPointer, so a deleted label makes this call do nothing.
void Statusleiste::setStatus(const QString& text) {
    if (status_)
        status_->setText(text);
}

QString Statusleiste::status() const {
    return status_ ? status_->text() : QString();
}

} // namespace documents::suche
