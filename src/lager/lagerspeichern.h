#pragma once
// The save of the stock item editor: the editor's content as a stock record, appended as a new
// position or put in place of the position it was filled from, and the minimum and target
// quantity carried to every position of a single-item article. Planned in memory on one reading
// of the stock table and written once, both while the data folder's write lock is held.
#include "artikel/lagerartikel.h"
#include "common/records.h"
#include "common/zahlfelder.h"

#include <QDate>
#include <QString>
#include <optional>

namespace lager {

// The next stock number: "#" and five digits, the highest number in field 1 of the table plus
// one, wherever its line stands (a number is the last five characters of field 1 when they are
// digits), so a number is never given twice; #01001 for a table without numbers. Every save that
// writes a new position takes its number here. None when #99999 is taken or the last non-empty
// line holds a number that does not end in five digits (an empty one is no number); `meldung`
// then says why. Field 1 is read on the table's bytes, without decoding the table.
std::optional<QString> naechsteLagerNr(const common::Table& t, QString* meldung = nullptr);

// A purchase price as the save stores it: a number rounded half to even to two places and
// padded (12,5 gives 12,50); an empty text or one that is no number stays as it is.
QString betragOderText(const QString& text);

// How the editor's filling asks the save to store the position: as a goods receipt (appended, or
// put in place of its stored position, stamped "Wareneingang am") or as an edit of a stored
// position (put in its place, stamped "Letzte Änderung am").
struct Lagermodus {
    bool wareneingang = false;
    bool bearbeiten = false;
};

struct Speicherauftrag {
    artikel::LagerArtikel satz; // the editor's content; LagerNr as shown, Artikelstatus unused
    bool einzelartikel = false; // a single-item receipt: always a new position
    bool mengenChange = false;  // carry minimum and target quantity to the article's positions
    Lagermodus modus;           // the mode of the filling the editor shows
    QDate heute;
    // The stored position as the editor read it, for a save that puts the position in its place:
    // the table must still hold exactly that record (the last line of its number), else nothing
    // is written (another workstation changed it). None for a new position.
    std::optional<artikel::LagerArtikel> gelesen;
};

struct Speicherergebnis {
    bool geschrieben = false; // the table was written
    QString fehler;           // a message to show: nothing was written
    // The field whose box holds no number where the save needs one ("Lagerbestand", "VK", ...,
    // named like the record's member), when that was the reason; empty otherwise.
    QString fehlerfeld;
    QString lagerNr; // the stock number the editor shows afterwards
    QString aktEK;   // the purchase price as stored
    // Status texts in the order they appear; the last one stays in the status bar.
    QStringList status;
    bool einzelartikel = false; // the flags after the save
    bool mengenChange = false;
    // After a write: the position as its stored line now reads (none when the save wrote no
    // position of its own, only the quantities of others).
    std::optional<artikel::LagerArtikel> gespeichert;
};

// Refused before the table is read where a box it stores as a number holds none: the quantity
// (empty only for a single item), minimum and target quantity, purchase, net and gross price.
Speicherergebnis lagerartikelSpeichern(const QString& dbPath, const Speicherauftrag& auftrag);

// The check of those numbers alone (the same one lagerartikelSpeichern makes).
common::Zahlbefund lagerzahlenPruefen(const artikel::LagerArtikel& satz);

// The minimum and target quantity of an article carried into one of its stock lines: fields 5
// and 6 set, 34 and 35 in their canonical form, 36 "Letzte Änderung am " and the date; every
// other field as stored. Empty when a value would break the line (`fehler` names the field).
QString mengenUebertragen(QStringView zeile, const QString& mindest, const QString& soll,
                          const QString& status, QString* fehler = nullptr);

} // namespace lager
