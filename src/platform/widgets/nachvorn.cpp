#include "platform/widgets/nachvorn.h"

#include <QWidget>

namespace forms {

void nachVorn(QWidget* fenster) {
    if (!fenster)
        return;
    fenster = fenster->window();
    if (fenster->isMinimized())
        fenster->setWindowState(fenster->windowState() & ~Qt::WindowMinimized);
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

} // namespace forms
