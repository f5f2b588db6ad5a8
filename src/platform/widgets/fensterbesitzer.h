#pragma once
// The owner of a window for the window manager. Qt hands a window's owner (its transient parent)
// to the X server only as the window is shown; a window already shown tells it here.
class QWindow;

namespace forms {

// Tells the window manager the owner of the shown window `fenster` as its transient parent is
// now: that window, or with none the program's own windows as a whole (as Qt does for a dialog
// shown without an owner). Nothing on a window system other than X11 or for a window not shown.
void besitzerMitteilen(QWindow* fenster);

} // namespace forms
