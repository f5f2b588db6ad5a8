/*
 * Sends one GET and turns its outcome into an HttpAntwort, waiting inside the call while signal
 * handlers gather the body. The handlers share local variables by reference: they add to the data
 * and set the too-large flag and the finished flag that ends the wait. Both ways out of the wait
 * therefore cut the connections before the locals go.
 */
#include "platform/http.h"

#include "platform/waituntil.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace platform {

HttpAntwort httpHolen(const QUrl& url, int zeitlimitMs, qint64 hoechstBytes) {
    HttpAntwort antwort;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        antwort.fehler = QStringLiteral("Keine http- oder https-Adresse: ") + url.toString();
        return antwort;
    }

    QNetworkAccessManager netz;
    netz.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest anfrage(url);
    // The server's current file, never a kept copy.
    anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    anfrage.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    anfrage.setMaximumRedirectsAllowed(5);
    // Counts time without any transfer; the limit for the whole answer is the one given to
    // waitForWork.
    anfrage.setTransferTimeout(zeitlimitMs);

    QPointer<QNetworkReply> reply = netz.get(anfrage);
    QByteArray daten;
    bool zuGross = false;
    bool fertig = false;
    // The flag is set before abort(), because abort() emits finished() and the other handlers must
    // already see it. With a limit of 1000, 900 bytes held and 200 waiting make 1100, so the
    // answer is given up before the 200 are read.
    const auto abbrechenWennZuGross = [&](qint64 menge) {
        if (menge > hoechstBytes && !zuGross) {
            zuGross = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant laenge = reply->header(QNetworkRequest::ContentLengthHeader);
        if (laenge.isValid())
            abbrechenWennZuGross(laenge.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        abbrechenWennZuGross(daten.size() + reply->bytesAvailable());
        if (!zuGross)
            daten += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] {
        fertig = true;
        notifyStateChanged();
    });

    if (!waitForWork([&] { return fertig; }, zeitlimitMs)) {
        if (reply) {
            reply->disconnect();
            reply->abort();
        }
        antwort.fehler = programEnding() ? QStringLiteral("Das Programm wird beendet.")
                                         : QStringLiteral("Zeitüberschreitung");
        return antwort;
    }
    if (!zuGross && reply->error() == QNetworkReply::NoError)
        daten += reply->readAll();
    // Without a status the attribute converts to 0 and fails the 2xx test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The size comes first: an aborted reply also carries an error, whose text would hide the real
    // reason.
    if (zuGross || daten.size() > hoechstBytes)
        antwort.fehler = QStringLiteral("Die Antwort ist größer als %1 Bytes.").arg(hoechstBytes);
    else if (reply->error() != QNetworkReply::NoError)
        antwort.fehler = reply->errorString();
    else if (status < 200 || status > 299)
        antwort.fehler = QStringLiteral("HTTP-Status %1").arg(status);
    // The manager deletes the answer when it goes; nothing may reach the handlers above by then.
    reply->disconnect();
    if (!antwort.fehler.isEmpty())
        return antwort;
    antwort.ok = true;
    antwort.daten = std::move(daten);
    return antwort;
}

} // namespace platform
