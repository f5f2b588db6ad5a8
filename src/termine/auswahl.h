#pragma once
// Reading an appointment back from the selected rows of the calendar's day list, and what a
// click on a row selects.
#include <QString>
#include <optional>
#include <vector>

namespace termine {

// The texts of one row of the day list that the commands read (columns 2 to 5) and whether it
// is selected.
struct Listenzeile {
    bool gewaehlt = false;
    QString beginn;       // column 2
    QString ende;         // column 3
    QString beschreibung; // column 4
    QString auftragNr;    // column 5
};

// The rows are read from the first to the last: a selected run starts at a selected row after
// an unselected one and ends before the next unselected row or with the list. Of the last run:
// begin (first five characters of column 2 of its first row), subject and order number of its
// first row, and the end (last five characters of column 3 of its last row).
struct Auswahlschluessel {
    QString beginn;
    QString ende;
    QString betreff;
    // The order number of the last run's first row; nothing when no row is selected.
    std::optional<QString> auftragNr;
};
Auswahlschluessel schluesselAusAuswahl(const std::vector<Listenzeile>& zeilen);

// A click on row `geklickt`: the rows from the appointment's first to its last to be selected
// (none for a free row), its begin, and the buttons "Termin bearbeiten" and "Auftrag bearbeiten"
// (nothing for "Auftrag bearbeiten": it stays as it was). In slot mode the calendar works for
// the order `auftragsnummer`.
struct Klick {
    int erste = -1;
    int letzte = -1;
    QString beginn;
    bool terminBearbeiten = true;
    std::optional<bool> auftragBearbeiten;
};
Klick listenklick(const std::vector<Listenzeile>& zeilen, int geklickt, bool slotmodus,
                  const QString& auftragsnummer);

} // namespace termine
