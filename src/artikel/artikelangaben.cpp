#include "artikel/artikelangaben.h"

namespace artikel {

void Artikelangaben::angabenLesen(const common::Felder& f, int erstesFeld) {
    int n = erstesFeld;
    for (QString* feld : {&Mengeneinheit, &Verpackungseinheit, &Gewicht, &Größe, &Hersteller, &Lieferant1,
                          &Lieferant2, &Lieferant3, &BestNr1, &BestNr2, &BestNr3, &EK1, &EK2, &EK3})
        *feld = f(n++);
    Notizen = common::multilineFromStored(f(n));
}

void Artikelangaben::angabenSchreiben(common::RecordBuilder& r) const {
    r.add(Mengeneinheit, QStringLiteral("Mengeneinheit"))
        .add(Verpackungseinheit, QStringLiteral("Verpackungseinheit"))
        .add(Gewicht, QStringLiteral("Gewicht"))
        .add(Größe, QStringLiteral("Größe"))
        .add(Hersteller, QStringLiteral("Hersteller"))
        .add(Lieferant1, QStringLiteral("Lieferant1"))
        .add(Lieferant2, QStringLiteral("Lieferant2"))
        .add(Lieferant3, QStringLiteral("Lieferant3"))
        .add(BestNr1, QStringLiteral("BestNr1"))
        .add(BestNr2, QStringLiteral("BestNr2"))
        .add(BestNr3, QStringLiteral("BestNr3"))
        .add(EK1, QStringLiteral("EK1"))
        .add(EK2, QStringLiteral("EK2"))
        .add(EK3, QStringLiteral("EK3"))
        .addMultiline(Notizen, QStringLiteral("Notizen"));
}

} // namespace artikel
