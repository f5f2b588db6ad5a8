#pragma once
// Mouse wheel over the editor: every whole notch (120 units, also when a fine wheel or a touchpad
// reports it in parts) is one step for the handler, and the event is taken so that nothing else
// scrolls a second time. Events without a vertical distance (a horizontal wheel) move nothing.
#include <QObject>
#include <functional>

class QWidget;

namespace belege {

class ZeilenRad : public QObject {
    Q_OBJECT
public:
    // `schritt` gets +1 for a step away from the user, -1 for one towards the user.
    ZeilenRad(QObject* parent, std::function<void(int)> schritt);
    void beobachten(QWidget* w);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void(int)> schritt_;
    int rest_ = 0;
};

} // namespace belege
