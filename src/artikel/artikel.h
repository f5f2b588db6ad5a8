#pragma once
// One line of the article table Artikeldb.dbf: an article of the article master.
#include "artikel/artikelangaben.h"
#include "common/tabellen.h"
#include <QString>

namespace artikel {

// Fields 10 to 24 are the run it shares with its stock positions (Artikelangaben).
struct Artikel : Artikelangaben {
    QString ArtNr;               // 1  category (capitals) and five digits, the key
    QString Bezeichnung;         // 2
    QString B1, B2, B3, B4;      // 3-6 description lines for document rows
    QString CheckLagerartikel;   // 7  "1" kept in stock, "0" not, as stored
    bool Einzelartikel = false;  // 8  "Wahr"/"Falsch": stocked piece by piece
    bool Mehrfachartikel = true; // 9  "Wahr"/"Falsch": stocked as a quantity
                                 // 10-24 Artikelangaben
    QString VK;                  // 25 net sales price, money
    QString MWST2_Check;         // 26 "1" second VAT rate, "0" normal, as stored
    QString Brutto;              // 27 gross sales price, money
    QString Erfassdatum;         // 28 dd.MM.yyyy
    QString EANNr;               // 29

    static constexpr int kFelder = 29;

    // Fields beyond the end of the line read as empty.
    static Artikel fromLine(const QString& line);
    // The record line without CR LF; fields 8 and 9 are written as "Wahr" or "Falsch". Empty when
    // a value holds the separator "','"; `error` then names the field.
    QString toLine(QString* error = nullptr) const;

    // "Wahr", "True" (any case) or a number other than 0.
    static bool istWahr(const QString& stored);

    // Field by field: a record read again equals the one read before when no field changed.
    bool operator==(const Artikel&) const = default;
};

} // namespace artikel
