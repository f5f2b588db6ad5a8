#pragma once
// Mouse wheel over the editor's row area: whole wheel steps (120 units, also when a fine wheel
// reports them in parts) go to one handler, and the event is taken so that nothing else
// scrolls a second time.
#include <QObject>
#include <functional>

class QWidget;

namespace documents {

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

} // namespace documents
