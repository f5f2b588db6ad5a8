#pragma once
// What the minimum-stock window reads and writes of the stock table besides its list: the search
// over the positions, the position or single-item article a row stands for, and the deletion of
// a position. Keys are compared as whole texts, exact case.
#include "artikel/lagerartikel.h"
#include "mindestbestand/unterschreitung.h"

#include <QString>
#include <optional>
#include <vector>

namespace mindestbestand {

// The four search boxes as typed (not trimmed; a box of blanks counts as filled).
struct Suchtexte {
    QString LagerNr, Kat, ArtikelNr, Bezeichnung;
};

// The positions found, in table order; nothing when no box is filled (no search ran). The first
// filled of: the stock number (contained in field 1, any case); category and article number
// (both contained in field 2, any case); one of the two (field 2 in capitals contains the
// category in capitals followed by the number as typed); the free text (contained anywhere in the
// line, any case). A table that is missing or cannot be read has no lines.
std::optional<std::vector<Bestandszeile>> lagerSuchen(const QString& ordner, const Suchtexte& s);

// The position of the stock number: the last line whose field 1 equals it; none when no line
// does or the table cannot be read.
std::optional<artikel::LagerArtikel> positionLesen(const QString& ordner, const QString& lagerNr);

// The single items of one article: how many lines carry the article number in field 2, and the
// last of them (an empty record when there is none).
struct Artikelstuecke {
    int anzahl = 0;
    artikel::LagerArtikel letzte;
};
Artikelstuecke stueckeLesen(const QString& ordner, const QString& artNr);

// Deleting a stock position: every line whose field 1 equals the key leaves the table, the rest
// is written back in order with one more empty line at the end. A table that exists but cannot
// be read is never written (fehler says why); a missing one is left missing. Read and written
// while the data folder's write lock is held.
struct Loeschergebnis {
    bool geschrieben = false;
    QString fehler;
    std::vector<Bestandszeile> liste; // every remaining position with a stock number, in table order
};
Loeschergebnis positionLoeschen(const QString& ordner, const QString& lagerNr);

} // namespace mindestbestand
