/*
 * Turns a chosen period into two dates and picks the documents dated within it out of a table's
 * lines. The pair from zeitraum() serves as the inclusive limits of listenabschnitt() and as the
 * dates in listentitel(). Where the amounts stand in a line depends on its first field, so
 * nettoFeld() and bruttoFeld() are asked anew for each row. No state is kept between calls.
 */
#include "documents/suche/belegliste.h"

#include "common/amount.h"
#include "common/gdate.h"
#include "common/toolbase.h"
#include "documents/suche/belegsuche.h"

#include <array>

namespace documents::suche {

// The two dates are not compared: a start after the end is returned as it is, and
// listenabschnitt() then finds no row, since no date can meet both limits.
std::optional<std::pair<QDate, QDate>> zeitraum(const Zeitraumwahl& w) {
    if (!w.monate) {
        const auto von = common::parseGermanDate(w.datumVon);
        const auto bis = common::parseGermanDate(w.datumBis);
        if (!von || !bis)
            return std::nullopt;
        return std::pair{*von, *bis};
    }
    const QString vm = MonatNummer(w.vonMonat), bm = MonatNummer(w.bisMonat);
    if (vm.isEmpty() || bm.isEmpty())
        return std::nullopt;
    const auto von = common::parseGermanDate(QStringLiteral("01.") + vm + QLatin1Char('.') + w.vonJahr);
    if (!von)
        return std::nullopt;
    // The last day of the end month: 31, 30, 29 and 28 are tried in turn.
    for (int tag = 31; tag >= 28; --tag)
        if (const auto bis = common::parseGermanDate(QString::number(tag) + QLatin1Char('.') + bm +
                                                     QLatin1Char('.') + w.bisJahr))
            return std::pair{*von, *bis};
    // Reached when no day of the end month parses, for instance with an unusable end year.
    return std::nullopt;
}

QString abschnittsueberschrift(Belegtyp typ) {
    switch (typ) {
    case Belegtyp::Angebot:
        return QStringLiteral("Angebote: ");
    case Belegtyp::Rechnung:
        return QStringLiteral("Rechnungen: ");
    case Belegtyp::Lieferschein:
        return QStringLiteral("Lieferscheine: ");
    case Belegtyp::Gutschrift:
        return QStringLiteral("Gutschriften: ");
    }
    return {};
}

Listenabschnitt listenabschnitt(Belegtyp typ, const QStringList& zeilen, const QDate& von, const QDate& bis,
                                bool filter, const QString& suchtext) {
    Listenabschnitt a;
    a.ueberschrift = abschnittsueberschrift(typ);
    const QString klein = suchtext.toLower();
    common::Decimal netto, brutto;
    // The views in f follow this order: f[0] is field 1, f[1] the number, f[2] the date, f[3] to
    // f[6] name, street, postcode and town. They point into zeile.
    static constexpr int felder[] = {1, 2, 3, 5, 7, 8, 9};
    std::array<QStringView, 7> f;
    for (const QString& zeile : zeilen) {
        if (zeile.isEmpty())
            continue;
        common::feldAnsichten(zeile, felder, f);
        if (f[0].isEmpty())
            continue;
        const auto d = common::parseGermanDate(f[2].toString());
        // A line whose date cannot be read is left out, like one outside the period.
        if (!d || *d < von || bis < *d)
            continue;
        // The whole stored line is searched, so a hit may lie in a field that the list does not
        // print.
        if (filter && !klein.isEmpty() && !QStringView(zeile).contains(klein, Qt::CaseInsensitive))
            continue;
        const QString n = common::feldAnsicht(zeile, nettoFeld(f[0])).toString();
        const QString b = common::feldAnsicht(zeile, bruttoFeld(f[0])).toString();
        a.zeilen << f[1].toString() + QStringLiteral("||") + common::germanDate(*d) + QStringLiteral("||") +
                        f[3].toString() + QStringLiteral(" ||") + f[4].toString() + QStringLiteral("||") +
                        f[5].toString() + QStringLiteral("||") + f[6].toString() + QStringLiteral("||") + n +
                        QStringLiteral("||") + b;
        // An amount that does not parse still appears as text in its row and merely adds nothing
        // to the sum.
        if (const auto w = common::Decimal::parse(n, common::DotMode::Thousands))
            netto += *w;
        if (const auto w = common::Decimal::parse(b, common::DotMode::Thousands))
            brutto += *w;
    }
    a.netto = common::betragText(netto);
    a.brutto = common::betragText(brutto);
    return a;
}

QString listentitel(const QDate& von, const QDate& bis) {
    return QStringLiteral("Belegliste - Suchergebnis für Zeitraum ") + common::germanDate(von) +
           QStringLiteral(" - ") + common::germanDate(bis);
}

} // namespace documents::suche
