/*
 * Converts an article between its record line in the article table and the Artikel struct.
 * fromLine and toLine go through the 29 fields in the same order and leave fields 10 to 24 to
 * angabenLesen and angabenSchreiben of the base struct. A field moved in one of them has to move
 * in the other, or values land in the wrong column.
 */
#include "artikel/artikel.h"

#include "common/records.h"
#include "common/toolbase.h"

namespace artikel {

// Blanks around the word are ignored. "-1" and "1" give true; "0", "Falsch", an empty field and
// text such as "1,5", which toInt refuses, give false.
bool Artikel::istWahr(const QString& stored) {
    const QString t = stored.trimmed();
    if (t.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool zahl = false;
    const int n = t.toInt(&zahl);
    return zahl && n != 0;
}

Artikel Artikel::fromLine(const QString& line) {
    const common::Felder f(line);
    Artikel a;
    a.ArtNr = f(1);
    a.Bezeichnung = f(2);
    a.B1 = f(3);
    a.B2 = f(4);
    a.B3 = f(5);
    a.B4 = f(6);
    a.CheckLagerartikel = f(7);
    a.Einzelartikel = istWahr(f(8));
    a.Mehrfachartikel = istWahr(f(9));
    // Takes 15 fields from field 10 on, so the next one read here is 25.
    a.angabenLesen(f, 10);
    a.VK = f(25);
    a.MWST2_Check = f(26);
    a.Brutto = f(27);
    a.Erfassdatum = f(28);
    a.EANNr = f(29);
    return a;
}

QString Artikel::toLine(QString* error) const {
    const auto wahr = [](bool b) { return b ? QStringLiteral("Wahr") : QStringLiteral("Falsch"); };
    common::RecordBuilder r;
    // The captions of the article editor's boxes, as a refused value's notice names them.
    r.add(ArtNr, QStringLiteral("Artikelnummer"))
        .add(Bezeichnung, QStringLiteral("Bezeichnung"))
        .add(B1, QStringLiteral("Beschreibung, Zeile 1"))
        .add(B2, QStringLiteral("Beschreibung, Zeile 2"))
        .add(B3, QStringLiteral("Beschreibung, Zeile 3"))
        .add(B4, QStringLiteral("Beschreibung, Zeile 4"))
        .add(CheckLagerartikel, QStringLiteral("Lagerartikel"))
        .add(wahr(Einzelartikel), QStringLiteral("Einzelartikel"))
        .add(wahr(Mehrfachartikel), QStringLiteral("Mehrfachartikel"));
    // Nine fields stand before this run and five follow it: 9 + 15 + 5 = 29. The call has to stay
    // between the two chains, since the builder numbers nothing and position alone tells the
    // fields apart.
    angabenSchreiben(r);
    r.add(VK, QStringLiteral("Verkaufspreis € (Netto)"))
        .add(MWST2_Check, QStringLiteral("MWST2"))
        .add(Brutto, QStringLiteral("Bruttopreis"))
        .add(Erfassdatum, QStringLiteral("Erfassdatum"))
        .add(EANNr, QStringLiteral("EAN-Nr."));
    // Written on success too, so a text left in `error` by an earlier call does not survive.
    if (error)
        *error = r.error();
    return r.line();
}

} // namespace artikel
