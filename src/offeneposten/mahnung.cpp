#include "offeneposten/mahnung.h"

#include "common/amount.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

namespace offeneposten {

int mahnstufe(const QString& md1, const QString& md2, const QString& md3) {
    const bool m1 = !md1.isEmpty(), m2 = !md2.isEmpty(), m3 = !md3.isEmpty();
    if (!m1 && !m2 && !m3)
        return 1;
    if (m1 && !m2 && !m3)
        return 2;
    if (m1 && m2 && !m3)
        return 3;
    if (m1 && m2 && m3)
        return 0;
    return -1;
}

QString mahnvorlage(int stufe) {
    return QStringLiteral("Mahnung%1vorlage.dot").arg(stufe);
}

QString gesamtforderung(const QString& betrag, const QString& gebuehr) {
    const auto zahl = [](const QString& t) -> std::optional<common::Decimal> {
        if (!common::isNumeric(t))
            return std::nullopt;
        return common::Decimal::parse(t, common::DotMode::Thousands);
    };
    const auto b = zahl(betrag);
    const auto g = gebuehr.isEmpty() ? std::optional<common::Decimal>(0) : zahl(gebuehr);
    if (!b || !g)
        return QString();
    return common::betragText(*b + *g);
}

QString anredeSuchen(const QString& dbPath, const QString& kdnr) {
    // The customer table is large: lines are found by their first field in the stored bytes and
    // only those are decoded.
    if (kdnr.isEmpty())
        return QString();
    const QByteArray bytes = platform::readFileBytesOrEmpty(dbPath, tabellen::Kunden);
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
    return anrede;
}

std::vector<kunden::Briefeintrag> mahnfelder(const belege::OBDatensatz& m, const QString& anrede,
                                             const QDate& heute) {
    using Ort = kunden::Briefeintrag::Ort;
    std::vector<kunden::Briefeintrag> f;
    const auto text = [&f](const QString& feld, const QString& wert) {
        f.push_back({Ort::Text, feld, wert});
    };
    const bool ohneAnsprechpartner = m.Ansprechpartner.isEmpty();
    text(QStringLiteral("KDNr"), m.KDNr);
    text(QStringLiteral("KDName"), ohneAnsprechpartner ? QString() : m.KDName);
    text(QStringLiteral("Ansprechpartner"), ohneAnsprechpartner ? m.KDName : m.Ansprechpartner);
    text(QStringLiteral("Straße"), m.Straße);
    text(QStringLiteral("PLZ"), m.PLZ);
    text(QStringLiteral("Wohnort"), m.Wohnort);
    text(QStringLiteral("Datum"), common::germanDate(heute));
    const std::vector<kunden::Briefeintrag> absender = kunden::absenderFelder();
    f.insert(f.end(), absender.begin(), absender.end());

    text(QStringLiteral("Rechnungsbetrag"), m.Betrag);
    text(QStringLiteral("RechnungsNr"), m.Belegnummer);
    text(QStringLiteral("Rechnungsdatum"), m.Datum);
    text(QStringLiteral("Restbetrag"), m.Restbetrag);
    text(QStringLiteral("Gesamtforderung"), gesamtforderung(m.Betrag, m.Mahngebühr));
    QString nachname = GetWordsFrom(m.KDName, 2);
    while (nachname.startsWith(QLatin1Char(' ')))
        nachname.remove(0, 1);
    text(QStringLiteral("Nachname"), nachname);
    text(QStringLiteral("Anrede"), anrede);
    for (int k = 1; k <= 12; ++k) {
        text(QStringLiteral("D%1").arg(k), m.D[size_t(k - 1)]);
        text(QStringLiteral("B%1").arg(k), m.B[size_t(k - 1)]);
        text(QStringLiteral("G%1").arg(k), m.G[size_t(k - 1)]);
    }
    text(QStringLiteral("Summebezahlt"), m.Summe);
    text(QStringLiteral("Mahndatum1"), m.MD1);
    text(QStringLiteral("Mahndatum2"), m.MD2);
    text(QStringLiteral("Mahndatum3"), m.MD3);
    text(QStringLiteral("Mahngebühr"), m.Mahngebühr.isEmpty() ? QStringLiteral("0,00") : m.Mahngebühr);
    return f;
}

} // namespace offeneposten
