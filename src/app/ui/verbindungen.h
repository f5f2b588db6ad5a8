#pragma once
// Installs the steps that windows of the lower subsystems call on the control centre and the
// customer windows (common/fensterschritte.h). The program does this once before the control
// centre is loaded; the tests before every test.

namespace app {

void FensterVerbinden();

// Ends the program's event loop when the control centre is unloaded, whichever way that happens
// ("Belegwerk beenden", its close box, a window that ends the program). The program does this
// once before the control centre is loaded.
void ProgrammendeVerbinden();

} // namespace app
