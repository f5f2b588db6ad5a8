/*
 * Finds the updater program, words the reason when it cannot run, and launches it. The steps build
 * on each other: updaterStarten goes by updaterFehler, which examines updaterPfad, which searches
 * updaterOrdner. The path is worked out anew on each call, so a folder set for tests takes effect
 * at once.
 */
#include "update/updaterstart.h"

#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace update {

namespace {
QString& testOrdner() {
    static QString ordner;
    return ordner;
}
} // namespace

QString updaterOrdner() {
    if (!testOrdner().isEmpty())
        return testOrdner();
    return platform::installationFolder();
}

void setUpdaterOrdnerFuerTests(const QString& ordner) {
    // Callers may leave out the final slash: "/tmp/x" is stored as "/tmp/x/". An empty text stays
    // empty, since a lone "/" would count as a set folder.
    testOrdner() = ordner.isEmpty() || ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

QString updaterPfad() {
    return platform::findFile(updaterOrdner(), QString::fromLatin1(kUpdater));
}

QString updaterFehler() {
    const QString pfad = updaterPfad();
    const QFileInfo datei(pfad);
    const QString name = QDir::toNativeSeparators(pfad);
    // Asked first because a missing file would also fail the isFile test below and get the wrong
    // message.
    if (!datei.exists())
        return QStringLiteral("Das Updateprogramm wurde nicht gefunden:\n") + name +
               QStringLiteral("\n\nEs gehört in den Installationsordner von Belegwerk. Das Update "
                              "wurde nicht gestartet; es wurde nichts gesichert und nichts "
                              "geschlossen.");
    if (!datei.isFile() || !datei.isExecutable())
        return QStringLiteral("Das Updateprogramm kann nicht ausgeführt werden:\n") + name +
               QStringLiteral("\n\nBitte prüfen Sie die Rechte der Datei. Das Update wurde nicht "
                              "gestartet; es wurde nichts gesichert und nichts geschlossen.");
    return QString();
}

bool updaterStarten() {
    if (!updaterFehler().isEmpty())
        return false;
    return platform::shell().startDetached(QFileInfo(updaterPfad()).absoluteFilePath(), {});
}

} // namespace update
