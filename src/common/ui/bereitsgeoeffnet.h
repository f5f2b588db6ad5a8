#pragma once
// The notice that a window asked for again is open already.
#include <QString>

class QWidget;

namespace common {

// Shows `satz` ("Das Fenster … ist bereits geöffnet!") and "Bitte Fenster schließen und erneut
// versuchen."; then `fenster`, where it is on the screen, comes to the front, restored where it was
// minimized, so that the person finds the window the notice speaks of.
void bereitsGeoeffnet(const QString& satz, QWidget* fenster);

} // namespace common
