/*
 * Turns vertical wheel events on the watched widgets into calls of one handler with +1 or -1.
 * Wheel events are swallowed, even those without vertical movement, so the widget does not scroll
 * itself.
 */
#include "documents/editor/zeilenrad.h"

#include <QWheelEvent>
#include <QWidget>

namespace documents {

ZeilenRad::ZeilenRad(QObject* parent, std::function<void(int)> schritt)
    : QObject(parent), schritt_(std::move(schritt)) {}

void ZeilenRad::beobachten(QWidget* w) {
    w->installEventFilter(this);
}

bool ZeilenRad::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::Wheel)
        return false;
    auto* w = static_cast<QWheelEvent*>(e);
    const int delta = w->angleDelta().y();
    if (delta != 0)
        schritt_(delta > 0 ? 1 : -1);
    w->accept();
    return true;
}

} // namespace documents
