#pragma once
// What the posting after printing works on: the document (its kind the one printed last) plus
// what only the posting reads and changes.
#include "belege/beleg.h"
#include "belege/editor/entwurf.h"
#include "belege/speichern/belegdatensatz.h"

#include <QString>
#include <memory>
#include <optional>

namespace belege {

struct Vormerkung; // faelligebuchung.h
struct Editorstand;

struct Buchungsbeleg : Beleg {
    Buchungsbeleg() = default;
    Buchungsbeleg(const Beleg& b, int startListIndex) : Beleg(b), startListIndex(startListIndex) {}
    // The document as a completed save-and-print run left it, with the record line it stored and
    // what it was made from: what the run records as due.
    explicit Buchungsbeleg(const Editorstand& e); // wiegespeichert.cpp

    int startListIndex = kLieferscheinRechnung; // kind list entry when the save-and-print began
    // The record line the save stored for this document, as its table held it then: the posting
    // books only while the table still holds that line (none: no save to compare with).
    std::optional<GelesenerSatz> gespeichert;

    // Changed by the posting: emptied once their documents and stock rows are booked.
    QString OBkill;            // " RG0001/2026 LS0002/2026": documents this one was made from
    QString OBAngebotsartikel; // " '#01001','2 '#01017','1": stock rows of gathered offers

    // The draft the editor made this document from (none: no draft). The posting's draft question
    // is about this draft only, while it stands as then; a posting booked elsewhere has none.
    std::optional<Ausgangsentwurf> entwurf;

    // The posting's due line in the data folder, written by the run that stored the document
    // (faelligebuchung.h); none for a posting recorded nowhere.
    std::shared_ptr<Vormerkung> vormerkung;
};

} // namespace belege
