/*
 * Turns one open-documents record into the data for a dunning letter. The level follows from which
 * of the three dunning dates are filled, the level picks the template name, and mahnfelder lists
 * the placeholders with their values in filling order, taking the total from gesamtforderung. The
 * functions here keep no state between calls, and the letter's date comes in as a parameter.
 */
#include "offeneposten/mahnung.h"

#include "common/amount.h"
#include "common/gdate.h"
#include "common/hinweise.h"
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
    // Reached only by a gap, such as an empty first date with a filled second one, or a first and
    // third without the second.
    return -1;
}

// The level goes into the name unchecked, so the 0 and -1 of mahnstufe must be sorted out before
// the call.
QString mahnvorlage(int stufe) {
    return QStringLiteral("Mahnung%1vorlage.dot").arg(stufe);
}

QString gesamtforderung(const QString& betrag, const QString& gebuehr) {
    const auto b = common::zahlLesen(betrag);
    // An empty fee counts as 0, but a filled fee that is not a number empties the whole result
    // instead of being dropped from the sum.
    const auto g = gebuehr.isEmpty() ? std::optional<common::Decimal>(0) : common::zahlLesen(gebuehr);
    if (!b || !g)
        return QString();
    return common::betragText(*b + *g);
}

std::vector<kunden::Briefeintrag> mahnfelder(const belege::OBDatensatz& beleg, const QString& anrede,
                                             const QDate& heute) {
    using Ort = kunden::Briefeintrag::Ort;
    using common::hinweise::Feld;
    using common::hinweise::ohneHinweis;
    std::vector<kunden::Briefeintrag> f;
    const auto text = [&f](const QString& feld, const QString& wert) {
        f.push_back({Ort::Text, feld, wert});
    };
    // The line was copied from a document whose boxes may have kept their hints.
    belege::OBDatensatz m = beleg;
    m.KDNr = common::hinweise::nummer(m.KDNr);
    m.KDName = ohneHinweis(Feld::Name, m.KDName);
    m.Ansprechpartner = ohneHinweis(Feld::Ansprechpartner, m.Ansprechpartner);
    m.Straße = ohneHinweis(Feld::Strasse, m.Straße);
    m.PLZ = ohneHinweis(Feld::PLZ, m.PLZ);
    m.Wohnort = ohneHinweis(Feld::Wohnort, m.Wohnort);
    const bool ohneAnsprechpartner = m.Ansprechpartner.isEmpty();
    text(QStringLiteral("KDNr"), m.KDNr);
    // Without a contact person the customer's name moves into the contact placeholder and the name
    // placeholder stays empty, so the name appears in only one of the two.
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
    text(QStringLiteral("Anrede"), ohneHinweis(Feld::Anrede, anrede));
    // Placeholders count from 1, the arrays from 0: D12 is filled from D[11].
    for (int k = 1; k <= 12; ++k) {
        text(QStringLiteral("D%1").arg(k), m.D[size_t(k - 1)]);
        text(QStringLiteral("B%1").arg(k), m.B[size_t(k - 1)]);
        text(QStringLiteral("G%1").arg(k), m.G[size_t(k - 1)]);
    }
    text(QStringLiteral("Summebezahlt"), m.Summe);
    text(QStringLiteral("Mahndatum1"), m.MD1);
    text(QStringLiteral("Mahndatum2"), m.MD2);
    text(QStringLiteral("Mahndatum3"), m.MD3);
    // Agrees with gesamtforderung, which also counts an empty fee as 0.
    text(QStringLiteral("Mahngebühr"), m.Mahngebühr.isEmpty() ? QStringLiteral("0,00") : m.Mahngebühr);
    return f;
}

} // namespace offeneposten
