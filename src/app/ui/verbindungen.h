#pragma once
// Installs the steps that windows of the lower subsystems call on the control centre and the
// customer windows (common/fensterschritte.h). The program does this once before the control
// centre is loaded; the tests before every test.

namespace app {

void FensterVerbinden();

} // namespace app
