#pragma once
// The shared sample data of the tests: a few named customers, articles, stock records, documents
// and open documents, each a value of the program's own types, and the helpers that put a document
// into the type a rule takes, turn samples into record lines and write them as a table into a data
// folder.
//
// Tests take a sample and change the fields their case is about. Tests of damaged or odd lines,
// field counts, separators and exact stored bytes write those lines out themselves.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "belege/beleg.h"
#include "belege/buchen/buchungsbeleg.h"
#include "belege/editor/entwurf.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/tabellen.h"
#include "kunden/kundendb.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace beispiel {

// ---- Customers (entered 01.02.2020) ----

// 00100 Huber AG, Hauptstr. 1, 94032 Passau: a company with phone, e-mail and homepage, contact 1
// with a name and extension but no e-mail, contact 3 with only an e-mail, three lines of notes.
kunden::Kunde huberAG();
// 00101 Maier KG, Am Hang 2, 20095 Hamburg: no contact names, only the e-mail of contact 1.
kunden::Kunde maierKG();
// 00102 Ziegler GmbH, Weg 3, 61348 Homburg: the address and nothing else.
kunden::Kunde ziegler();
// 00103 Max Huber, Hauptstr. 1, 94032 Passau, "Herr": a private customer whose wife Anna Huber
// is his only contact, in the third place.
kunden::Kunde maxHuber();
// Muster GmbH as typed into the customer editor before its first save: no number, no entry date;
// phone, e-mail, homepage, contact 2 complete, two lines of notes, "Firma".
kunden::Kunde neuerKunde();
// A customer of which only number, name, town and entry date are filled.
kunden::Kunde kunde(const QString& nr, const QString& name, const QString& ort = QStringLiteral("Berlin"),
                    const QString& datum = QStringLiteral("01.02.2020"));

// ---- Articles (entered 01.02.2020) ----

// ABC00001 "Kabel": kept in stock as a quantity ("m"), 10,00 net, 11,90 gross, normal VAT.
artikel::Artikel kabel();
// NET50302 "Switch": kept in stock piece by piece, 100,00 net, 119,00 gross.
artikel::Artikel netzwerkSwitch();

// ---- Stock ----

// #01001: the cable as a quantity, 12 in store, minimum 5, target 20, Halle 1 / R3.
artikel::LagerArtikel kabelLager();
// One piece of the switch with its serial number, stock 1, minimum 1.
artikel::LagerArtikel switchStueck(const QString& lagerNr = QStringLiteral("#01002"),
                                   const QString& serNr = QStringLiteral("SN-0001"));
// A stock line for counting: the cable's record with number, article, quantity and minimum
// replaced and the single-piece flag written as given ("0", "1", or an odd form such as "Wahr").
QString lagerzeile(const QString& lagerNr, const QString& artNr, const QString& bestand,
                   const QString& mindest, const QString& einzel = QStringLiteral("0"));

// ---- Documents (as the editor shows them, dated 15.06.2026) ----

// Invoice RG 0150/2026 to Huber AG (contact Anna Huber, "MM" / "Bestellung 12"), made from
// delivery note 0042/2026, net prices: row 1 the cable from stock #01001, 2 m at 10,00 = 20,00 at
// the normal rate; row 2 a book at the second rate, 1 at 10,00. Totals 30,00 + 3,80 + 0,70 =
// 34,50 ("19%", "7%"); payment "Zahlbar sofort", closing text "Vielen Dank für Ihren Auftrag".
belege::Beleg rechnung();
// Offer AB 0150/2026 to Huber AG, net prices, one row: the switch from stock #01002, 1 at 100,00;
// 100,00 + 19,00 = 119,00, the amounts of the open-document samples.
belege::Beleg angebot();
// Delivery note LS 0042/2026 to Huber AG: the invoice's rows and totals under the delivery note's
// own number.
belege::Beleg lieferschein();
// Credit note GS 0007/2026 to Ziegler GmbH, net prices, one row: 2 m of cable taken back at 10,00;
// 20,00 + 3,80 = 23,80 (the editor shows it unsigned).
belege::Beleg gutschrift();

// The document with exactly n rows: its rows first, then empty ones (the editor has 17 a page).
belege::Beleg mitZeilen(belege::Beleg b, int n);

// The document in the type a rule takes.
belege::Buchungsbeleg buchungsbeleg(const belege::Beleg& b,
                                    int startListIndex = belege::kLieferscheinRechnung);
belege::Entwurf entwurf(const belege::Beleg& b);
// The stored record of the document as a kind: field 12 the kind's name, the delivery-note number
// kept for an invoice only, the rows as given.
belege::Belegdatensatz belegdatensatz(const belege::Beleg& b, belege::Belegtyp typ);

// ---- Open documents ----

// An open document of the customer as the posting writes it: kind code "AB", "LS", "RG" or "GS",
// the customer's address, net 100,00 + 19,00 VAT = 119,00 ("-119,00" for a credit note).
// 18 fields; an invoice has 19, the whole amount still open.
belege::OBDatensatz offenerBeleg(const QString& kennung, const QString& nummer, const QString& datum,
                                 const kunden::Kunde& kunde = huberAG());

// Invoice RG 0012/2026 of 01.03.2026 to Huber AG as the payment window writes it (62 fields):
// 119,00, paid 18,50 on 01.04.2026 by transfer, 100,50 still open, the first reminder sent on
// 01.04.2026 with a fee of 5,00.
belege::OBDatensatz teilbezahlteRechnung();

// ---- Record lines and tables ----

// The record line of a sample, without CR LF. A value the writer refuses fails the test.
QString zeile(const kunden::Kunde& k);
QString zeile(const artikel::Artikel& a);
QString zeile(const artikel::LagerArtikel& l);
QString zeile(const belege::OBDatensatz& b);
// The document-table line of a record through the program's writer.
QString zeile(const belege::Belegdatensatz& s, belege::Belegtyp typ);

// A record line whose field n holds "fn", fields given in `werte` replaced (1-based).
QString nummerierteZeile(int felder, const QMap<int, QString>& werte = {});
// The line with field n (1-based) replaced by the text as it is, for flags and values the
// record types would write in their canonical form.
QString mitFeld(const QString& zeile, int n, const QString& wert);

// The lines a reader gets from a table holding these records, each ended by CR LF: the records
// and an empty piece after the last CR LF.
QStringList tabellenzeilen(const QStringList& zeilen);

// Writes the lines as `tabelle` (a tabellen:: name) into the folder, Windows-1252, each ended by
// CR LF. A write that fails fails the test.
void tabelleSchreiben(const QString& ordner, const QString& tabelle, const QStringList& zeilen);
// Writes the samples as the table of their type: Kundendb.dbf, Artikeldb.dbf, LagerArtikeldb.dbf
// or offeneBelegedb.dbf.
void tabelleSchreiben(const QString& ordner, const QList<kunden::Kunde>& kunden);
void tabelleSchreiben(const QString& ordner, const QList<artikel::Artikel>& artikel);
void tabelleSchreiben(const QString& ordner, const QList<artikel::LagerArtikel>& lager);
void tabelleSchreiben(const QString& ordner, const QList<belege::OBDatensatz>& belege);
// Writes the records as the document table of the kind (Rechnungdb.dbf, ...).
void tabelleSchreiben(const QString& ordner, belege::Belegtyp typ,
                      const QList<belege::Belegdatensatz>& saetze);

} // namespace beispiel
