#pragma once
// What the posting after printing works on: the document (its kind the one printed last) plus
// what only the posting reads and changes.
#include "belege/beleg.h"

#include <QString>
#include <memory>

namespace belege {

struct Vormerkung; // faelligebuchung.h

struct Buchungsbeleg : Beleg {
    Buchungsbeleg() = default;
    Buchungsbeleg(const Beleg& b, int startListIndex) : Beleg(b), startListIndex(startListIndex) {}

    int startListIndex = kLieferscheinRechnung; // kind list entry when the save-and-print began

    // Changed by the posting: emptied once their documents and stock rows are booked.
    QString OBkill;            // " RG0001/2026 LS0002/2026": documents this one was made from
    QString OBAngebotsartikel; // " '#01001','2 '#01017','1": stock rows of gathered offers

    // The posting's due line in the data folder, written by the run that stored the document
    // (faelligebuchung.h); none for a posting recorded nowhere.
    std::shared_ptr<Vormerkung> vormerkung;
};

} // namespace belege
