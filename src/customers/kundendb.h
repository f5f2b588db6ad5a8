#pragma once
// The customer table Kundendb.dbf: the record, the customer number and the three writes
// (add, replace, delete). Everything else only reads it.
#include "common/records.h"
#include "common/stammtabelle.h"
#include "common/tabellen.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace customers {

// One customer, field n of the record line. The members bear the names of the editor's boxes.
struct Kunde {
    static constexpr int kFelder = 31;

    QString KDNr;                            // 1: five digits, the key
    QString KDName;                          // 2
    QString Straße;                          // 3
    QString PLZ;                             // 4
    QString Wohnort;                         // 5
    QString Vorwahl1;                        // 6
    QString Tel;                             // 7
    QString Vorwahl2;                        // 8
    QString Fax;                             // 9
    QString Vorwahl3;                        // 10
    QString Mobil;                           // 11
    QString email;                           // 12
    QString Homepage;                        // 13
    QString Ansprechpartner1, DW1, APemail1; // 14-16
    QString Ansprechpartner2, DW2, APemail2; // 17-19
    QString Ansprechpartner3, DW3, APemail3; // 20-22
    QString Ansprechpartner4, DW4, APemail4; // 23-25
    QString Ansprechpartner5, DW5, APemail5; // 26-28
    QString Freitext;                        // 29: line breaks as CR LF here, stored as "*__*"
    QString Anrede;                          // 30
    QString Erfassdatum;                     // 31: day of the first save, kept by every later save

    // Box name of field n (1..31), such as "KDNr" or "Straße"; empty outside.
    static QString feldName(int n);
    // The name a message uses for field n ("Name", "Email Ansprechpartner 2").
    static QString feldBezeichnung(int n);
    // Field n (1..31); Freitext as held here, with CR LF.
    QString feld(int n) const;
    void setFeld(int n, const QString& value);

    // Name and e-mail of contact k (1..5).
    QString ansprechpartner(int k) const { return feld(11 + 3 * k); }
    QString apEmail(int k) const { return feld(13 + 3 * k); }
    // True when one of the five contact names is not the empty text.
    bool hatAnsprechpartner() const;

    // From a record line; a field beyond the end reads empty, "*__*" in Freitext becomes CR LF.
    static Kunde fromLine(const QString& line);
    // The record line of all 31 fields; refused (with a message naming the field) when a value
    // holds "','".
    common::RecordBuilder toRecord() const;
};

// Next customer number: "00100" for a table without records, else the highest number in field 1
// plus one (common::naechsteStammnummer, also for what gives no number but a message).
using Kundennummer = common::Stammnummer;
Kundennummer naechsteKundennummer(const QStringList& lines);

// Outcome of a write. `geschrieben` only when the table was rewritten with the customer in it;
// `fehler` holds the message when something was refused or failed.
using common::Schreibergebnis;

// Adds the customer as the table's last record with the next number and today's date, and
// puts both into `kunde`. On refusal `kunde` is unchanged.
Schreibergebnis kundeAnlegen(const QString& dbPath, Kunde& kunde, const QDate& heute);

// Replaces every line whose field 1 equals kunde.KDNr exactly by the customer, each keeping its
// own entry date; every other line stays as it is. Like every rewrite of the table it ends the
// text with one more CR LF. A number that stands in no line writes nothing and says so.
Schreibergebnis kundeErsetzen(const QString& dbPath, const Kunde& kunde);

using common::Loeschergebnis;
// Drops every line whose field 1 equals the number, and every empty line.
Loeschergebnis kundeLoeschen(const QString& dbPath, const QString& kdnr);

// The lines of the table (split at CR LF); a missing or unreadable table gives no lines.
QStringList kundenZeilen(const QString& dbPath);
// The stored bytes of the table (Windows-1252); empty when it is missing or cannot be read.
QByteArray kundentabelle(const QString& dbPath);

// The customer search: the lines that contain the search text, both lower-cased (as
// QString::toLower lower-cases them), in file order. The whole raw line counts, quotes and
// separators included; an empty text matches every non-empty line.
QStringList sucheKunden(const QStringList& lines, const QString& suchtext);
// The same search on the stored bytes of the table, the lines as views into them, without
// decoding the table: it is lower-cased byte by byte through a table of the code page into a
// buffer kept between searches and the text is found there with memmem. Only when the table holds
// a byte whose lower case the code page cannot hold in one byte, or the text holds a character it
// cannot hold, is each line decoded and compared as text. The search windows of the customers
// and of the group members both search this way.
QList<QByteArrayView> sucheKunden(QByteArrayView tabelle, const QString& suchtext);

// The last line whose field 1 equals the number exactly.
std::optional<Kunde> findeKunde(const QStringList& lines, const QString& kdnr);
// The same over lines looked at in place: only the found line is read as a record.
std::optional<Kunde> findeKunde(const QList<QStringView>& lines, const QString& kdnr);
// The same over the customer table of the folder, read once (nothing when it is missing or
// cannot be read).
std::optional<Kunde> findeKundeIn(const QString& dbPath, const QString& kdnr);

} // namespace customers
