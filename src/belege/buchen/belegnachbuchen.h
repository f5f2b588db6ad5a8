#pragma once
// The posting that ends every completed save-and-print: stock issue, draft clean-up, the editor
// closed for changes, open and done documents, the control centre's counters, and the print
// choice cleared.
#include "belege/buchen/buchungsbeleg.h"
#include "belege/editor/entwurf.h"

#include <QString>
#include <functional>

namespace belege {

// What the posting does outside the tables; an empty step is left out.
struct Nachbuchungsschritte {
    // Deletes the draft under the key only while it stands as it did when the person was asked.
    std::function<void(const QString& schluessel, const GespeicherterEntwurf& gefragt)> entwurfLoeschen;
    std::function<void()> editorSchliessen;
    std::function<void()> mindestbestandZaehlen;
    std::function<void()> druckwahlLeeren;
};

// First, under the lock, the document must still be stored as its save stored it
// (nichtWieGespeichert): where it is not, nothing is booked, no draft question asked and the
// editor stays open, and the message names the document and the reason.
// Then the seven steps in order on the tables of `dbPath`:
// 1. the rows' stock issue, for a new document printed as delivery note and invoice
//    (art 3 or 4 with startListIndex 0);
// 2. the gathered offer rows' stock issue for an invoice, then OBAngebotsartikel is emptied;
// 3. the draft clean-up question; 4. the editor closed for changes; 5. open and done documents;
// 6. the counters; 7. the print choice cleared.
// Steps 1, 2 and 5 are planned in memory under the data folder's lock and their tables written
// together in one run (common::Tabellenlauf): after a failure or a cut, either every table of the
// posting is new or every one is old. The questions of steps 3 and 5 are asked with the lock let
// go (common::Rueckfragen), and the tables are read and planned again after each answer; the
// draft is deleted and the editor closed after the lock is let go. A stock issue that cannot be
// planned stops the posting before step 3, a failed write after step 5; both with a message that
// names what was not booked, and the result is then false (OBkill and OBAngebotsartikel keep
// their content).
// A posting recorded as due (beleg.vormerkung) removes its due line in the same run; one whose
// line is gone books nothing (another installation booked it, or the tables were restored) and
// says so. One not booked here (the lock refused, the wait ended by the person, a failure) stays
// due and its sign of life is let go: the next taking of the lock books it, and the message says
// so.
bool BelegNachbuchen(const QString& dbPath, Buchungsbeleg& beleg, const Nachbuchungsschritte& schritte);

// For common::Schreibsperre's outermost taking of the lock: books, as BelegNachbuchen would, every
// due posting whose program is gone, each in one run with the removal of its due line, without
// questions (the draft kept, an open amount left as it is, an offer not taken up). One that
// cannot be booked stays due.
void faelligeBuchungenNachholen(const QString& dbPath);

} // namespace belege
