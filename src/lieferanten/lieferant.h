#pragma once
// The supplier table Lieferantendb.dbf: the record, the supplier number from 90000 and the three
// writes (add, replace, delete), the search and the text a supplier leaves in an article slot.
#include "common/adressblock.h"
#include "common/records.h"
#include "common/stammtabelle.h"
#include "customers/kundendb.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lieferanten {

// One supplier, field n of the record line. The members bear the names of the editor's boxes.
struct Lieferant {
    static constexpr int kFelder = 38;
    static constexpr int kPasswort = 37;

    QString LFNr;                            // 1: five digits from 90000, the key
    QString LFName;                          // 2
    QString Straße;                          // 3
    QString PLZ;                             // 4
    QString Wohnort;                         // 5
    QString Vorwahl1, Tel;                   // 6, 7
    QString Vorwahl2, Fax;                   // 8, 9
    QString Vorwahl3, Mobil;                 // 10, 11
    QString email;                           // 12
    QString Homepage;                        // 13
    QString Ansprechpartner1, DW1, APemail1; // 14-16
    QString Ansprechpartner2, DW2, APemail2; // 17-19
    QString Ansprechpartner3, DW3, APemail3; // 20-22
    QString Ansprechpartner4, DW4, APemail4; // 23-25
    QString Ansprechpartner5, DW5, APemail5; // 26-28
    QString Freitext;                        // 29: line breaks as CR LF here, stored as "*__*"
    QString Anrede;                          // 30
    QString Bank, KTO, BLZ, ZZiel;           // 31-34
    QString UKDNr;                           // 35: our customer number at the supplier
    QString ZugName, ZugPW;                  // 36, 37: login to the supplier's ordering system
    QString Erfassdatum;                     // 38: day of the first save, kept by every later save

    // Box name of field n (1..38), such as "LFNr" or "ZugPW"; empty outside.
    static QString feldName(int n);
    // The name a message uses for field n.
    static QString feldBezeichnung(int n);
    QString feld(int n) const;
    void setFeld(int n, const QString& value);

    QString ansprechpartner(int k) const { return feld(11 + 3 * k); }
    QString apEmail(int k) const { return feld(13 + 3 * k); }
    // True when one of the five contact names is not the empty text (a blank counts).
    bool hatAnsprechpartner() const;

    static Lieferant fromLine(const QString& line);
    // The record line of all 38 fields; refused (with a message naming the field) when a value
    // would shift the fields.
    common::RecordBuilder toRecord() const;

    // The shared address fields as a customer value, for the letter and the data sheet that
    // suppliers share with customers (LFNr as KDNr, LFName as KDName).
    customers::Kunde alsKunde() const;
    // What an order takes of the supplier; the supplier number goes into KDNr.
    common::Adressblock adressblock() const;
    // The text an article's supplier slot takes: number, name and town, one blank between.
    QString slottext() const;
};

using Lieferantennummer = common::Stammnummer;
// Next supplier number: "90000" for a table without records, else the highest number in field 1
// plus one (common::naechsteStammnummer, also for what gives no number but a message).
Lieferantennummer naechsteLieferantennummer(const QStringList& lines);

using common::Schreibergebnis;

// Adds the supplier as the table's last record with the next number and today's date and puts
// both into `l`. On refusal `l` is unchanged.
Schreibergebnis lieferantAnlegen(const QString& dbPath, Lieferant& l, const QDate& heute);
// Replaces every line whose field 1 equals l.LFNr exactly, each keeping its own entry date; like
// every rewrite of this table it ends with one more empty line. A number that stands in no line
// writes nothing and says so.
Schreibergebnis lieferantErsetzen(const QString& dbPath, const Lieferant& l);

using common::Loeschergebnis;
// Drops every line whose field 1 equals the number, and every empty line.
Loeschergebnis lieferantLoeschen(const QString& dbPath, const QString& lfnr);

// The lines of the table; a missing or unreadable table gives none.
QStringList lieferantenZeilen(const QString& dbPath);

// The lines that contain the search text, both lower-cased, in file order. The whole raw line
// counts (separators included) except the ordering-system password, which no search reveals.
QStringList sucheLieferanten(const QStringList& lines, const QString& suchtext);

// The same over the stored bytes of the table, read as the search window shows them: per hit
// its fields 1 to 5 (LFNr, LFName, Straße, PLZ, Wohnort). Only the hits are decoded.
std::vector<QStringList> sucheLieferantenZeilen(const QByteArray& tabelle, const QString& suchtext);
// The stored bytes of the table; empty when it is missing or cannot be read.
QByteArray lieferantenBytes(const QString& dbPath);

// The last line whose field 1 equals the number exactly.
std::optional<Lieferant> findeLieferant(const QStringList& lines, const QString& lfnr);

} // namespace lieferanten
