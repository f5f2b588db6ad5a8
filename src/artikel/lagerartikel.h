#pragma once
// One line of the stock table LagerArtikeldb.dbf: a quantity of an article in store, or one
// single piece of an article that is stocked piece by piece.
#include "artikel/artikelangaben.h"
#include "common/tabellen.h"
#include <QString>
#include <QStringView>

namespace artikel {

// Fields 16 to 30 are the run it shares with its article (Artikelangaben).
struct LagerArtikel : Artikelangaben {
    QString LagerNr;           // 1  "#" and five digits, the key
    QString ArtNr;             // 2  category and article number
    QString Bezeichnung;       // 3
    QString Lagerbestand;      // 4  quantity, German notation
    QString MindestMenge;      // 5  empty: no minimum
    QString SollMenge;         // 6
    QString LagerOrt;          // 7
    QString Lagerplatz;        // 8
    QString EANNr;             // 9
    QString SerNr;             // 10
    QString IMEINr;            // 11
    QString B1, B2, B3, B4;    // 12-15 description lines
                               // 16-30 Artikelangaben
    QString aktEK;             // 31 money
    QString VK;                // 32 money
    QString Brutto;            // 33 money
    QString MWST2_Check;       // 34 "1" or "0", as stored
    bool Einzel_Check = false; // 35 single piece
    QString Artikelstatus;     // 36 last movement

    static constexpr int kFelder = 36;

    // Fields beyond the end of the line read as empty.
    static LagerArtikel fromLine(const QString& line);
    // The record line without CR LF; the single-item flag is written as "1" or "0". Empty when a
    // value holds the separator "','"; `error` then names the field.
    QString toLine(QString* error = nullptr) const;
    // The caption of field `n`'s box in the stock windows, as a refused value's notice names it.
    static QString beschriftung(int n);

    // The flag as stored: "1", "wahr" or "true" in any case mean a single piece (older tables may
    // hold "Wahr"; the article propagation writes "1" or "0"); everything else is a quantity.
    static bool istEinzel(QStringView stored);

    // Field by field: a record read again equals the one read before when no field changed.
    bool operator==(const LagerArtikel&) const = default;
};

} // namespace artikel
