#pragma once
// What the preview windows show of a document: the header text, one row per position, the four
// amounts beside "Gesamt", "MWST", "MWST2" and "Betrag", and the payment terms and texts. Built
// from a stored record, from the editor's document, or from a draft file.
#include "belege/beleg.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace belege::suche {

struct Vorschau {
    QString kopf;
    // Per row: Pos, LagerNr, ArtikelNr, Stck, Beschreibung, Einzelpreis, Gesamtpreis.
    std::vector<QStringList> zeilen;
    QString betraege;      // four lines
    QString zusatz;        // three lines
    bool gefunden = false; // a record was rendered
};

// Renders one stored record of either layout; its rows are numbered on after those `v` holds,
// the three texts are replaced. `rechnung`: the record is an invoice (its delivery-note numbers
// are shown).
void satzVorschau(const QString& zeile, bool rechnung, Vorschau& v);
// Every record of the table lines whose field 2 is `nummer` and that is no number record, in
// file order: the rows of all, the texts of the last.
Vorschau vorschauFuellen(const QStringList& zeilen, const QString& nummer, bool rechnung);

// The document in the editor, as it stands; `posTexte` are the captions of its rows' position
// labels (one per row).
Vorschau editorVorschau(const Beleg& b, const QStringList& posTexte);

// A draft file's text, either layout.
Vorschau entwurfVorschau(const QString& dateiText);

} // namespace belege::suche
