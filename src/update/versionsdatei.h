#pragma once
// The version file on the update server (BLW_Version.txt): key-value lines, "*__*" for a line
// break inside a value. And the version numbers: compared part by part, 2.7.0 after 2.6.10.
#include <QList>
#include <QString>
#include <optional>

namespace update {

inline constexpr char kVersionsdatei[] = "BLW_Version.txt";

// What the version file says about the version on the server, as the update window shows it.
struct Versionsinfo {
    QString version;      // "Version": word 2, as written (2.6.3)
    QString datum;        // "Datum": word 2
    QString news;         // "News": the value, "*__*" turned into line breaks
    QString formulare;    // "Formulare": likewise
    QString manAenderung; // "ManÄnderung": likewise
    QString prioritaet;   // "Priorität": word 2
    QString kosten;       // "Kosten": the value as written ("*__*" stays)
};

// Reads the version file's text. Lines end in LF, CR LF or CR (a CR never stays in a value); keys
// are exact text, case included; other keys and empty lines are ignored; the last line of a key
// wins; an "=" inside a value reads as a blank.
Versionsinfo versionsdateiLesen(const QString& text);

// The parts of a version text ("2.6.10" -> 2, 6, 10): digits separated by single points. Anything
// else (an empty text, a letter, two points in a row, a part too long to be a number) is no
// version.
std::optional<QList<int>> versionsteile(const QString& text);

// Compares two versions part by part, a missing part counting as 0 (2.6 equals 2.6.0).
// Negative when a is older than b, 0 when equal, positive when a is newer.
int versionVergleichen(const QList<int>& a, const QList<int>& b);

// The running program's version: major, minor, revision.
QList<int> installierteVersion();
QString installierteVersionText(); // "2.6.2"

} // namespace update
