#include "platform/widgets/nachvorn.h"

#include "platform/widgets/forms.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {
// Brings a window to the front once, as the window it watches first appears on the screen.
class BeimErscheinenNachVorn : public QObject {
public:
    BeimErscheinenNachVorn(QWindow* ueber, QWidget* fenster) : QObject(ueber), fenster_(fenster) {
        ueber->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
            o->removeEventFilter(this);
            deleteLater();
            if (fenster_ && fenster_->isVisible())
                nachVorn(fenster_);
        }
        return false;
    }

private:
    QPointer<QWidget> fenster_;
};
} // namespace

void nachVorn(QWidget* fenster) {
    if (!fenster)
        return;
    QWidget* w = fenster->window();
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    // A window of the program hidden meanwhile opens where its own opening puts it.
    if (auto* form = qobject_cast<FormBase*>(w); form && !form->isVisible())
        form->Show();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

void nachVornUeber(QWidget* fenster, const QWidget* ueber) {
    nachVorn(fenster);
    QWindow* h = ueber && ueber->isVisible() ? ueber->window()->windowHandle() : nullptr;
    if (h && !h->isExposed() && fenster && ueber->window() != fenster->window())
        new BeimErscheinenNachVorn(h, fenster->window());
}

void zumFeld(QWidget* box) {
    if (!box || !box->isEnabled())
        return;
    nachVorn(box);
    box->setFocus(Qt::OtherFocusReason);
}

platform::MsgResult frageZumFenster(QWidget* fenster, const QString& text, platform::MsgButtons buttons,
                                    const QString& title, platform::MsgIcon icon) {
    nachVorn(fenster);
    // The box belongs to that window, so that the window manager keeps both above the others.
    const platform::MeldungOffen offen;
    return platform::dialogs().msgBox(text, buttons, title, icon, fenster);
}

} // namespace forms
