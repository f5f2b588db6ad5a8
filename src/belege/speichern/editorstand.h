#pragma once
// What the save-and-print run reads of the document editor and what it gives back: the
// document itself plus the editor state the run reads and changes. The editor fills one, the
// run works on it, and the editor writes it back.
#include "belege/beleg.h"
#include "belege/buchen/buchungsbeleg.h"
#include "belege/speichern/ausgangsbelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace belege {

struct Editorstand : Beleg {
    Editorstand() { Netto = true; }
    explicit Editorstand(const Beleg& b) : Beleg(b) {}

    // ---- Kind and numbers ----
    bool artenVoll = false;     // the kind box holds "Gutschrift", "Lieferschein", "Rechnung" as 2..4
    bool nummerGesperrt = true; // ABRGNR not editable
    bool nummerFokus = false;   // ABRGNR is to get the focus

    // ---- Print choice (LFRGForm) ----
    QString LFRGNr;                   // "1" delivery note and invoice, "2" invoice, "3" delivery note
    bool ohnePreise = false;          // "Lieferschein ohne Preise drucken."
    bool druckwahlSchliessen = false; // the choice dialog is to be closed (printer dialog cancelled)
    // A stored invoice printed again together with its stored delivery note (LieferscheinNr), as
    // "1" had chosen for the print another workstation's completion of the save left owed. The
    // delivery note is printed as it is, not stored again.
    bool mitLieferschein = false;
    // The printer dialog "Drucken" of the run: the editor's step names the editor as its owner,
    // whichever window is in front; without one the dialog takes the window it is opened from.
    std::function<platform::PrintChoice()> druckerdialog;

    // ---- Offer flags ----
    bool NewDatenbank = false;
    bool ABuebernahme = false;
    bool ABbearbeiten = false;

    // ---- A stored document taken up again ----
    // Its record line in its table as the editor read it (or as the last run stored it); a run
    // that replaces that record refuses when the table holds another line for it by now.
    using GelesenerSatz = belege::GelesenerSatz;
    std::optional<GelesenerSatz> gelesen;
    // Per print section, the record line its table holds for the section's number as the run
    // wrote the tables: the register of the pages' files names it (belegdruck.h).
    std::vector<GelesenerSatz> druckSaetze;

    // ---- What the posting after the run reads besides the document ----
    QString OBkill, OBAngebotsartikel;
    // The open documents this one was made from, as taken: the run refuses where one of them is
    // no longer so.
    std::vector<Ausgangsbeleg> ausgangsbelege;

    // ---- Results of the run ----
    // The posting the run recorded as due together with the stored document, for the posting
    // that follows (set once the tables are written; gone when the run posts nothing).
    std::optional<Buchungsbeleg> buchung;
    int BelegartBeimSpeichern = 0;
    bool GesamtbetragDrucken = false;
    QStringList status; // every status text in order; the last one stays shown

    void setStatus(const QString& text) { status.append(text); }
    // The record of this document for a kind, under `nummer`, with the first N rows.
    Belegdatensatz satz(Belegtyp typ, const QString& nummer) const;
};

} // namespace belege
