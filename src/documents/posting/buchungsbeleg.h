#pragma once
// What the posting after printing reads from the document editor and the save-and-print run.
#include "documents/belegarten.h"
#include "documents/editor/zeilenregeln.h"

#include <QString>
#include <vector>

namespace documents {

struct Buchungsbeleg {
    int art = kLieferscheinRechnung; // kind list entry now shown (the kind printed last)
    int startListIndex = 0;          // kind list entry when the save-and-print began
    QString ABRGNR;                  // number of an offer, invoice or credit note
    QString LieferscheinNr;          // a delivery note's own number, or the one an invoice names

    QString Datum, KDNr, KDName, Ansprechpartner, Straße, PLZ, Wohnort;
    QString UnsereZeichen, IhreZeichen;
    bool Brutto = false, Netto = false;
    QString Gesamt, MWST, MWST2, Betrag;
    std::vector<Zeileninhalt> Zeilen; // every row of the editor

    // Changed by the posting: emptied once their documents and stock rows are booked.
    QString OBkill;            // " RG0001/2026 LS0002/2026": documents this one was made from
    QString OBAngebotsartikel; // " '#01001','2 '#01017','1": stock rows of gathered offers
};

} // namespace documents
