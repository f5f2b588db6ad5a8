#pragma once
// A person's click on "Abbrechen" of the long runs' progress window (Fortschritt2) at a moment of
// the run: at the second look in a row (every 20 ms, from the event loop the run keeps going) at
// which the window is shown and `moment` holds, so that the click falls into the event loop of the
// step that follows the first event pass of that moment (a wait of the run), not into that pass.
// Once, a real mouse click.
#include "common/ui/fortschritt.h"
#include "platform/widgets/forms.h"

#include <QTest>
#include <QTimer>
#include <functional>

namespace testsupport {

class AbbrechenKlick {
public:
    explicit AbbrechenKlick(std::function<bool(Fortschritt2&)> moment) : moment_(std::move(moment)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (geklickt_)
                return;
            if (!forms::isVisible<Fortschritt2>() || !moment_(forms::get<Fortschritt2>())) {
                gesehen_ = 0;
                return;
            }
            if (++gesehen_ < 2)
                return;
            geklickt_ = true;
            QTest::mouseClick(forms::get<Fortschritt2>().CancelButton, Qt::LeftButton);
        });
        timer_.start(20);
    }
    bool geklickt() const { return geklickt_; }

private:
    std::function<bool(Fortschritt2&)> moment_;
    QTimer timer_;
    int gesehen_ = 0;
    bool geklickt_ = false;
};

} // namespace testsupport
