/*
 * Turns a line of the stock table into a LagerArtikel and back, purely by field position. fromLine
 * and toLine follow the same numbering, with the run from 16 to 30 left to the shared base type,
 * and beschriftung uses that numbering to name a value that toLine refuses. A field moved in one
 * of them has to move in the others, or stored values land in the wrong members.
 */
#include "artikel/lagerartikel.h"

#include "common/records.h"
#include "common/toolbase.h"

namespace artikel {

// Only the outcome is kept in Einzel_Check, so a line read with "Wahr" is written back by toLine
// as "1", and one with an empty or unknown value as "0".
bool LagerArtikel::istEinzel(QStringView stored) {
    return stored == QLatin1String("1") || stored.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0 ||
           stored.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

LagerArtikel LagerArtikel::fromLine(const QString& line) {
    const common::Felder f(line);
    LagerArtikel a;
    a.LagerNr = f(1);
    a.ArtNr = f(2);
    a.Bezeichnung = f(3);
    a.Lagerbestand = f(4);
    a.MindestMenge = f(5);
    a.SollMenge = f(6);
    a.LagerOrt = f(7);
    a.Lagerplatz = f(8);
    a.EANNr = f(9);
    a.SerNr = f(10);
    a.IMEINr = f(11);
    a.B1 = f(12);
    a.B2 = f(13);
    a.B3 = f(14);
    a.B4 = f(15);
    // The base type reads on from position 16; the next field read here is 31, so its run has to
    // stay 15 fields long.
    a.angabenLesen(f, 16);
    a.aktEK = f(31);
    a.VK = f(32);
    a.Brutto = f(33);
    a.MWST2_Check = f(34);
    a.Einzel_Check = istEinzel(f(35));
    a.Artikelstatus = f(36);
    return a;
}

// Field numbers start at 1, the arrays at 0: 15 gives kEigene[14], 16 the base type's caption 0
// and 31 kPreise[0]. A number outside 1 to 36 touches no array and gives a text such as "Feld 37".
QString LagerArtikel::beschriftung(int n) {
    static const char* const kEigene[15] = {"Lagernummer",
                                            "ArtikelNr.",
                                            "Bezeichnung",
                                            "Lagerbestand",
                                            "Mindestmenge",
                                            "Sollmenge",
                                            "Lagerort",
                                            "Lagerplatz",
                                            "EAN-Nr.",
                                            "Ser.Nr.",
                                            "IMEI Nr.",
                                            "Beschreibung, Zeile 1",
                                            "Beschreibung, Zeile 2",
                                            "Beschreibung, Zeile 3",
                                            "Beschreibung, Zeile 4"};
    static const char* const kPreise[6] = {"aktueller Einkaufspreis (Netto)",
                                           "Verkaufspreis € (Netto)",
                                           "Bruttopreis",
                                           "MWST2",
                                           "Einzelartikel",
                                           "Status"};
    if (n >= 1 && n <= 15)
        return QString::fromUtf8(kEigene[n - 1]);
    if (n >= 16 && n <= 30)
        return Artikelangaben::beschriftung(n - 16);
    if (n >= 31 && n <= kFelder)
        return QString::fromUtf8(kPreise[n - 31]);
    return QStringLiteral("Feld %1").arg(n);
}

QString LagerArtikel::toLine(QString* error) const {
    common::RecordBuilder r;
    int n = 1;
    // The order of this list is the field order on the line: n counts from 1 to 15 along with it,
    // which keeps each value paired with its caption.
    for (const QString* feld : {&LagerNr, &ArtNr, &Bezeichnung, &Lagerbestand, &MindestMenge, &SollMenge,
                                &LagerOrt, &Lagerplatz, &EANNr, &SerNr, &IMEINr, &B1, &B2, &B3, &B4})
        r.add(*feld, beschriftung(n++));
    // Has to stand between the two groups, since the builder is filled in line order and the
    // prices must come out from 31 on.
    angabenSchreiben(r);
    r.add(aktEK, beschriftung(31))
        .add(VK, beschriftung(32))
        .add(Brutto, beschriftung(33))
        .add(MWST2_Check, beschriftung(34))
        .add(Einzel_Check ? QStringLiteral("1") : QStringLiteral("0"), beschriftung(35))
        .add(Artikelstatus, beschriftung(36));
    if (error)
        *error = r.error();
    return r.line();
}

} // namespace artikel
