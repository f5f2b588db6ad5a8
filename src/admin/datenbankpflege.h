#pragma once
// The administration's work on the document tables and the other tables: the next numbers and
// the number change of invoices, offers and delivery notes, and the reorganisation that drops
// every line without a first field.
#include "belege/speichern/belegdatensatz.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace admin {

// One row of the number changes, top to bottom: delivery notes, invoices, offers.
struct Nummernzeile {
    belege::Belegtyp typ;
    QString tabelle;
    QString nummername;    // "Rechnungsnummer"
    QString formatMeldung; // first line of the notice for a refused number
    QString frageTitel, frage;
    QString fertig; // after the table was changed
    // Prefix of the drafts whose keys carry numbers of this counter ("EF": an invoice draft is
    // numbered from the invoice table; "AB": offer drafts); empty: no draft takes its numbers
    // (a delivery note's own number never names a draft).
    QString entwurfPraefix;
};
const std::array<Nummernzeile, 3>& nummernzeilen();

// The next number of the kind as the window shows it: the counter of the first line's field 2
// plus one, "/" and that field's year. The text for a table without a number, or one whose
// first line holds no usable counter, says so.
QString naechsteNummerAnzeige(const QString& datenordner, const Nummernzeile& zeile);
inline const QString kKeineNummer = QStringLiteral("----/----");

// A typed next number in the form every kind's numbers take: four digits, not 0000, "/" and the
// four digits of the year ("0150/2026"); anything else ("0150-2026", "05000/202") is refused.
bool nummerGueltig(const QString& eingabe);
// "/" and the four digits of the year: the entry box's preset.
QString eingabeVorgabe(const QDate& heute);
// The number record for a typed next number: the counter minus one, "/" and the typed text's
// last four characters.
QString nummernsatzFuer(const QString& eingabe, const QDate& heute);
// The refusal of a typed next number that a record or reservation of the table already holds
// (it names the highest of the typed year), or that a draft of the row's prefix holds in its key
// (it names that draft and the highest number of the year a draft of the prefix holds): the next
// draft saved for a new document would otherwise meet that draft under its key. Empty when the
// number can be taken, a lower one too (a document table that cannot be read is left to
// nummerAendern; a drafts index that cannot be read refuses with its notice).
QString nummerVergebenPruefen(const QString& datenordner, const Nummernzeile& zeile, const QString& eingabe);
// The notice for characters a row's box did not take (it holds nine), with what it holds.
QString zuLangMeldung(const Nummernzeile& zeile, const QString& imFeld);
// The row's question before the change, with the number that will be stored.
QString nummerFrage(const Nummernzeile& zeile, const QString& eingabe);
// Puts that record in front of the table. Empty on success, else the message for the user (a
// bad or taken number; a table that exists but cannot be read is left as it is; the write lock
// that could not be had). The check and the write run under the data folder's write lock.
QString nummerAendern(const QString& datenordner, const Nummernzeile& zeile, const QString& eingabe,
                      const QDate& heute);

// ---- Reorganisation ----

struct Reorgtabelle {
    QString tabelle;
    QString balken;    // name of its progress bar
    QString beschrift; // caption above the bar
};
// The seven tables in the order they are processed.
const std::array<Reorgtabelle, 7>& reorgtabellen();

struct Reorgergebnis {
    bool ok = true;
    QString meldung;        // why the table was skipped or not written
    qsizetype zeilen = 0;   // lines read
    qsizetype entfernt = 0; // lines dropped
};
// Rewrites the table without the lines whose first field is empty; every kept line as it was,
// each followed by CR LF. A missing table becomes an empty file; one that cannot be read is
// left as it is. Read and written under the data folder's write lock (else nothing is written and
// `meldung` is its notice).
Reorgergebnis tabelleReorganisieren(const QString& datenordner, const QString& tabelle);

} // namespace admin
