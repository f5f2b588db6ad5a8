#pragma once
// Reopening a stored document in the editor: which result rows stand for no document, and the
// record that the editor takes up, read from either layout.
#include "belege/beleg.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/belegsuche.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace belege::suche {

// The notice that refuses a row that stands for no document; empty for a document.
QString ablehnungstext(Satzart art);

// The rows the editor builds for a document of `zeilenzahl` rows: 17 for each page begun.
int editorZeilen(int zeilenzahl);

// A stored record as the editor takes it up.
struct GespeicherterBeleg {
    Beleg beleg;                       // header, rows, totals and texts; ABRGNR as the editor shows it
    QString belegart;                  // field 12, the text of the editor's kind list
    bool alt = false;                  // older layout: no stock and article numbers, no second-rate flags
    int zeilenzahl = 0;                // rows the record holds
    int editorZeilen = 17;             // rows the editor builds for it
    bool lieferscheinNrSetzen = false; // the label takes beleg.LieferscheinNr
    bool anredeSetzen = false;         // the salutation takes beleg.Anrede
    QString zeile;                     // the record line as read, for the save to compare
};

// The record of field 2 == `nummer` that is no number record; the first (newest) one in the
// table. Nothing when there is none.
std::optional<GespeicherterBeleg> belegZumBearbeiten(const QStringList& zeilen, const QString& nummer,
                                                     Belegtyp typ);
// The same read from the data folder: the document of `nummer` as the table of `typ` holds it now
// (what a reprint prints and stores). Nothing when the table holds none or cannot be read.
std::optional<GespeicherterBeleg> belegAusTabelle(const QString& dbPath, Belegtyp typ, const QString& nummer);
// One record line read for the editor.
GespeicherterBeleg gespeicherterBeleg(const QString& zeile, Belegtyp typ);

} // namespace belege::suche
