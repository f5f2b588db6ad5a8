#pragma once
// Stand-ins of the platform services for the benchmark: nothing is shown, printed, played,
// mailed or started. The printer dialog answers with a printer; every other dialog and every
// message box is unexpected: it is answered with "Abbrechen" or "Nein" and recorded, and the
// running benchmark fails with its text.
#include <QStringList>

namespace benchsupport {

void standInsInstallieren();

// Texts of the unexpected boxes since the last call; the list is emptied.
QStringList unerwarteteDialoge();

} // namespace benchsupport
