#pragma once
// A window brought to the front, and a question about a window's unsaved content asked with that
// window in front: a person answers what the window holds only when they can see it.
#include "platform/dialogs.h"

#include <QString>

class QWidget;

namespace forms {

// Restores `fenster` where it is minimized, shows it, raises it and makes it the active window.
void nachVorn(QWidget* fenster);

// The question about the unsaved content of `fenster` ("Ohne speichern beenden?"), asked with that
// window brought to the front first (nachVorn), wherever it stood behind others or minimized.
platform::MsgResult frageZumFenster(QWidget* fenster, const QString& text, platform::MsgButtons buttons,
                                    const QString& title, platform::MsgIcon icon = platform::MsgIcon::None);

} // namespace forms
