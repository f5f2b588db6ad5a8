#pragma once
// The backup before an update: a full backup (program folder, templates, tables, Backupdata.txt)
// into the program folder's Datensicherung, in a folder of its own named Backup_<date>_<time>.
#include "admin/sicherung.h"

#include <QDateTime>
#include <QString>

namespace update {

// "Backup_", the date dd.MM.yyyy, "_", the time with "_" between hours, minutes and seconds:
// Backup_11.12.2008_19_33_50.
QString updateBackupName(const QDateTime& zeitpunkt);

// <program folder>/Datensicherung, without a closing separator.
QString datensicherungOrdner(const QString& programmordner);

// Makes the backup (Datensicherung is created when missing; every earlier backup stays). The
// result is that of the full backup, its `sicherungsordner` the Backup_ folder; a cancelled or
// failed run takes its folder away (admin::vollsicherung), one that cannot be removed is left
// under the Backup_ name, without Backupdata.txt.
admin::Kopierergebnis updateBackup(const QString& programmordner, const QString& datenordner,
                                   const QDateTime& zeitpunkt, const admin::Fortschrittsmeldung& melden = {});

} // namespace update
