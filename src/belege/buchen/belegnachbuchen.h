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

// The posting of a due line (beleg.vormerkung) and the catch-up of one left by a program that is
// gone take one road: one locked pass that finds the due line still there (else nothing is
// booked: booked elsewhere, or the tables restored), the print not stopped, and the document
// still stored as its save stored it (nichtWieGespeichert: else nothing is booked, the due line
// dropped and the message names the document, why, and that the paper's number is void). Then
// the seven steps in order on the tables of `dbPath`:
// 1. the rows' stock issue, for a new document printed as delivery note and invoice
//    (art 3 or 4 with startListIndex 0);
// 2. the gathered offer rows' stock issue for an invoice, then OBAngebotsartikel is emptied;
// 3. the draft clean-up question; 4. the editor closed for changes; 5. open and done documents;
// 6. the counters; 7. the print choice cleared.
// Steps 1, 2 and 5 and the removal of the due line are planned in memory under the data folder's
// lock and their tables written together in one run (common::Tabellenlauf): after a failure or a
// cut, either every table of the posting is new or every one is old; the due line's sign of life
// goes in the same locked step. The questions of steps 3 and 5 are asked with the lock let go
// (common::Rueckfragen), and the tables are read and planned again after each answer; the draft
// is deleted and the editor closed after the lock is let go. A table that cannot be read, or a
// stock issue that cannot be planned, writes nothing: the posting stays due whole, the editor
// stays open, and the message names what was not booked, why, what to correct, and that it stays
// due; the result is then false (OBkill and OBAngebotsartikel keep their content). One that
// failed on a stock line is not tried again by this program before the stock table changes.
// One not booked for the lock's refusal (the wait ended by the person) stays due likewise.
bool BelegNachbuchen(const QString& dbPath, Buchungsbeleg& b, const Nachbuchungsschritte& schritte);

// The catch-up (common::Schreibsperre's Nachholschritt, run where a write begins and at the
// start): books, as BelegNachbuchen would, every due posting whose program is gone, each in one
// run with the removal of its due line, without questions (the draft kept, an open amount left
// as it is, an offer not taken up). One that cannot be booked stays due; one that failed on a
// stock line is tried again only once the stock table changed. Gives back the notices for the
// person: what was booked without asking, what was dropped and why, what waits and what to
// correct (each once per program run while it does not change). Also removes the sign of life or
// stop mark of a posting no longer due.
QStringList faelligeBuchungenNachholen(const QString& dbPath);

// A document as the posting's notices name it: kind and number ("RG0101/2026", "LS0007/2026").
QString belegkennung(const Buchungsbeleg& b);

} // namespace belege
