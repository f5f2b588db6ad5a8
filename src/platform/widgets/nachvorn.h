#pragma once
// A window brought to the front, and a question about a window's unsaved content asked with that
// window in front: a person answers what the window holds only when they can see it.
#include "platform/dialogs.h"

#include <QString>

class QWidget;

namespace forms {

// Restores `fenster` where it is minimized, shows it, raises it and makes it the active window.
void nachVorn(QWidget* fenster);
// As nachVorn, above the window `ueber` as well: where that was just shown and the window manager
// has not yet put it on the screen (which puts it on top and active), `fenster` comes to the
// front once more as `ueber` appears, if it is still shown then.
void nachVornUeber(QWidget* fenster, const QWidget* ueber);

// The box a notice named, to be corrected: its window brought to the front (nachVorn) and the
// cursor put into it, whichever road the save came by (the window's own "Speichern", or another
// window's end, the program's, that asked it to save while it stood behind).
void zumFeld(QWidget* box);

// The question about the unsaved content of `fenster` ("Ohne speichern beenden?"), asked with that
// window brought to the front first (nachVorn), wherever it stood behind others or minimized.
platform::MsgResult frageZumFenster(QWidget* fenster, const QString& text, platform::MsgButtons buttons,
                                    const QString& title, platform::MsgIcon icon = platform::MsgIcon::None);

} // namespace forms
