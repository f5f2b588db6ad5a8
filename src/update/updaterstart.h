#pragma once
// The external updater BLW_Updater.exe. It is started only from the installation folder (the
// folder of the running executable, which the user's program folder is not), only when it is
// there and executable, and without arguments.
#include <QString>

namespace update {

inline constexpr char kUpdater[] = "BLW_Updater.exe";

// The folder the updater is taken from, ending in "/": the executable's folder.
QString updaterOrdner();
// Tests put a stub updater into a folder of their own; an empty text goes back to the
// executable's folder. Only code inside the process can set it.
void setUpdaterOrdnerFuerTests(const QString& ordner);

// The updater's full path (found without regard to case).
QString updaterPfad();

// Why the updater cannot be started (a German message), or the empty text when it can.
QString updaterFehler();

// Starts the updater (no arguments, detached). Whether it started.
bool updaterStarten();

} // namespace update
