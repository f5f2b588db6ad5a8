#include "update/updatebackup.h"

#include "platform/datentraeger.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace update {

QString updateBackupName(const QDateTime& zeitpunkt) {
    return QStringLiteral("Backup_") + zeitpunkt.toString(QStringLiteral("dd.MM.yyyy_HH_mm_ss"));
}

QString datensicherungOrdner(const QString& programmordner) {
    return platform::joinPath(programmordner, admin::kDatensicherung);
}

admin::Kopierergebnis updateBackup(const QString& programmordner, const QString& datenordner,
                                   const QDateTime& zeitpunkt, const admin::Fortschrittsmeldung& melden) {
    const QString ziel = datensicherungOrdner(programmordner);
    // A failure here shows as the backup's own failure to make its folder.
    QDir().mkpath(ziel);
    admin::Kopierergebnis e = admin::vollsicherung({programmordner, datenordner}, ziel, zeitpunkt, melden);
    if (e.art == admin::Kopierergebnis::Art::Verweigert || e.sicherungsordner.isEmpty() ||
        !QFileInfo(e.sicherungsordner).isDir())
        return e;

    // The full backup names its folder by the time alone; the update's backups are told apart
    // from the user's by their name.
    const QString neu = platform::joinPath(ziel, updateBackupName(zeitpunkt));
    if (QFileInfo::exists(neu) || !QDir().rename(e.sicherungsordner, neu)) {
        if (e.art == admin::Kopierergebnis::Art::Erfolg) {
            e.art = admin::Kopierergebnis::Art::Fehler;
            e.quelle = e.sicherungsordner;
            e.ziel = neu;
        }
        return e;
    }
    e.sicherungsordner = neu;
    if (e.art != admin::Kopierergebnis::Art::Erfolg)
        return e;
    // The new name is on disk before Backupdata.txt names it.
    if (!platform::ordnerSichern(ziel)) {
        e.art = admin::Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = neu;
        return e;
    }

    // Backupdata.txt names the folder it lies in.
    auto daten = admin::backupdatenLesen(neu);
    const QString datei = platform::findFile(neu, admin::kBackupdata);
    if (!daten) {
        e.art = admin::Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = datei;
        return e;
    }
    daten->backupfolder = neu;
    if (!platform::writeTextFile(datei, admin::backupdatenText(*daten))) {
        e.art = admin::Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = datei;
    }
    return e;
}

} // namespace update
