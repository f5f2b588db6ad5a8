/*
 * Finds a stored document by its number and converts its record line into the Beleg the editor
 * works on. belegAusTabelle reads the table and passes the lines to belegZumBearbeiten, which
 * picks one and has gespeicherterBeleg split it up. Beside the data, the result carries flags
 * saying which labels the editor should set, since layout and document type decide which fields a
 * record has. ablehnungstext supplies the notice for rows that are not documents.
 */
#include "belege/suche/wiederoeffnen.h"

#include "common/records.h"
#include "common/toolbase.h"

#include <algorithm>

namespace belege::suche {

QString ablehnungstext(Satzart art) {
    switch (art) {
    case Satzart::ReservierungEntwurf:
        return QStringLiteral("Entwürfe müssen direkt über das Kontroll - Center aufgerufen werden!");
    case Satzart::ReservierungTemp:
        return QStringLiteral(
            "Temp Angebote sind Angebote, welche temporär gespeichert wurden!\n"
            "Diese werden wahrscheinlich gerade bearbeitet und können nicht aufgerufen werden!");
    case Satzart::Nummernsatz:
        return QStringLiteral("Dies ist ein Programminterner Eintrag und kann nicht aufgerufen werden!");
    case Satzart::Beleg:
        break;
    }
    return {};
}

int editorZeilen(int zeilenzahl) {
    // Rounds up to whole pages of 17, with one page as the minimum: 0 and 17 give 17, while 18
    // gives (18 + 16) / 17 = 2 pages, or 34 rows.
    return zeilenzahl > 17 ? 17 * ((zeilenzahl + 16) / 17) : 17;
}

GespeicherterBeleg gespeicherterBeleg(const QString& zeile, Belegtyp typ) {
    const common::Felder f(zeile);
    GespeicherterBeleg g;
    g.zeile = zeile;
    Beleg& b = g.beleg;
    const QString feld1 = f(1);
    g.alt = feld1 == QLatin1String("short") || feld1 == QLatin1String("large");
    // The older layout has a fixed number of rows, 12 or 17; the newer one takes it from field 1,
    // capped at 9999.
    g.zeilenzahl = g.alt ? (feld1 == QLatin1String("short") ? 12 : 17) : std::min(zeilenzahlAus(feld1), 9999);
    g.editorZeilen = editorZeilen(g.zeilenzahl);
    g.belegart = f(12);
    b.artText = g.belegart;
    b.Datum = f(3);
    b.KDNr = f(4);
    b.KDName = f(5);
    b.Ansprechpartner = f(6);
    b.Straße = f(7);
    b.PLZ = f(8);
    b.Wohnort = f(9);
    b.UnsereZeichen = f(10);
    b.IhreZeichen = f(11);
    b.Brutto = common::istWahrWort(f(13));
    b.Netto = common::istWahrWort(f(14));
    const bool ls = typ == Belegtyp::Lieferschein;
    // A delivery note's own number goes to LieferscheinNr, and ABRGNR keeps just its last four
    // characters: one ending in 0123 becomes "----/0123".
    b.ABRGNR = ls ? QStringLiteral("----/") + f(2).right(4) : f(2);
    if (ls) {
        b.LieferscheinNr = f(2);
        g.lieferscheinNrSetzen = true;
    }
    b.Zeilen.resize(size_t(g.zeilenzahl));
    // p is the running field index, and the row loops leave it at the first field after the rows;
    // the reads below depend on that.
    int p = 15;
    if (g.alt) {
        for (auto& z : b.Zeilen) {
            z.S = f(p);
            z.B = f(p + 1);
            z.E = f(p + 2);
            z.G = f(p + 3);
            p += 4;
        }
        b.Gesamt = f(p);
        b.MWST = f(p + 1);
        // This layout stores no second tax amount, so a zero stands in for it.
        b.MWST2 = QStringLiteral("0,00");
        b.Betrag = f(p + 2);
        b.Zahlungsweise = common::multilineFromStored(f(p + 3));
        b.Text1 = common::multilineFromStored(f(p + 4));
        b.Text2 = common::multilineFromStored(f(p + 5));
        // A delivery note already has its number from field 2, which this field must not replace.
        if (!ls) {
            b.LieferscheinNr = f(p + 6);
            g.lieferscheinNrSetzen = true;
        }
    } else {
        for (auto& z : b.Zeilen) {
            z.LGNr = f(p);
            z.ArtNr = f(p + 1);
            z.S = f(p + 2);
            z.B = f(p + 3);
            z.E = f(p + 4);
            z.G = f(p + 5);
            // Any nonzero integer sets the flag; empty or non-numeric text converts to 0 and
            // leaves it off.
            z.mwst2 = f(p + 6).trimmed().toInt() != 0;
            p += 7;
        }
        ++p; // field 15+7N stays empty
        b.Gesamt = f(p);
        b.MWST = f(p + 1);
        b.MWST2 = f(p + 2);
        b.Betrag = f(p + 3);
        b.Zahlungsweise = common::multilineFromStored(f(p + 4));
        b.Text1 = common::multilineFromStored(f(p + 5));
        b.Text2 = common::multilineFromStored(f(p + 6));
        g.anredeSetzen = true;
        // An invoice has the delivery-note number before the salutation, which moves the
        // salutation one field on. With 2 rows p is 30, so it is field 38 in an invoice and 37
        // otherwise.
        if (typ == Belegtyp::Rechnung) {
            b.LieferscheinNr = f(p + 7);
            g.lieferscheinNrSetzen = true;
            b.Anrede = f(p + 8);
        } else {
            b.Anrede = f(p + 7);
        }
    }
    return g;
}

std::optional<GespeicherterBeleg> belegZumBearbeiten(const QStringList& zeilen, const QString& nummer,
                                                     Belegtyp typ) {
    if (nummer.isEmpty())
        return std::nullopt;
    for (const QString& zeile : zeilen) {
        if (zeile.isEmpty() || common::feldAnsicht(zeile, 2) != nummer)
            continue;
        // A number record can carry the same number; it is skipped and the search goes on to the
        // document behind it.
        if (satzart(zeile) == Satzart::Nummernsatz)
            continue;
        return gespeicherterBeleg(zeile, typ);
    }
    return std::nullopt;
}

std::optional<GespeicherterBeleg> belegAusTabelle(const QString& dbPath, Belegtyp typ,
                                                  const QString& nummer) {
    // The lines are narrowed down by number first, yet belegZumBearbeiten still compares field 2
    // and drops number records; no lines give an empty result.
    return belegZumBearbeiten(zeilenMitNummer(belegtabelleBytes(dbPath, typ), nummer), nummer, typ);
}

} // namespace belege::suche
