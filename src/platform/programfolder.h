#pragma once
// The program folder (config.txt, Hinweise.txt, sounds, manual ...) and the program version.
#include <QString>
#include <QStringList>

namespace platform {

struct Version {
    int major = 0, minor = 0, revision = 0;
    QString text() const; // "1.0.0"
};
Version programVersion();

// The program folder, always ending in "/". Set once at start (or by a test).
QString programFolder();
void setProgramFolder(const QString& dir);

// Picks the program folder from the arguments (--programmordner DIR), else the
// environment variable BELEGWERK_PROGRAMMORDNER, else ~/.local/share/belegwerk.
QString chooseProgramFolder(const QStringList& arguments);

// Creates the folder when missing and copies every shipped file (Qt resources under
// :/programmordner) that is not there yet. Existing files are never overwritten.
bool populateProgramFolder(const QString& dir);

// Folder of the executable (installation folder).
QString installationFolder();

} // namespace platform
