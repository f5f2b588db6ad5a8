#include "belege/editor/ui/zeilenrad.h"

#include <QWheelEvent>
#include <QWidget>

namespace belege {

ZeilenRad::ZeilenRad(QObject* parent, std::function<void(int)> schritt)
    : QObject(parent), schritt_(std::move(schritt)) {}

void ZeilenRad::beobachten(QWidget* w) {
    w->installEventFilter(this);
}

bool ZeilenRad::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::Wheel)
        return false;
    auto* w = static_cast<QWheelEvent*>(e);
    // A touchpad or fine wheel reports a notch in parts: whole notches (120 units) count, so a
    // touchpad does not race through the rows. A horizontal wheel moves nothing.
    rest_ += w->angleDelta().y();
    while (rest_ >= QWheelEvent::DefaultDeltasPerStep) {
        rest_ -= QWheelEvent::DefaultDeltasPerStep;
        schritt_(1);
    }
    while (rest_ <= -QWheelEvent::DefaultDeltasPerStep) {
        rest_ += QWheelEvent::DefaultDeltasPerStep;
        schritt_(-1);
    }
    w->accept();
    return true;
}

} // namespace belege
