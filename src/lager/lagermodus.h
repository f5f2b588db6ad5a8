#pragma once
// The modes of the windows that fill the stock item editor (the stock centre, the minimum-stock
// window): goods receipt and editing. The editor's save reads them together; each such window
// registers where its flags are read when it is created and removes itself when destroyed, so
// the save needs no window class.
#include <functional>

namespace lager {

struct Lagermodus {
    bool wareneingang = false; // a goods receipt is running
    bool bearbeiten = false;   // a stored position is being edited
};

// `quelle` is keyed by its window; a second registration of the same key replaces the first.
void modusquelleSetzen(const void* fenster, std::function<Lagermodus()> quelle);
void modusquelleEntfernen(const void* fenster);

// Receipt mode when any registered window is in goods receipt, edit mode likewise.
Lagermodus aktuellerModus();

} // namespace lager
