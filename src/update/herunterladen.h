#pragma once
// Downloads of the update check: the version file from the update server, over https, through
// download.tmp in the program folder.
#include <QString>
#include <QUrl>

namespace update {

// The update server. The environment variable BELEGWERK_UPDATESERVER names another one (a test
// server, a mirror); nothing about it is stored.
inline constexpr char kUpdateserver[] = "https://update.belegwerk.example";
inline constexpr char kUpdateserverVariable[] = "BELEGWERK_UPDATESERVER";
// A download that takes longer, or an answer larger than this, fails.
inline constexpr int kZeitlimitMs = 10000;
inline constexpr qint64 kHoechstBytes = 256 * 1024;
// What TextHerunterladen gives back when anything failed.
inline constexpr char kFehlertext[] = "Error";

// The address a download really asks for: an https address as it is; an http address as https,
// except on this machine's own loopback address (127.0.0.0/8, ::1, localhost), which never
// leaves the machine; any other scheme, or no host, gives an invalid address.
QUrl sichereAdresse(const QString& adresse);

// The address of the version file: the server (see above) and "/BLW_Version.txt".
QString versionsdateiAdresse();

// Downloads the address into the file `ziel` (written whole or not at all). Whether it worked.
bool DateiHerunterladen(const QString& url, const QString& ziel);

// Downloads the address into download.tmp in the program folder (a leftover one is deleted
// first), reads it as Windows-1252 text and deletes it. The text, or "Error" when any step
// failed.
QString TextHerunterladen(const QString& url);

} // namespace update
