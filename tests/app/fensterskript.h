#pragma once
// Acting in the windows a start-up waits for: each step runs once its window is shown, in order,
// from the event loop of the wait; and the first start's answers in its windows.
#include "common/ui/dialog_lizenz.h"
#include "common/ui/einstellungen.h"
#include "platform/widgets/forms.h"

#include <QTimer>
#include <deque>
#include <functional>

namespace apptest {

class WindowScript : public QObject {
public:
    WindowScript() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // A step may wait itself (for the window manager, say): no second step meanwhile.
            if (running_ || steps_.empty())
                return;
            running_ = true;
            if (steps_.front()())
                steps_.pop_front();
            running_ = false;
        });
        timer_.start(5);
    }
    template <class T> void when(std::function<void(T&)> act) {
        steps_.push_back([act] {
            if (!forms::isVisible<T>())
                return false;
            act(forms::get<T>());
            return true;
        });
    }
    bool done() const { return steps_.empty(); }

private:
    std::deque<std::function<bool()>> steps_;
    QTimer timer_;
    bool running_ = false;
};

// The terms accepted with "Weiter".
inline void lizenzAnnehmen(Dialog_Lizenz& d) {
    d.Check1->setChecked(true);
    d.OKButton->click();
}

// The three folders of the first settings in `datenordner`, then "Speichern".
inline void ordnerSpeichern(Einstellungen& e, const QString& datenordner) {
    e.RGPath->setText(datenordner + "rg/");
    e.ABPath->setText(datenordner + "ab/");
    e.DBPath->setText(datenordner);
    e.OKButton->click();
}

} // namespace apptest
