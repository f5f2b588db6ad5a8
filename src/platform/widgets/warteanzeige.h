#pragma once
// The display of a write that waits for the data folder's write lock (common::Schreibsperre's
// Warteanzeige): the event loop keeps running while the person's input is held back
// (platform::waitForWork); after a few seconds a small window says whom the write waits for, with
// a button "Abbrechen" that ends the wait (its close box too). The progress windows of the long runs
// that yield take the person's input during the wait too (durchWartenLassen).
#include <QString>
#include <functional>

class QWidget;

namespace platform {

// After how long the window appears; tests set it short, 0 restores the default.
void setzeWarteanzeigeNachMs(int ms);

// Waits until `frei` holds, showing `text` (asked again while it waits); false when the person
// cancelled or the program ends first (`frei` then not reached).
bool sperreAbwarten(const std::function<bool()>& frei, const std::function<QString()>& text);

// A window that takes the person's input also while a wait holds it back elsewhere: the progress
// window of a long run that yields, whose "Abbrechen" only marks the run to be asked at its next
// stop, so that a press during another write's wait is not dropped. For as long as it lives.
void durchWartenLassen(QWidget* fenster);

// The window while it is shown, for tests; none otherwise.
QWidget* warteanzeigeFenster();

} // namespace platform
