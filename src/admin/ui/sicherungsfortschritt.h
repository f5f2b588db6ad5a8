#pragma once
// The progress of a backup or restore in Fortschritt2: shown with its bars reset, fed by the
// backup rules' callbacks, and a press of "Abbrechen" confirmed by a question between two files.
// None, the person told, while the window shows a run of the remote support: the backup or restore
// does not start.
#include "admin/sicherung.h"

#include <optional>

namespace admin {

std::optional<Fortschrittsmeldung> sicherungsfortschrittZeigen(const QWidget* fuer);

} // namespace admin
