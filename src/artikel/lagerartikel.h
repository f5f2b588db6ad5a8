#pragma once
// One line of the stock table LagerArtikeldb.dbf: a quantity of an article in store, or one
// single piece of an article that is stocked piece by piece.
#include "common/tabellen.h"
#include <QString>
#include <QStringView>

namespace artikel {

struct LagerArtikel {
    QString LagerNr;                            // 1  "#" and five digits, the key
    QString ArtNr;                              // 2  category and article number
    QString Bezeichnung;                        // 3
    QString Lagerbestand;                       // 4  quantity, German notation
    QString MindestMenge;                       // 5  empty: no minimum
    QString SollMenge;                          // 6
    QString LagerOrt;                           // 7
    QString Lagerplatz;                         // 8
    QString EANNr;                              // 9
    QString SerNr;                              // 10
    QString IMEINr;                             // 11
    QString B1, B2, B3, B4;                     // 12-15 description lines
    QString Mengeneinheit;                      // 16
    QString Verpackungseinheit;                 // 17
    QString Gewicht;                            // 18
    QString Größe;                              // 19
    QString Hersteller;                         // 20
    QString Lieferant1, Lieferant2, Lieferant3; // 21-23
    QString BestNr1, BestNr2, BestNr3;          // 24-26
    QString EK1, EK2, EK3;                      // 27-29 money
    QString Notizen;                            // 30 with real line breaks (stored as "*__*")
    QString aktEK;                              // 31 money
    QString VK;                                 // 32 money
    QString Brutto;                             // 33 money
    QString MWST2_Check;                        // 34 "1" or "0", as stored
    bool Einzel_Check = false;                  // 35 single piece
    QString Artikelstatus;                      // 36 last movement

    static constexpr int kFelder = 36;

    // Fields beyond the end of the line read as empty.
    static LagerArtikel fromLine(const QString& line);
    // The record line without CR LF; the single-item flag is written as "1" or "0". Empty when a
    // value holds the separator "','"; `error` then names the field.
    QString toLine(QString* error = nullptr) const;

    // The flag as stored: "1", "wahr" or "true" in any case mean a single piece (older tables may
    // hold "Wahr"; the article propagation writes "1" or "0"); everything else is a quantity.
    static bool istEinzel(QStringView stored);
};

} // namespace artikel
