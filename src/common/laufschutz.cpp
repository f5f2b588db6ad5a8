/*
 * Records in process-wide variables whether a mail merge or a restore is running, and words the
 * refusals that follow. The two guard classes set the record when constructed and undo it when
 * destroyed, so it also ends with an early return or an exception. The functions that name an
 * obstacle only read it.
 */
#include "common/laufschutz.h"

#include <QDir>
#include <QFileInfo>

namespace common {

namespace {

// The template of the merge under way (empty: none runs), and whether a restore runs.
bool g_seriendruck = false;
QString g_vorlage;
// A count rather than a flag: with two guards alive, the end of one leaves merges blocked until
// the other ends too.
int g_ruecksicherungen = 0;

QString dateiname(const QString& pfad) {
    const QFileInfo fi(pfad);
    // The canonical path resolves links, so two routes to one file compare equal. It is empty for
    // a file that does not exist, and the absolute path is used then.
    const QString echt = fi.canonicalFilePath();
    return QDir::cleanPath(echt.isEmpty() ? fi.absoluteFilePath() : echt);
}

} // namespace

Seriendrucklauf::Seriendrucklauf(const QString& vorlage) {
    // Checked in debug builds only. A second run would overwrite g_vorlage, and whichever ended
    // first would clear the state for both.
    Q_ASSERT(!g_seriendruck);
    g_seriendruck = true;
    g_vorlage = dateiname(vorlage);
}

Seriendrucklauf::~Seriendrucklauf() {
    g_seriendruck = false;
    g_vorlage.clear();
}

Ruecksicherungslauf::Ruecksicherungslauf() {
    ++g_ruecksicherungen;
}

Ruecksicherungslauf::~Ruecksicherungslauf() {
    --g_ruecksicherungen;
}

bool seriendruckLaeuft() {
    return g_seriendruck;
}

QString seriendruckWartenOderAbbrechen() {
    return QStringLiteral("Bitte warten Sie, bis er beendet ist, oder brechen Sie ihn im Fenster "
                          "„Seriendruck“ mit „Abbrechen“ ab.");
}

QString ruecksicherungHindernis() {
    if (!g_seriendruck)
        return {};
    return QStringLiteral("Die Datensicherung kann nicht zurückgespielt werden, solange der Seriendruck "
                          "läuft: Das Rückspielen ersetzt die Vorlagen und die Kundendatenbank, aus "
                          "denen er seine Serienbriefe erstellt.\n") +
           seriendruckWartenOderAbbrechen();
}

QString vorlageBearbeitenHindernis(const QString& pfad) {
    if (!g_seriendruck || dateiname(pfad).compare(g_vorlage, Qt::CaseInsensitive) != 0)
        return {};
    return QStringLiteral("Die Vorlage %1 kann nicht bearbeitet werden, solange der Seriendruck läuft: "
                          "Er erstellt seine Serienbriefe aus dieser Vorlage, eine Änderung käme nur in "
                          "einen Teil von ihnen.\n")
               .arg(QDir::toNativeSeparators(pfad)) +
           seriendruckWartenOderAbbrechen();
}

// The counterpart of ruecksicherungHindernis. The guard constructors refuse nothing themselves, so
// a caller has to ask here before it creates a Seriendrucklauf.
QString seriendruckHindernis() {
    if (g_ruecksicherungen == 0)
        return {};
    return QStringLiteral("Der Seriendruck kann nicht gestartet werden, solange eine Datensicherung "
                          "zurückgespielt wird: Das Rückspielen ersetzt die Vorlagen und die "
                          "Kundendatenbank, aus denen er seine Serienbriefe erstellt.\nBitte starten "
                          "Sie ihn, wenn das Rückspielen beendet ist.");
}

} // namespace common
