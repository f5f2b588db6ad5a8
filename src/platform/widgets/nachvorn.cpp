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
    return platform::MsgBox(text, buttons, title, icon);
}

} // namespace forms
