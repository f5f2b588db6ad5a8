/*
 * Decides where the program folder lies, remembers it and fills it from the built-in resources.
 * chooseProgramFolder only returns a path; nothing is remembered until setProgramFolder stores it,
 * and programFolder returns an empty string before that. populateProgramFolder works on the folder
 * it is given, not on the remembered one.
 */
#include "platform/programfolder.h"

#include "platform/datentraeger.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
// The static inside the function is created on first use, so other static objects may call this
// during their own construction.
QString& folder() {
    static QString f;
    return f;
}
// An empty path stays empty; a slash added to it would name the root directory.
QString withSlash(QString d) {
    if (!d.isEmpty() && !d.endsWith('/'))
        d += '/';
    return d;
}
} // namespace

QString Version::text() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

Version programVersion() {
    return Version{BELEGWERK_VERSION_MAJOR, BELEGWERK_VERSION_MINOR, BELEGWERK_VERSION_REVISION};
}

QString programFolder() {
    return folder();
}

void setProgramFolder(const QString& dir) {
    folder() = withSlash(QDir::cleanPath(QDir(dir).absolutePath()));
}

QString chooseProgramFolder(const QStringList& arguments) {
    // The bound makes sure a value follows the option; as the last argument it is ignored. The
    // first occurrence wins.
    for (int i = 0; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == QLatin1String("--programmordner"))
            return withSlash(QDir(arguments.at(i + 1)).absolutePath());
    const QString env = qEnvironmentVariable("BELEGWERK_PROGRAMMORDNER");
    if (!env.isEmpty())
        return withSlash(QDir(env).absolutePath());
    return withSlash(QDir::homePath() + "/.local/share/belegwerk");
}

bool populateProgramFolder(const QString& dir) {
    if (!QDir().mkpath(dir))
        return false;
    bool ok = true;
    QStringList ordner; // forced to disk once each, after the last file
    const QString root = QStringLiteral(":/programmordner");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The extra 1 skips the slash: ":/programmordner/sounds/a.wav" becomes "sounds/a.wav".
        const QString rel = src.mid(root.size() + 1);
        const QString dst = withSlash(dir) + rel;
        // File names are matched without regard to case.
        if (fileExists(QFileInfo(dst).absolutePath(), QFileInfo(dst).fileName()))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // Written whole or not at all: a copy cut short must not leave a file that counts as
        // present on the next start.
        QByteArray bytes;
        // One failed file makes the result false, but the remaining files are still copied.
        if (!readBinaryFile(src, bytes) || !writeBinaryFile(dst, QByteArrayList{bytes}, false)) {
            ok = false;
            continue;
        }
        QFile::setPermissions(dst,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!ordner.contains(ordnerDerDatei(dst)))
            ordner << ordnerDerDatei(dst);
    }
    for (const QString& o : ordner)
        ok = ordnerSichern(o) && ok;
    return ok;
}

QString installationFolder() {
    return withSlash(QCoreApplication::applicationDirPath());
}

} // namespace platform
