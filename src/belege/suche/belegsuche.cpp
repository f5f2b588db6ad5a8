/*
 * Searches a document table and prepares the found rows for printing. belegeSuchen and
 * zeilenMitNummer walk the table's bytes line by line, compare in Windows-1252 and decode only
 * what matches; treffer and satzart then read the decoded line. Lines come in several layouts told
 * apart by field 1, and bruttoFeld and nettoFeld turn that field into the position of the totals.
 * ergebnisdruck works on the row texts it is given, not on the table.
 */
#include "belege/suche/belegsuche.h"

#include "common/amount.h"
#include "common/textsuche.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <array>

namespace belege::suche {

namespace {

QString alsText(QStringView v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

Satzart satzart(QStringView zeile) {
    static constexpr int felder[] = {1, 3, 5};
    std::array<QStringView, 3> f;
    common::feldAnsichten(zeile, felder, f);
    if (f[0] != QLatin1String("short"))
        return Satzart::Beleg;
    // Asked before field 3, so a line with the number-record text counts as a number record even
    // if field 3 holds a reservation word.
    if (f[2] == kNummernsatzText)
        return Satzart::Nummernsatz;
    if (f[1] == reservierung::Temp)
        return Satzart::ReservierungTemp;
    if (f[1] == reservierung::Entwurf)
        return Satzart::ReservierungEntwurf;
    return Satzart::Beleg;
}

// Stops after six digits so that the number and the field positions computed from it fit an int:
// "12abc" gives 12, "1234567" gives 123456.
int zeilenzahlAus(QStringView feld1) {
    const QStringView t = feld1.trimmed();
    qsizetype i = 0;
    while (i < t.size() && i < 6 && t[i].isDigit())
        ++i;
    return i == 0 ? 0 : t.left(i).toInt();
}

// For a row count of 3 the gross amount is field 7*3+19 = 40 and the net total field 37; an empty
// field 1 counts as 0 and gives 19 and 16.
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

QStringList belegtabelleLesen(const QString& dbPath, Belegtyp typ) {
    const auto r = platform::readTextFile(platform::findFile(dbPath, typdaten(typ).tabelle));
    if (r.status != platform::ReadStatus::Ok)
        return {};
    return platform::splitCrLf(r.text);
}

namespace {

// Encodes and decodes again: a text that does not come back unchanged holds a character the code
// page lacks, and no stored line can contain it.
std::optional<QByteArray> alsBytes(const QString& text) {
    const QByteArray b = platform::encode1252(text);
    if (platform::decode1252(b) != text)
        return std::nullopt;
    return b;
}

Trefferzeile treffer(const QString& zeile) {
    static constexpr int felder[] = {1, 2, 3, 5, 7, 8, 9};
    std::array<QStringView, 7> f;
    common::feldAnsichten(zeile, felder, f);
    Trefferzeile t;
    t.nummer = alsText(f[1]);
    t.datum = alsText(f[2]);
    t.kdName = alsText(f[3]);
    t.strasse = alsText(f[4]);
    t.plz = alsText(f[5]);
    t.wohnort = alsText(f[6]);
    t.betrag = alsText(common::feldAnsicht(zeile, bruttoFeld(f[0])));
    t.art = satzart(zeile);
    return t;
}

} // namespace

void kleinBytes(QByteArrayView bytes, QByteArray& ziel) {
    common::kleinSchreiben(bytes, ziel);
}

QByteArray kleinBytes(QByteArrayView bytes) {
    QByteArray out;
    kleinBytes(bytes, out);
    return out;
}

std::optional<QByteArray> kleinBytes(const QString& text) {
    const auto b = alsBytes(text);
    if (!b)
        return std::nullopt;
    return kleinBytes(QByteArrayView(*b));
}

QByteArray belegtabelleBytes(const QString& dbPath, Belegtyp typ) {
    return platform::readFileBytesOrEmpty(dbPath, typdaten(typ).tabelle);
}

std::vector<Trefferzeile> belegeSuchen(const QByteArray& tabelle, const QString& nummer,
                                       const QString& text) {
    std::vector<Trefferzeile> out;
    const auto nummerBytes = alsBytes(nummer);
    const auto textKlein = kleinBytes(text);
    if (!nummerBytes || !textKlein)
        return out;
    // The search text is sought in the folded copy of the table, line by line at the same places.
    const QByteArray klein = textKlein->isEmpty() ? QByteArray() : kleinBytes(QByteArrayView(tabelle));
    static constexpr int feld2[] = {2};
    std::array<QByteArrayView, 1> f;
    QString zeile;
    for (const QByteArrayView z : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (z.isEmpty())
            continue;
        // The line's offset in the table is used to cut the same line out of the folded copy. This
        // holds only while folding keeps one byte for one byte and the line view points into
        // `tabelle` itself.
        if (!textKlein->isEmpty() &&
            QByteArrayView(klein).sliced(z.data() - tabelle.constData(), z.size()).indexOf(*textKlein) < 0)
            continue;
        if (!nummerBytes->isEmpty()) {
            common::feldAnsichten(z, feld2, f);
            if (f[0].indexOf(*nummerBytes) < 0)
                continue;
        }
        platform::decode1252Into(z, zeile);
        // The row copies its texts, so `zeile` can be overwritten by the next line. Number records
        // and reservations are included too, marked by their `art`.
        out.push_back(treffer(zeile));
    }
    return out;
}

std::vector<Trefferzeile> belegeSuchen(const QStringList& zeilen, const QString& nummer,
                                       const QString& text) {
    return belegeSuchen(platform::encode1252(platform::joinCrLf(zeilen)), nummer, text);
}

QStringList zeilenMitNummer(const QByteArray& tabelle, const QString& nummer) {
    QStringList out;
    const auto nummerBytes = alsBytes(nummer);
    // An empty number would otherwise equal every line whose field 2 is empty.
    if (!nummerBytes || nummerBytes->isEmpty())
        return out;
    static constexpr int feld2[] = {2};
    std::array<QByteArrayView, 1> f;
    for (const QByteArrayView z : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (z.isEmpty())
            continue;
        common::feldAnsichten(z, feld2, f);
        if (f[0] != *nummerBytes)
            continue;
        QString zeile;
        platform::decode1252Into(z, zeile);
        // Only number records are dropped; reservations under this number stay in the result.
        if (satzart(zeile) != Satzart::Nummernsatz)
            out << zeile;
    }
    return out;
}

std::optional<Ergebnisdruck> ergebnisdruck(const std::vector<QStringList>& zeilen) {
    Ergebnisdruck d;
    common::Decimal summe;
    for (const QStringList& z : zeilen) {
        d.zeilen << z.join(QStringLiteral("||"));
        // The seventh cell is the amount; a row with fewer cells gives an empty text and is passed
        // over like an empty amount.
        const QString betrag = z.value(6);
        if (betrag.isEmpty())
            continue;
        const auto wert = common::zahlLesen(betrag);
        // One unreadable amount cancels the whole printout, so no total is shown that leaves out a
        // row's amount, whereas listenabschnitt skips such a value.
        if (!wert)
            return std::nullopt;
        summe += *wert;
    }
    d.summe = common::betragText(summe);
    return d;
}

} // namespace belege::suche
