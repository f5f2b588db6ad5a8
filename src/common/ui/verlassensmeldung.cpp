#include "common/ui/verlassensmeldung.h"

#include "common/ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace common {

namespace {

// Notices on leaving (or pauses) in progress, program-wide: one at a time, and the focus moves
// they cause are no leaving. A focus move into a window that is not active reaches the boxes only
// as the window becomes active again, which is no leaving either.
int laufend = 0;

class Verlassenswaechter : public QObject {
public:
    Verlassenswaechter(QLineEdit* box, std::function<QString()> befund)
        : QObject(box), box_(box), befund_(std::move(befund)) {
        box->installEventFilter(this);
        drin_ = box->hasFocus();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            drin_ = true;
        } else if (e->type() == QEvent::FocusOut && eigenerFokus(static_cast<QFocusEvent*>(e)->reason())) {
            // Focus taken by another window or a menu comes back here: no leaving.
            const bool verlassen = drin_;
            drin_ = false;
            if (verlassen && laufend == 0 && !wartet_ && !platform::programEnding()) {
                wartet_ = true;
                QTimer::singleShot(0, this, [this] { melden(); });
            }
        }
        return false;
    }

private:
    void melden() {
        wartet_ = false;
        QPointer<QLineEdit> box = box_;
        // A question that took the focus from the box (a close button's, the program's end's) is
        // answered first and its answer decides; the box is left again after it where it stays.
        if (!box || laufend > 0 || platform::programEnding() || platform::meldungOffen() ||
            !box->isVisible() || !box->window()->isVisible() || box->hasFocus())
            return;
        const QString text = befund_();
        if (text.isEmpty())
            return;
        ++laufend;
        platform::MsgBox(text);
        if (box && box->isVisible() && !platform::programEnding()) {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
        --laufend;
    }

    QPointer<QLineEdit> box_;
    std::function<QString()> befund_;
    bool drin_ = false;
    bool wartet_ = false;
};

} // namespace

void beimVerlassenMelden(QLineEdit* box, std::function<QString()> befund) {
    if (box)
        new Verlassenswaechter(box, std::move(befund));
}

VerlassensmeldungPause::VerlassensmeldungPause() {
    ++laufend;
}

VerlassensmeldungPause::~VerlassensmeldungPause() {
    --laufend;
}

} // namespace common
