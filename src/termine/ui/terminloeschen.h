#pragma once
// Deletes one appointment by its key and its links: the record of Termindb.dbf, the order's slot
// (unless the appointment dialog is replacing it), and the marks of the hub and the calendar.
#include <QString>

namespace termine {

// False when nothing could be deleted (an empty key part, a table that cannot be read or
// written); the user has been told. `ersetzt`: the appointment dialog's save replaces the
// appointment (it writes the order's slot itself, and no notice of the deletion is shown).
bool TerminLoeschen(const QString& datum, const QString& beginn, const QString& ende, bool ersetzt = false);

} // namespace termine
