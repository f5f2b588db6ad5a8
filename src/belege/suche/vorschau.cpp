/*
 * Turns a stored record line, the editor's document or a draft file into the same Vorschau, so
 * that a preview window need not know the source. vorschauFuellen picks the lines of one number
 * and has satzVorschau add each to one shared result, while editorVorschau and entwurfVorschau
 * each build a fresh one. Records and drafts come in two layouts, told apart by "short" or "large"
 * in the first field or line. Each amount or extra text ends in a line break and keeps its line
 * even when empty, because captions stand beside them.
 */
#include "belege/suche/vorschau.h"

#include "belege/suche/belegsuche.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>

namespace belege::suche {

namespace {

const QString kNl = QStringLiteral("\r\n");
const QString kFuenf = QStringLiteral("     ");

// Only an exact match gives a title. It starts with a line break and ends in a dash, so the "Nr:"
// line continues it; any other kind leaves the header starting at "Nr:".
QString titelFuer(const QString& belegart) {
    for (const char* art : {"Rechnung", "Angebot", "Lieferschein", "Gutschrift"})
        if (belegart == QLatin1String(art))
            return kNl + belegart + QStringLiteral(" - ");
    return {};
}

} // namespace

// The header is built up locally and assigned at the end, because the delivery-note line can be
// added only after the walk over the positions has found its field.
void satzVorschau(const QString& zeile, bool rechnung, Vorschau& v) {
    const common::Felder f(zeile);
    v.gefunden = true;
    QString kopf = QStringLiteral("Nr: ") + f(2) + kFuenf + QStringLiteral("Datum: ") + f(3) + kNl + kNl +
                   QStringLiteral("KundenNr.: ") + f(4) + kNl + f(5) + kNl;
    if (!f(6).isEmpty())
        kopf += f(6) + kNl;
    kopf += f(7) + kNl + kNl + f(8) + QLatin1Char(' ') + f(9) + kNl + kNl +
            QStringLiteral("Unser Zeichen: ") + f(10) + kFuenf + QStringLiteral("Ihr Zeichen: ") + f(11) +
            kNl + kNl;
    kopf = titelFuer(f(12)) + kopf;

    const QString feld1 = f(1);
    const bool alt = feld1 == QLatin1String("short") || feld1 == QLatin1String("large");
    // Positions begin at field 15, and p moves on with each row, so that all later fields are read
    // relative to it. Example: "short" has 12 rows of 4 fields, so the totals start at 15 + 48 =
    // 63, the texts at 66, and the delivery-note number is field 69.
    int p = 15;
    if (alt) {
        const int r = feld1 == QLatin1String("short") ? 12 : 17;
        for (int i = 0; i < r; ++i, p += 4)
            v.zeilen.push_back({QString::number(v.zeilen.size() + 1), QString(), QString(), f(p), f(p + 1),
                                f(p + 2), f(p + 3)});
        // The older layout has no second tax amount; the empty third line keeps the final amount
        // on line four, beside its caption.
        v.betraege = f(p) + kNl + f(p + 1) + kNl + kNl + f(p + 2) + kNl;
        v.zusatz = f(p + 3) + kNl + f(p + 4) + kNl + f(p + 5) + kNl;
        if (!f(p + 6).isEmpty())
            kopf += QStringLiteral("LieferscheinNr.: ") + f(p + 6) + kNl + kNl;
    } else {
        // The row count comes from field 1 and is capped at 9999. A count of 0 or less adds no row
        // and leaves p at 15.
        const int n = std::min(zeilenzahlAus(feld1), 9999);
        for (int i = 0; i < n; ++i, p += 7) {
            // A seventh field of "1" puts an asterisk before the row's total, the mark for the
            // second tax rate.
            const QString g = (f(p + 6) == QLatin1String("1") ? QStringLiteral("*") : QString()) + f(p + 5);
            v.zeilen.push_back(
                {QString::number(v.zeilen.size() + 1), f(p), f(p + 1), f(p + 2), f(p + 3), f(p + 4), g});
        }
        // One field after the rows is passed over. With 2 rows p goes from 29 to 30, so the
        // amounts are fields 30 to 33 and the texts 34 to 36.
        ++p;
        v.betraege = f(p) + kNl + f(p + 1) + kNl + f(p + 2) + kNl + f(p + 3) + kNl;
        v.zusatz = f(p + 4) + kNl + f(p + 5) + kNl + f(p + 6) + kNl;
        // Only invoices hold the delivery-note number here; in other kinds this field is the
        // salutation, as gespeicherterBeleg reads it, and must not appear under this caption.
        if (rechnung && !f(p + 7).isEmpty())
            kopf += QStringLiteral("LieferscheinNr.: ") + f(p + 7) + kNl + kNl;
    }
    v.kopf = kopf;
}

// The loop does not stop at the first match: rows of several records with the same number follow
// one another. With no match, or an empty number, gefunden stays false.
Vorschau vorschauFuellen(const QStringList& zeilen, const QString& nummer, bool rechnung) {
    Vorschau v;
    if (nummer.isEmpty())
        return v;
    for (const QString& zeile : zeilen) {
        if (zeile.isEmpty() || common::feldAnsicht(zeile, 2) != nummer)
            continue;
        if (satzart(zeile) == Satzart::Nummernsatz)
            continue;
        satzVorschau(zeile, rechnung, v);
    }
    return v;
}

Vorschau editorVorschau(const Beleg& b, const QStringList& posTexte) {
    Vorschau v;
    v.gefunden = true;
    QString kopf = kNl + QStringLiteral("Belegnummer: ") + b.ABRGNR + QStringLiteral("      Datum: ") +
                   b.Datum + kNl + kNl + QStringLiteral("Kundennummer: ") + b.KDNr + kNl + b.KDName + kNl;
    if (!b.Ansprechpartner.isEmpty())
        kopf += b.Ansprechpartner + kNl;
    kopf += b.Straße + kNl + b.PLZ + QLatin1Char(' ') + b.Wohnort + kNl + kNl +
            QStringLiteral("UnsereZeichen: ") + b.UnsereZeichen + kFuenf + QStringLiteral(" IhreZeichen: ") +
            b.IhreZeichen + kNl + kNl;
    if (!b.LieferscheinNr.isEmpty())
        kopf += QStringLiteral("Lieferschein-Nr: ") + b.LieferscheinNr + kNl + kNl;
    v.kopf = kopf;
    for (size_t i = 0; i < b.Zeilen.size(); ++i) {
        const Zeileninhalt& z = b.Zeilen[i];
        // A row without a caption in posTexte gets its index plus one, so a short list does no
        // harm.
        v.zeilen.push_back({posTexte.value(qsizetype(i), QString::number(i + 1)), z.LGNr, z.ArtNr, z.S, z.B,
                            z.E, (z.mwst2 ? QStringLiteral("*") : QString()) + z.G});
    }
    v.betraege = b.Gesamt + kNl + b.MWST + kNl + b.MWST2 + kNl + b.Betrag + kNl;
    v.zusatz = b.Zahlungsweise + kNl + b.Text1 + kNl + b.Text2 + kNl;
    return v;
}

Vorschau entwurfVorschau(const QString& dateiText) {
    const QStringList l = platform::splitCrLf(dateiText);
    // Line k (from 1); lines beyond the end read as empty.
    const auto z = [&l](int k) { return k >= 1 && k <= l.size() ? l[k - 1] : QString(); };
    Vorschau v;
    v.gefunden = true;
    const QString erste = z(1);
    const bool alt = erste == QLatin1String("short") || erste == QLatin1String("large");
    // The older layout has no customer number, so each header line stands one line earlier.
    const int o = alt ? 1 : 0;
    QString kopf =
        QStringLiteral("Nr: ") + z(8 - o) + kFuenf + QStringLiteral("Datum: ") + z(9 - o) + kNl + kNl;
    if (!alt)
        kopf += QStringLiteral("KundenNr.: ") + z(2) + kNl;
    kopf += z(3 - o) + kNl;
    if (!z(4 - o).isEmpty())
        kopf += z(4 - o) + kNl;
    kopf += z(5 - o) + kNl + kNl + z(6 - o) + QLatin1Char(' ') + z(7 - o) + kNl + kNl +
            QStringLiteral("Unser Zeichen: ") + z(10 - o) + kFuenf + QStringLiteral("Ihr Zeichen: ") +
            z(11 - o) + kNl + kNl;
    // The draft holds its kind as a digit, not as the word a record has. Other values give no
    // title.
    const QString art = z(12 - o);
    if (art == QLatin1String("0") || art == QLatin1String("2") || art == QLatin1String("3"))
        kopf = kNl + QStringLiteral("Rechnung / Lieferschein - ") + kopf;
    else if (art == QLatin1String("1"))
        kopf = kNl + QStringLiteral("Angebot - ") + kopf;
    v.kopf = kopf;

    int b = 0;
    if (alt) {
        const int r = erste == QLatin1String("short") ? 12 : 17;
        for (int j = 0; j < r; ++j) {
            const int f = 14 + 4 * j;
            v.zeilen.push_back(
                {QString::number(j + 1), QString(), QString(), z(f), z(f + 1), z(f + 2), z(f + 3)});
        }
        b = 14 + 4 * r;
        v.betraege = z(b) + kNl + z(b + 1) + kNl + kNl + z(b + 2) + kNl;
    } else {
        // The lower bound matters as well as the upper: b is computed from r, so a negative count
        // would move it back into the header lines.
        const int r = std::clamp(zeilenzahlAus(erste), 0, 9999);
        for (int j = 0; j < r; ++j) {
            const int f = 15 + 7 * j;
            const QString g = (z(f + 6) == QLatin1String("1") ? QStringLiteral("*") : QString()) + z(f + 5);
            v.zeilen.push_back({QString::number(j + 1), z(f), z(f + 1), z(f + 2), z(f + 3), z(f + 4), g});
        }
        b = 15 + 7 * r;
        v.betraege = z(b) + kNl + z(b + 1) + kNl + z(b + 2) + kNl + z(b + 3) + kNl;
    }
    v.zusatz = z(b + 4) + kNl + z(b + 5) + kNl + z(b + 6) + kNl;
    return v;
}

} // namespace belege::suche
