#pragma once
// Saving the editor's document as a draft, planned before anything is written: the number the
// draft is saved under (with the overwrite questions), the reservations in the offers table, the
// draft file and its index line are settled in memory, checked, and only then written.
#include "belege/editor/entwurf.h"
#include "common/records.h"
#include "common/rueckfragen.h"

#include <QString>

namespace belege {

// What the planning reads of the editor.
struct Entwurfsvorgabe {
    int art = kLieferscheinRechnung; // kind list entry; credit notes have no drafts
    QString nummer;                  // ABRGNR as shown ("????/2026" for a new document)
    QString datum;                   // the draft's date: today
    QString kdName;                  // the name a reservation carries
    bool NewDatenbank = false;       // an offer number was typed for lack of an offers table
    // The draft the document was made from (Ausgangsentwurf): the only draft the save offers to
    // overwrite.
    std::optional<Ausgangsentwurf> entwurf;
};

enum class Entwurfslage {
    Bereit,         // every choice is made: the plan can be written
    Abgebrochen,    // the user cancelled, or a table could not be read (after its message)
    NummerFalsch,   // the number cannot name a draft
    NummerEingeben, // no number source: the user is to type the counter in front of the year
};

struct Entwurfsplan {
    Entwurfslage lage = Entwurfslage::Abgebrochen;
    QString nummer;                   // the number the editor shows now, also after a stop
    QString meldung;                  // NummerEingeben: the message that asks for the number
    bool NewDatenbank = false;        // as the editor keeps it
    bool reserviert = false;          // the plan holds the offer's reservation (ABAngebotdbwrite)
    bool angeboteGeschrieben = false; // EntwurfSchreiben wrote the offers table (its reservation)

    // Bereit only:
    QString schluessel; // "AB" or "EF" and the number
    QString datei;      // the draft file
    common::Table angebote;
    bool angeboteAendern = false; // the offers table is written with the plan
    common::Table index;          // the drafts index as read
};

// Chooses the draft's number and plans the reservations. Asks through `fragen` whether an
// existing draft of the key is to be overwritten, only where that draft is the document's own
// (`v.entwurf`, standing as then); a draft the document was not made from (another customer's, met
// because a counter was set back) is never offered: the save goes on as after "Nein", and the
// number it then takes no other draft holds. Under the lock a question not yet answered ends the
// plan as Abgebrochen (`fragen.frageOffen()`). Every other message is the caller's (by the
// result's state), except the ones about a table that cannot be read or a number that cannot be
// reserved, which go to `fragen`. Writes nothing.
Entwurfsplan EntwurfPlanen(const QString& dbPath, const Entwurfsvorgabe& v, common::Rueckfragen& fragen);

// The draft's index line put into the planned index: appended, or in place of the key's lines
// with every empty line dropped.
void entwurfEintragen(common::Table& index, const QString& key, const QString& eintrag);

// Writes a plan that is Bereit with the draft `e` (its number is the plan's): the offers table
// when the plan changed it, the draft file, the index. Nothing is written when one of the files
// cannot be written to; the message (German) comes back, empty on success.
QString EntwurfSchreiben(Entwurfsplan& plan, const Entwurf& e);

} // namespace belege
