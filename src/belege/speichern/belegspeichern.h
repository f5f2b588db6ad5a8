#pragma once
// The four stores of the save-and-print run. Each numbers the document or finds its stored
// line, asks what it has to ask and changes the editor state; the new table text is only
// planned here and written by the run once every check has passed.
#include "belege/speichern/editorstand.h"
#include "common/records.h"
#include "common/rueckfragen.h"

#include <vector>

namespace belege {

struct Tabellenschreibung {
    common::Table tabelle; // with its new text
    QString status;        // shown once the table is written; may be empty
};

struct Speicherplan {
    std::vector<Tabellenschreibung> schreibungen; // in the order the stores ran
};

enum class Stufe {
    Weiter,         // go on with the next stage
    Ende,           // the run ends; the editor stays as it was
    NummerEingeben, // the run ends; the user is to type a first number into ABRGNR
};

// Their questions and notices go through `fragen`: under the lock a question not yet answered
// ends the store (Ende) to be asked with the lock let go. A store leaves in `z.gelesen` the record
// line it stored, as the table holds it.
Stufe LieferscheinSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen);
Stufe RechnungSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen);
Stufe AngebotSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen);
Stufe GutschriftSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen);

// What is known to stop the run before anyone chooses a printer (startArt: the kind list's entry
// the run starts from): a kind the run is to number anew whose table's counter stands at 9999,
// or a value the record writer refuses (naming the box). The notice, or nothing. Reads the
// tables without the lock; the stores check again under it.
std::optional<QString> vorabPruefen(const Editorstand& e, int startArt);

// Reads a document table of the data folder. A table that exists but cannot be read is
// reported with a notice, and false comes back.
bool belegtabelleLesen(common::Rueckfragen& fragen, Belegtyp typ, common::Table& tabelle);

// Replaces every line whose field 2 is `nummer` by `zeile`, where it stands; a number line
// (`Nummernsatz`) is never replaced. Every line is written back with its line end, so the text
// gains one empty line at its end. Returns the number of lines replaced.
int belegErsetzen(common::Table& tabelle, const QString& nummer, const QString& zeile);

} // namespace belege
