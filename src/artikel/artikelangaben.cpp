/*
 * Reads and writes the block of 15 fields that article lines and stock lines share. Reading starts
 * at a field number given by the caller, writing appends at the builder's current place, and both
 * follow one member order, which the caption table repeats. A new or moved field therefore has to
 * change in all three places.
 */
#include "artikel/artikelangaben.h"

namespace artikel {

void Artikelangaben::angabenLesen(const common::Felder& f, int erstesFeld) {
    // With erstesFeld 10, Mengeneinheit comes from field 10, EK1 from field 21, and the loop
    // leaves n at 24 for the notes.
    int n = erstesFeld;
    for (QString* feld : {&Mengeneinheit, &Verpackungseinheit, &Gewicht, &Größe, &Hersteller, &Lieferant1,
                          &Lieferant2, &Lieferant3, &BestNr1, &BestNr2, &BestNr3, &EK1, &EK2, &EK3})
        *feld = f(n++);
    Notizen = common::multilineFromStored(f(n));
}

QString Artikelangaben::beschriftung(int k) {
    // The captions of the article and stock windows' boxes; the three supplier rows share the
    // captions of their columns, so the row's supplier names each.
    static const char* const kTexte[kAnzahl] = {"Mengeneinheit",
                                                "Verpackungseinheit",
                                                "Gewicht",
                                                "Größe",
                                                "Hersteller",
                                                "Lieferant1",
                                                "Lieferant2",
                                                "Lieferant3",
                                                "Bestell-Nr. bei Lieferant1",
                                                "Bestell-Nr. bei Lieferant2",
                                                "Bestell-Nr. bei Lieferant3",
                                                "EK (€) bei Lieferant1",
                                                "EK (€) bei Lieferant2",
                                                "EK (€) bei Lieferant3",
                                                "Notizen"};
    // An index outside 0 to 14 gives an empty text instead of reading past the table. fromUtf8 is
    // needed for the "ö" and "€" in the captions.
    return k >= 0 && k < kAnzahl ? QString::fromUtf8(kTexte[k]) : QString();
}

void Artikelangaben::angabenSchreiben(common::RecordBuilder& r) const {
    int k = 0;
    for (const QString* feld :
         {&Mengeneinheit, &Verpackungseinheit, &Gewicht, &Größe, &Hersteller, &Lieferant1, &Lieferant2,
          &Lieferant3, &BestNr1, &BestNr2, &BestNr3, &EK1, &EK2, &EK3})
        r.add(*feld, beschriftung(k++));
    // k has reached 14 here, the caption "Notizen". The notes need addMultiline because they hold
    // real line breaks, while a record takes up one line.
    r.addMultiline(Notizen, beschriftung(k));
}

} // namespace artikel
