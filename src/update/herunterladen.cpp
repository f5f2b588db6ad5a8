/*
 * Fetches a small text over HTTP by way of a temporary file. TextHerunterladen clears a leftover
 * file, DateiHerunterladen passes the address through sichereAdresse and writes the answer, and
 * the text is then read back and the file deleted. One failed step turns the whole result into the
 * error text.
 */
#include "update/herunterladen.h"

#include "platform/http.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "update/versionsdatei.h"

#include <QFile>
#include <QHostAddress>

namespace update {

namespace {
bool istLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses only numeric addresses, so a host name gives a null address and counts
    // as remote; that is why localhost is compared by name above.
    const QHostAddress adresse(host);
    return !adresse.isNull() && adresse.isLoopback();
}
} // namespace

QUrl sichereAdresse(const QString& adresse) {
    QUrl url(adresse.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return url;
    if (scheme != QLatin1String("http"))
        return {};
    if (!istLoopback(url.host())) {
        // An explicit port 80 is dropped, so https uses its default 443; another port, say 8080,
        // is kept.
        url.setScheme(QStringLiteral("https"));
        // The usual plain port becomes the usual secure one.
        if (url.port() == 80)
            url.setPort(-1);
    }
    return url;
}

QString versionsdateiAdresse() {
    QString server = qEnvironmentVariable(kUpdateserverVariable).trimmed();
    if (server.isEmpty())
        server = QString::fromLatin1(kUpdateserver);
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server + QLatin1Char('/') + QString::fromLatin1(kVersionsdatei);
}

bool DateiHerunterladen(const QString& url, const QString& ziel) {
    const QUrl adresse = sichereAdresse(url);
    if (!adresse.isValid())
        return false;
    const platform::HttpAntwort antwort = platform::httpHolen(adresse, kZeitlimitMs, kHoechstBytes);
    // The file is written only after a good answer; a failed request leaves `ziel` as it was.
    return antwort.ok && platform::writeBinaryFile(ziel, antwort.daten);
}

QString TextHerunterladen(const QString& url) {
    const QString fehler = QString::fromLatin1(kFehlertext);
    const QString ziel = platform::findFile(platform::programFolder(), QStringLiteral("download.tmp"));
    if (QFile::exists(ziel) && !QFile::remove(ziel))
        return fehler;
    if (!DateiHerunterladen(url, ziel))
        return fehler;
    const platform::TextRead gelesen = platform::readTextFile(ziel);
    // Deleted before the read is judged, so that a download that could not be read does not stay
    // behind.
    const bool geloescht = QFile::remove(ziel);
    if (!gelesen.ok() || !geloescht)
        return fehler;
    return gelesen.text;
}

} // namespace update
