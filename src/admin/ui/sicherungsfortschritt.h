#pragma once
// The progress of a backup or restore in Fortschritt2: shown with its bars reset, fed by the
// backup rules' callbacks, and a press of "Abbrechen" confirmed by a question between two files.
#include "admin/sicherung.h"

namespace admin {

Fortschrittsmeldung sicherungsfortschrittZeigen(const QWidget* fuer);

} // namespace admin
