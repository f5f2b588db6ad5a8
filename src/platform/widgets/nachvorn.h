#pragma once
// Brings a window to the person: out of the taskbar where it was minimized, shown, above the other
// windows and active.
class QWidget;

namespace forms {

void nachVorn(QWidget* fenster);

} // namespace forms
