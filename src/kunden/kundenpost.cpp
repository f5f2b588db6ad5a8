#include "kunden/kundenpost.h"

#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/hinweise.h"
#include "common/toolbase.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mail.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/wordxchange.h"

#include <QRegularExpression>
#include <QUrl>

namespace kunden {

std::vector<Briefeintrag> absenderFelder() {
    namespace B = Belegwerk_Ctrl;
    using Ort = Briefeintrag::Ort;
    std::vector<Briefeintrag> f;
    const QStringList senderNames{"FA1", "FA2", "FA3", "FA4", "FA5", "FA6", "FB1", "FB2", "FB3"};
    const QStringList senderValues{B::FirmenAdresse1, B::FirmenAdresse2, B::FirmenAdresse3,
                                   B::FirmenAdresse4, B::FirmenAdresse5, B::FirmenAdresse6,
                                   B::Bankdaten1,     B::Bankdaten2,     B::Bankdaten3};
    const QString steuer = QStringLiteral("Steuernummer: ") + B::Steuernummer;
    const QString ustid = QStringLiteral("UStIdNr: ") + B::UmsatzsteuerIdentNr;
    // An empty tax number leaves the body empty but a blank in headers and footers.
    auto sender = [&](Ort ort) {
        for (int i = 0; i < senderNames.size(); ++i)
            f.push_back({ort, senderNames[i], senderValues[i]});
        f.push_back({ort, QStringLiteral("Steuernummer"),
                     !B::Steuernummer.isEmpty() ? steuer
                     : ort == Ort::Text         ? QString()
                                                : QStringLiteral(" ")});
        f.push_back(
            {ort, QStringLiteral("USTIDNR"), B::UmsatzsteuerIdentNr.isEmpty() ? QStringLiteral(" ") : ustid});
    };
    f.push_back({Ort::Text, QStringLiteral("Absenderadresse"), B::FirmenAbsender});
    sender(Ort::Text);
    sender(Ort::Kopfzeile);
    sender(Ort::Fusszeile);
    return f;
}

std::vector<Briefeintrag> briefFelder(const Kunde& kunde, const QString& briefAnsprechpartner,
                                      const QDate& heute) {
    const Kunde k = kunde.fuerPapier();
    using Ort = Briefeintrag::Ort;
    std::vector<Briefeintrag> f;
    if (!briefAnsprechpartner.isEmpty()) {
        f.push_back({Ort::Text, QStringLiteral("KDName"), k.KDName});
        f.push_back({Ort::Text, QStringLiteral("Ansprechpartner"), briefAnsprechpartner});
    } else {
        f.push_back({Ort::Text, QStringLiteral("KDName"), QString()});
        f.push_back({Ort::Text, QStringLiteral("Ansprechpartner"), k.KDName});
    }
    f.push_back({Ort::Text, QStringLiteral("Straße"), k.Straße});
    f.push_back({Ort::Text, QStringLiteral("PLZ"), k.PLZ});
    f.push_back({Ort::Text, QStringLiteral("Wohnort"), k.Wohnort});

    const std::vector<Briefeintrag> absender = absenderFelder();
    f.insert(f.end(), absender.begin(), absender.end());

    QString nachname = GetWordsFrom(k.KDName, 2);
    while (nachname.startsWith(QLatin1Char(' ')))
        nachname.remove(0, 1);
    f.push_back({Ort::Text, QStringLiteral("Datum"), common::germanDate(heute)});
    f.push_back({Ort::Text, QStringLiteral("Nachname"), nachname});
    f.push_back({Ort::Text, QStringLiteral("Anrede"), k.Anrede});
    return f;
}

QString briefAnrede(const QString& dbPath, const QString& kdnr) {
    // The customer table is large: lines are found by their first field in the stored bytes and
    // only those are decoded.
    if (kdnr.isEmpty())
        return QString();
    const QByteArray bytes = kundentabelle(dbPath);
    const QByteArray kopf = "'" + platform::encode1252(kdnr);
    const QByteArray feldEnde = "','";
    QString anrede;
    QString zeile;
    for (const QByteArrayView l : platform::splitCrLfViews(QByteArrayView(bytes))) {
        if (!l.startsWith(kopf))
            continue;
        const QByteArrayView rest = l.sliced(kopf.size());
        if (!rest.isEmpty() && !rest.startsWith(feldEnde))
            continue;
        platform::decode1252Into(l, zeile);
        if (common::feldAnsicht(zeile, 1) == kdnr)
            anrede = common::feldAnsicht(zeile, 30).toString();
    }
    return common::hinweise::ohneHinweis(common::hinweise::Feld::Anrede, anrede);
}

void BriefErstellen(const Kunde& k, const QString& briefAnsprechpartner) {
    // Every step runs whatever the one before did; a missing template or field passes silently.
    platform::WordXChange& word = platform::word();
    const bool geoeffnet = word.OpenDocument(platform::findFile(Belegwerk_Ctrl::DBPath, kBriefvorlage));
    const QString oeffnenFehler = word.lastError();
    for (const Briefeintrag& e : briefFelder(k, briefAnsprechpartner, platform::clock().today())) {
        switch (e.ort) {
        case Briefeintrag::Ort::Text:
            word.SetField(e.feld, e.wert);
            break;
        case Briefeintrag::Ort::Kopfzeile:
            word.SetHeaderField(e.feld, e.wert);
            break;
        case Briefeintrag::Ort::Fusszeile:
            word.SetFooterField(e.feld, e.wert);
            break;
        }
    }
    // The letter stays open for the user: neither saved nor printed nor closed. A letter nobody
    // sees is said, with the file in which it is kept.
    if (!word.ShowWord())
        platform::MsgBox(geoeffnet ? platform::nichtAngezeigtMeldung(word, QStringLiteral("Der Brief"))
                                   : QStringLiteral("Der Brief konnte nicht erstellt werden: die Vorlage %1 "
                                                    "kann nicht geöffnet werden.\n%2")
                                         .arg(kBriefvorlage, oeffnenFehler));
}

platform::OpenResult MailVerfassen(const QString& adresse) {
    platform::MailMessage m;
    for (const QString& a : adresse.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty())
            m.to << a.trimmed();
    if (m.to.isEmpty())
        return {false, QStringLiteral("Es ist keine E-Mail-Adresse angegeben.")};
    return platform::mail().compose(m);
}

void MailVerfassenOderMelden(const QString& adresse) {
    const platform::OpenResult r = MailVerfassen(adresse);
    if (!r)
        platform::MsgBox(platform::mailNichtUebergebenMeldung(QStringLiteral("Die E-Mail an ") + adresse, r));
}

std::optional<QString> homepageAdresse(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"));
    const QRegularExpressionMatch m = scheme.match(t);
    const bool hasScheme =
        m.hasMatch() &&
        (m.captured(2).startsWith(QLatin1String("//")) ||
         !(m.captured(2).size() > 0 && m.captured(2).at(0).isDigit())); // "host:8080" is no scheme
    if (hasScheme) {
        const QString s = m.captured(1).toLower();
        if (s != QLatin1String("http") && s != QLatin1String("https"))
            return std::nullopt;
    } else {
        t.prepend(QStringLiteral("http://"));
    }
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString s = url.scheme().toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https"))
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

platform::OpenResult HomepageOeffnen(const QString& text) {
    const auto url = homepageAdresse(text);
    if (!url)
        return {false, QStringLiteral("\"%1\" ist keine http- oder https-Adresse.").arg(text.trimmed())};
    return platform::shell().open(*url);
}

void HomepageOeffnenOderMelden(const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    const QString was = QStringLiteral("Die Homepage \"%1\"").arg(text.trimmed());
    if (!homepageAdresse(text)) {
        platform::MsgBox(was + QStringLiteral(" ist keine http- oder https-Adresse und wird nicht geöffnet."),
                         platform::MsgButtons::OK, QStringLiteral("Homepage"),
                         platform::MsgIcon::Exclamation);
        return;
    }
    const platform::OpenResult r = HomepageOeffnen(text);
    if (!r)
        platform::MsgBox(platform::webseiteNichtGeoeffnetMeldung(was, r), platform::MsgButtons::OK,
                         QStringLiteral("Homepage"), platform::MsgIcon::Exclamation);
}

} // namespace kunden
