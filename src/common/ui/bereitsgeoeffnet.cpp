/*
 * Reports an already open window, then raises it if visible.
 */
#include "common/ui/bereitsgeoeffnet.h"

#include "platform/dialogs.h"
#include "platform/widgets/nachvorn.h"

#include <QPointer>
#include <QWidget>

namespace common {

void bereitsGeoeffnet(const QString& satz, QWidget* fenster) {
    // The window may be destroyed while the message waits, which turns this pointer null.
    const QPointer<QWidget> offen = fenster;
    platform::MsgBox(satz + QStringLiteral("\nBitte Fenster schließen und erneut versuchen."));
    // A minimized window counts as shown.
    if (offen && offen->isVisible())
        forms::nachVorn(offen);
}

} // namespace common
