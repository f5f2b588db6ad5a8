#pragma once
// Stock issue of a printed document: the goods of its rows, and the stock rows gathered from
// offers into a collective invoice, leave LagerArtikeldb.dbf. A single item leaves the table; a
// quantity item is lowered and gets "Warenausgang am <Datum> - Menge: <Menge>" as its status.
#include "belege/beleg.h"
#include "common/records.h"

#include <QString>
#include <utility>
#include <vector>

namespace belege {

// A new table text, or why none could be built (then nothing may be written).
struct Lagertext {
    QString text;
    QString fehler;
    bool ok() const { return fehler.isEmpty(); }
};

// The items of OBAngebotsartikel as (stock number, quantity), in list order.
std::vector<std::pair<QString, QString>> angebotsartikel(const QString& obAngebotsartikel);

// The rows in order, each against the table as the rows before it left it. A row's stock
// number matches field 1 as a whole, without regard to case. Each row with a stock number
// rewrites the text once, every piece followed by CR LF, so the table gains one empty line per
// such row. Fails on the first matched quantity item whose stock or row quantity is no number.
Lagertext zeilenAbgang(const QString& tabelle, const std::vector<Zeileninhalt>& zeilen, const QString& datum);

// The gathered items in order; field 1 must equal the stock number exactly. The empty lines of
// the table are dropped and every kept line is followed by CR LF.
Lagertext angebotsartikelAbgang(const QString& tabelle, const QString& obAngebotsartikel,
                                const QString& datum);

// Why a stock issue cannot be planned: the message, and the stock number it failed on. `imBestand`:
// the stock the table holds for it is no number (corrected in the stock table); else the quantity
// issued is none (the document's own, which no change of the stock table mends).
struct Abgangsfehler {
    QString text;
    QString lagerNr;
    bool imBestand = false;
    bool ok() const { return text.isEmpty(); }
};

// The same passes on a stock table read into memory; nothing is written. On a failure the table
// is to be dropped.
Abgangsfehler zeilenAbbuchenIn(common::Table& lager, const std::vector<Zeileninhalt>& zeilen,
                               const QString& datum);
Abgangsfehler angebotsartikelAbbuchenIn(common::Table& lager, const QString& obAngebotsartikel,
                                        const QString& datum);

// The same passes on the stock table in the data folder `dbPath`. The new text is built whole
// and written atomically; on any failure the table keeps its content and the message says why.
// A missing table has nothing to issue and is not created.
struct Lagerbuchung {
    bool ok = true;
    QString fehler;
};
Lagerbuchung ZeilenAbbuchen(const QString& dbPath, const std::vector<Zeileninhalt>& zeilen,
                            const QString& datum);
Lagerbuchung AngebotsartikelAbbuchen(const QString& dbPath, const QString& obAngebotsartikel,
                                     const QString& datum);

} // namespace belege
