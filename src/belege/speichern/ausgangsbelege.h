#pragma once
// The open documents a new document was made from (an offer or a delivery note turned into an
// invoice, the documents of a collective invoice), as they stood when the editor took them; the
// save's locked step looks at them again before anything is stored, so that no document is taken
// over twice, whichever workstation took it first, and none is billed other than it is stored.
#include "belege/beleg.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/records.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace belege {

struct Ausgangsbeleg {
    QString kennung; // "LS0395/2026": kind code and number, as in offeneBelegedb.dbf
    // Its record lines in its kind's table then (belegsaetze), newest first; none where the table
    // held none. The document is made of these: another line now is another document.
    QStringList saetze;
    // The stored invoices that named it already then (nehmendeRechnungen): an older invoice may
    // carry the same delivery note number. Only another one counts as having taken it since.
    QStringList rechnungenVorher;
    // The document known to have taken it ("Rechnung 0501/2026"): one whose due posting named it
    // when it was taken (faelligerNehmer), or that a save of this document was refused for since.
    // Once booked, that posting has listed it as done, and nothing else may name it then (an
    // offer's own invoice does not).
    QString bekannterNehmer;
};

// Of the lines of a document table that carry one number in field 2, those that are its records:
// no number line, no reservation of the number.
QStringList belegsaetze(const QStringList& zeilenMitNummer);

// The document whose due posting in `faellig` (faelligeBuchungendb.dbf) names the open document
// `kennung` ("AB0150/2026") as taken, as "Rechnung 0501/2026"; empty when none does.
QString faelligerNehmer(const common::Table& faellig, const QString& kennung);

// The line of the open documents' key `kennung` ("LS0395/2026") among `zeilen` (the table's
// lines): the last one of the key, as the list shows it; none where the key has none.
std::optional<QString> offeneZeile(const QStringList& zeilen, const QString& kennung);

// The stored invoices of `rechnungen` (the invoice table) that name the open document `kennung`
// ("LS0395/2026") as taken: as their delivery note, or by the text row a collective invoice gives
// each document it gathers. Their numbers, newest first.
QStringList nehmendeRechnungen(const common::Table& rechnungen, const QString& kennung);

// The start of the text row a collective invoice gives each document it gathers, before its
// date: "Angebot Nr. 0150/2026 vom ".
QString ausgangszeileAnfang(Belegtyp typ, const QString& nummer);

// The sources of `quellen` the document still takes with its posting: a key in `obkill`, or the
// delivery note `lieferscheinNr` (the one its invoice names). A source whose tie the editor let go
// (its rows begun anew with "weiterer Beleg", which empties the delivery note's number) is none.
std::vector<Ausgangsbeleg> nochGenommen(const std::vector<Ausgangsbeleg>& quellen, const QString& obkill,
                                        const QString& lieferscheinNr);

// Under the lock, before the stores: no other document took a source since it was taken (no due
// posting names it, nor a stored invoice that did not name it when taken), none is on the done
// list, and each one's records in its table are the ones taken (not changed, not gone, its number
// not given to another customer's document, as after a backup played back). What became of its
// line in the open documents stops nothing: a source deleted there by a person is still the
// document's own, and the posting takes out what is still there. None when all is so; else the
// notice, one line per source that is not (the document that took it, kind and number; that it was
// marked done, naming the document whose posting listed it where known; how its record differs),
// ending in what was not done and the way on for the rows typed; where every source named was only
// changed and is still open, also how to take them again as they stand. `eigener` is the document
// being saved: its own numbers never count as another document taking a source. A table that
// cannot be read refuses as well, with its reason. Each source another document took keeps that
// document as its `bekannterNehmer`.
std::optional<QString> ausgangsbelegeVergeben(const QString& dbPath, std::vector<Ausgangsbeleg>& quellen,
                                              const Beleg& eigener);
// Gives the sources `gehalten` the document keeps the takers a refused save found (`geprueft`).
void bekannteNehmerMerken(std::vector<Ausgangsbeleg>& gehalten, const std::vector<Ausgangsbeleg>& geprueft);

// ---- An open document a list showed, taken by another document since ----

// "Lieferschein 0395/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.": the document `name`
// and the document `nehmer` that took it.
QString uebernommenMeldung(const QString& name, const QString& nehmer);
// "Lieferschein 0395/2026 ist inzwischen als erledigt eingetragen.": the document `name`; with
// ", übernommen in Rechnung 0501/2026" before the stop where the document `nehmer` is known to have
// taken it.
QString erledigtMeldung(const QString& name, const QString& nehmer = QString());
// "Lieferschein 0395/2026" for the key "LS0395/2026"; a key of no known kind as it stands.
QString belegBenennen(const QString& kennung);

// The document that took the open document `kennung` ("LS0395/2026") since the stored invoices
// `rechnungenVorher` named it: a due posting (`faellig`, its posting still to come) or a stored
// invoice of `rechnungen` not among those, told as above; empty when none did.
QString inzwischenUebernommen(const common::Table& faellig, const common::Table& rechnungen,
                              const QString& kennung, const QStringList& rechnungenVorher);

} // namespace belege
