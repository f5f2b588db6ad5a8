#pragma once
// What the save-and-print run reads of the document editor and what it gives back: the
// editor fills one, the run works on it, and the editor writes it back.
#include "documents/editor/zeilenregeln.h"
#include "documents/saving/belegdatensatz.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace documents {

struct Editorstand {
    // ---- Kind and numbers ----
    int art = 0;            // index of the kind box's selected entry (0..4)
    QString artText;        // its text
    bool artenVoll = false; // the kind box holds "Gutschrift", "Lieferschein", "Rechnung" as 2..4
    QString ABRGNR;
    bool nummerGesperrt = true; // ABRGNR not editable
    bool nummerFokus = false;   // ABRGNR is to get the focus
    QString LieferscheinNr;     // caption of the label

    // ---- Print choice (LFRGForm) ----
    QString LFRGNr;                   // "1" delivery note and invoice, "2" invoice, "3" delivery note
    bool ohnePreise = false;          // "Lieferschein ohne Preise drucken."
    bool druckwahlSchliessen = false; // the choice dialog is to be closed (printer dialog cancelled)

    // ---- Offer flags ----
    bool NewDatenbank = false;
    bool ABuebernahme = false;
    bool ABbearbeiten = false;

    // ---- The document ----
    QString Datum, KDNr, KDName, Ansprechpartner, Straße, PLZ, Wohnort, Anrede;
    QString UnsereZeichen, IhreZeichen;
    bool Brutto = false, Netto = true;
    std::vector<Zeileninhalt> Zeilen; // every row of the editor
    QString Gesamt, MWST, MWST2, Betrag;
    QString Zahlungsweise, Text1, Text2;
    QString Label28, Label29; // VAT captions ("19%")

    // ---- Results of the run ----
    int BelegartBeimSpeichern = 0;
    bool GesamtbetragDrucken = false;
    QStringList status; // every status text in order; the last one stays shown

    void setStatus(const QString& text) { status.append(text); }
    // The record of this document for a kind, under `nummer`, with the first N rows.
    Belegdatensatz satz(Belegtyp typ, const QString& nummer) const;
};

} // namespace documents
