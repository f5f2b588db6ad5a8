#pragma once
// Open documents turned into a new, unnumbered invoice for the document editor: one offer or
// delivery note as it stands, or several documents of one customer (or one credit note) gathered
// into a collective invoice. Only records of the current layout with a row count in field 1 are
// taken; older records and number lines that carry the same number are passed over.
#include "belege/beleg.h"
#include "belege/speichern/ausgangsbelege.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace offeneposten {

// What the editor takes over (ABRGForm::OffeneBelegeUebernehmen).
struct Umwandlung {
    belege::Beleg beleg;          // header, rows, texts; stored totals of a single conversion
    bool sammelrechnung = false;  // kind box on "Rechnung", no net/gross or totals, recalculated
    bool ausLieferschein = false; // kind box on "Rechnung" and the delivery note in LieferscheinNr
    bool gefunden = false;        // a source record was found
    int zeilenProSeite = 17;      // rows the editor is built with
    QString OBkill;               // " AB0150/2007 ...": sources that leave the open documents
    QString OBAngebotsartikel;    // " '#01005','2 ...": stock rows of gathered offers
    // Every source as it stood when taken, for the save to look at again under the lock.
    std::vector<belege::Ausgangsbeleg> ausgangsbelege;
};

// Settings the conversion takes.
struct Rechnungsvorgaben {
    QDate heute;
    QString mwstSatz, mwstSatz2;
    QString zahlungsweise, text1, text2;
};

// Rows of pages of 17 for `zeilen` rows: 17, 34, 51, ...
int zeilenFuerSeiten(int zeilen);

// One offer ("AB...") or delivery note ("LS...") into an invoice: the source's address, rows
// and stored totals, today's date, "????/" and the year, the invoice texts. An offer leaves its
// key in OBkill; a delivery note its number in LieferscheinNr. Of several records with the
// number, the last in the table is taken.
Umwandlung belegUmwandeln(const QString& dbPath, const QString& kennung, const Rechnungsvorgaben& v);

// The ticked documents, in list order, into one invoice: a text row naming each source, its rows
// (prices of a gross document made net, a credit note's negated), an empty row; the header of the
// last source; every key in OBkill; the stock rows of offers in OBAngebotsartikel.
Umwandlung sammelrechnung(const QString& dbPath, const QStringList& kennungen, const Rechnungsvorgaben& v);

// The key of the first source that has no line in the open documents (`obZeilen`: the table's lines
// as read when taken), which is then not to be taken; none where each has one.
std::optional<QString> nichtMehrOffen(const Umwandlung& u, const QStringList& obZeilen);

} // namespace offeneposten
