/*
 * Searches the lines of a document table and works out where their fields stand, which depends on
 * field 1: "short", "large" or a text that starts with a row count. belegeSuchen() filters the
 * lines and builds one Trefferzeile per hit, with the amount found through bruttoFeld() and the
 * record kind through satzart(). ergebnisdruck() takes rows of column texts and totals their
 * seventh column.
 */
#include "documents/suche/belegsuche.h"

#include "common/amount.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <array>

namespace documents::suche {

namespace {

QString alsText(QStringView v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Only a "short" line can be anything but a Beleg. Field 5 is tested before the marks in field 3,
// so kNummernsatzText wins if both are present.
Satzart satzart(QStringView zeile) {
    static constexpr int felder[] = {1, 3, 5};
    std::array<QStringView, 3> f;
    common::feldAnsichten(zeile, felder, f);
    if (f[0] != QLatin1String("short"))
        return Satzart::Beleg;
    if (f[2] == kNummernsatzText)
        return Satzart::Nummernsatz;
    if (f[1] == reservierung::Temp)
        return Satzart::ReservierungTemp;
    if (f[1] == reservierung::Entwurf)
        return Satzart::ReservierungEntwurf;
    return Satzart::Beleg;
}

// Reads the leading digits: "12 x" gives 12, a text without any gives 0. Stopping after six digits
// keeps toInt() and the later 7 * n + 19 within int.
int zeilenzahlAus(QStringView feld1) {
    const QStringView t = feld1.trimmed();
    qsizetype i = 0;
    while (i < t.size() && i < 6 && t[i].isDigit())
        ++i;
    return i == 0 ? 0 : t.left(i).toInt();
}

// Each counted row moves the gross by seven fields: with 10 rows it stands in field 7 * 10 + 19 =
// 89, and the net in 7 * 10 + 16 = 86.
int bruttoFeld(QStringView feld1) {
    if (feld1 == QLatin1String("short"))
        return 65;
    if (feld1 == QLatin1String("large"))
        return 85;
    return 7 * zeilenzahlAus(feld1) + 19;
}

int nettoFeld(QStringView feld1) {
    if (feld1 == QLatin1String("short"))
        return 63;
    if (feld1 == QLatin1String("large"))
        return 83;
    return 7 * zeilenzahlAus(feld1) + 16;
}

// A table that cannot be read counts as one without lines; the caller gets no error.
QStringList belegtabelleLesen(const QString& dbPath, Belegtyp typ) {
    const auto r = platform::readTextFile(platform::findFile(dbPath, typdaten(typ).tabelle));
    if (r.status != platform::ReadStatus::Ok)
        return {};
    return platform::splitCrLf(r.text);
}

// Both conditions must hold and an empty one passes, so two empty texts return every non-empty
// line. The number matches in part: "12" finds "0012/2026" as well as "0120/2026".
std::vector<Trefferzeile> belegeSuchen(const QStringList& zeilen, const QString& nummer,
                                       const QString& text) {
    std::vector<Trefferzeile> out;
    const QString klein = text.toLower();
    static constexpr int felder[] = {1, 2, 3, 5, 7, 8, 9};
    std::array<QStringView, 7> f;
    for (const QString& zeile : zeilen) {
        if (zeile.isEmpty())
            continue;
        if (!klein.isEmpty() && !QStringView(zeile).contains(klein, Qt::CaseInsensitive))
            continue;
        common::feldAnsichten(zeile, felder, f);
        if (!nummer.isEmpty() && !f[1].contains(nummer))
            continue;
        Trefferzeile t;
        t.nummer = alsText(f[1]);
        t.datum = alsText(f[2]);
        t.kdName = alsText(f[3]);
        t.strasse = alsText(f[4]);
        t.plz = alsText(f[5]);
        t.wohnort = alsText(f[6]);
        t.betrag = alsText(common::feldAnsicht(zeile, bruttoFeld(f[0])));
        t.art = satzart(zeile);
        out.push_back(std::move(t));
    }
    return out;
}

// One unreadable amount cancels the whole result, so a total never silently lacks a row's amount.
// Empty or absent amounts are skipped.
std::optional<Ergebnisdruck> ergebnisdruck(const std::vector<QStringList>& zeilen) {
    Ergebnisdruck d;
    common::Decimal summe;
    for (const QStringList& z : zeilen) {
        d.zeilen << z.join(QStringLiteral("||"));
        const QString betrag = z.value(6);
        if (betrag.isEmpty())
            continue;
        const auto wert = common::Decimal::parse(betrag, common::DotMode::Thousands);
        if (!wert)
            return std::nullopt;
        summe += *wert;
    }
    d.summe = common::betragText(summe);
    return d;
}

} // namespace documents::suche
