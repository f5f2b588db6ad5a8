#pragma once
// The run of fields that an article and its stock positions hold alike, in the same order: the
// units, weight, size, maker, three suppliers with their order numbers and purchase prices, and
// the notes (fields 10-24 of Artikeldb.dbf, 16-30 of LagerArtikeldb.dbf).
#include "common/records.h"

#include <QString>

namespace artikel {

struct Artikelangaben {
    QString Mengeneinheit;                      // +0
    QString Verpackungseinheit;                 // +1
    QString Gewicht;                            // +2
    QString Größe;                              // +3
    QString Hersteller;                         // +4
    QString Lieferant1, Lieferant2, Lieferant3; // +5 to +7
    QString BestNr1, BestNr2, BestNr3;          // +8 to +10
    QString EK1, EK2, EK3;                      // +11 to +13 money
    QString Notizen;                            // +14 with real line breaks (stored as "*__*")

    // The run read from the line's fields `erstesFeld` on.
    void angabenLesen(const common::Felder& f, int erstesFeld);
    // The run appended to a record line.
    void angabenSchreiben(common::RecordBuilder& r) const;
    // The caption of the box of the run's field `k` (0 to 14) in the article and stock windows.
    static constexpr int kAnzahl = 15;
    static QString beschriftung(int k);

    bool operator==(const Artikelangaben&) const = default;
};

} // namespace artikel
