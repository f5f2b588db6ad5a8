#pragma once
// The open-documents list: which lines of offeneBelegedb.dbf a search shows and how, the sums and
// action buttons of the ticked rows, and taking ticked documents out of the table (marked done or
// only deleted). No widgets: the window OBsuche reads its controls, calls these and shows the result.
#include "common/records.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace offeneposten {

// Kind filter of the option buttons: "ALL" or a kind code.
inline const QString kAlleArten = QStringLiteral("ALL");

enum class Zeilenfarbe {
    Standard,     // the list's own text colour
    Ueberfaellig, // dark red: 30 days or more since the document or its latest dunning date
    Gemahnt,      // a dunning date less than 30 days old
};

// One row of the list: the document's key and the cells of the columns "Datum" to "Mahndatum".
struct OBTreffer {
    QString kennung;     // kind code and number, the row's text (RG0150/2007)
    QStringList spalten; // 7 cells, an 8th (Mahndatum) only when a dunning date is chosen
    Zeilenfarbe farbe = Zeilenfarbe::Standard;
};

// The search: every non-empty line of the kind (kAlleArten for all), matched by the number
// fragment in field 2 when `nummer` is not empty, else by the lower-cased search text anywhere in
// the lower-cased line. Table order.
std::vector<OBTreffer> obSuchen(const QStringList& zeilen, const QString& art, const QString& nummer,
                                const QString& suchtext, const QDate& heute);

// Non-empty lines of the table in the folder (the count "Abbruch" writes into the control centre).
int offeneBelegeZaehlen(const QString& dbPath);

// ---- Ticked rows ----

struct Auswahlzeile {
    QString text;  // the row's text (its key)
    QString kunde; // column "Kundenname"
    QString betrag, bezahlt, rest;
};

// The kind of a row: the first two characters of its text's first word.
QString zeilenart(const QString& zeilentext);

// Totals of "Betrag brutto", "bezahlt" and "Restbetrag", each with two decimals ("0,00" when no
// cell was a number).
struct Auswahlsummen {
    QString betrag, bezahlt, rest;
};
Auswahlsummen summenBilden(const std::vector<Auswahlzeile>& zeilen);

// What the two action buttons show for the ticked rows. Command2 turns one offer or delivery note
// into an invoice or opens one invoice's payments; Command5 makes one invoice of a credit note or
// of several documents of one customer.
struct Knopfstand {
    bool zeige2 = false, zeige5 = false;
    QString text2, text5;
    int hoehe2 = 375; // twips: 650 for the two-line caption
};
inline const QString kZahlungseingangText = QStringLiteral("Zahlungseingang und Mahnungen");
inline const QString kSammelrechnungText = QStringLiteral("Sammelrechnung");
// The rules for the ticked rows in list order, starting from the state `vorher` (a hidden button
// keeps its caption and height). Every ticked row is compared with the first one: two customers
// never make a collective invoice.
Knopfstand knopfregeln(const std::vector<Auswahlzeile>& angekreuzt, Knopfstand vorher);

// ---- Marking done and deleting ----

// Removes from the table every line whose kind code and number equal a ticked key, as the list
// always wrote it: one more empty line at the end for each row of the list and one for the write.
void angekreuzteEntfernen(common::Table& ob, const QStringList& schluessel, int listenzeilen);

struct Entfernergebnis {
    bool geschrieben = false;
    QString fehler;        // German message when nothing could be written
    bool gesperrt = false; // the data folder's lock was not had: `fehler` is the whole notice
    QStringList entfernt;  // the keys taken out (and marked done), in the order given
    QStringList vergeben;  // one sentence for each listed key that was not: which document took it
                           // meanwhile, or that it was marked done, deleted or changed
};
// The ticked keys leave offeneBelegedb.dbf and, when `erledigt`, join erledigteBelegedb.dbf (both
// read and written together under the data folder's write lock), whatever their lines hold. A table
// that exists but cannot be read stops the run before anything is written; a missing
// open-documents table is not created.
Entfernergebnis belegeEntfernen(const QString& dbPath, const QStringList& schluessel, int listenzeilen,
                                bool erledigt);

// A ticked row as the list showed it.
struct GelisteterBeleg {
    QString kennung;              // "LS0395/2026"
    QStringList zeilen;           // its lines in offeneBelegedb.dbf when the list was read, in order
    QStringList rechnungenVorher; // the stored invoices that named it as taken when it was ticked
    // Whether its lines now (none: gone) are still as listed; unset: the very lines listed.
    std::function<bool(const QStringList& jetzt)> wieGelistet;
};
// The lines of each key among `zeilen` (a table's lines), in table order; a key without a line
// has none.
QHash<QString, QStringList> zeilenJeKennung(const QStringList& zeilen, const QStringList& kennungen);
// The ticked keys (each once) with their lines among `gelistet`, the lines the list was read from,
// and the stored invoices that name each as taken now (belege::nehmendeRechnungen) where its lines
// are still as listed: an older invoice carrying the same number then never counts as its taker.
std::vector<GelisteterBeleg> gelisteteBelege(const QString& dbPath, const QStringList& gelistet,
                                             const QStringList& schluessel);
// Both commands of the list's menu as one run (belegeEntfernen), looking again under the lock: a
// key leaves the open documents (and joins the done list) only while its lines are still those
// listed and no other document took it (a due posting or a stored invoice naming it since it was
// ticked). Each other key stays as it is now and gets its reason in `vergeben`; with none left,
// nothing is written.
Entfernergebnis gelisteteEntfernen(const QString& dbPath, const std::vector<GelisteterBeleg>& belege,
                                   int listenzeilen, bool erledigt);
// The closing notice of a run that wrote or found every key taken: the commands' own text where
// every listed key was still open, else which keys were taken out and why the others were not.
QString entfernenMeldung(const Entfernergebnis& e, bool erledigt);

} // namespace offeneposten
