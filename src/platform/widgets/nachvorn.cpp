#include "platform/widgets/nachvorn.h"

#include "platform/widgets/forms.h"

#include <QWidget>

namespace forms {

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

platform::MsgResult frageZumFenster(QWidget* fenster, const QString& text, platform::MsgButtons buttons,
                                    const QString& title, platform::MsgIcon icon) {
    nachVorn(fenster);
    // The box belongs to that window, so that the window manager keeps both above the others.
    return platform::dialogs().msgBox(text, buttons, title, icon, fenster);
}

} // namespace forms
