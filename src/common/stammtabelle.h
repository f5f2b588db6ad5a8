#pragma once
// The writes that the customer and the supplier table share: a record added with the next
// five-digit number, records replaced by their number (each keeping its stored entry date),
// records deleted by number, and the lines read. What sets one table apart (file, first number,
// names in messages, the field of the entry date) is a Stammtabelle; the record type only builds
// its line.
#include "common/records.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace common {

// Outcome of a write. `geschrieben` only when the table was rewritten with the record in it;
// `fehler` holds the message when something was refused or failed.
struct Schreibergebnis {
    bool geschrieben = false;
    QString fehler;
};

struct Loeschergebnis {
    bool geschrieben = false;
    int entfernt = 0;        // lines dropped for the number
    QStringList verbleibend; // the records written back, in file order
    QString fehler;
};

struct Stammtabelle {
    QString datei;       // file name (tabellen.h)
    QString ersteNummer; // number of the first record, e.g. "00100"
    QString datenbank;   // the table in messages, e.g. "Kundendatenbank"
    QString nummerName;  // the number in messages, e.g. "Kundennummer"
    // Said when a record to replace stands in no line; %1 is its number.
    QString nichtGefunden;
    int erfassFeld = 0; // field of the entry date, kept by every replace

    // Next number from field 1 of the last non-empty line (see naechsteStammnummer).
    Stammnummer naechsteNummer(const QStringList& lines) const;

    // The record line for a number and an entry date.
    using NeuerSatz = std::function<RecordBuilder(const QString& nummer, const QString& erfassdatum)>;
    // Adds the record built for the next number and today's date as the last line.
    Schreibergebnis anlegen(const QString& dbPath, const QDate& heute, const NeuerSatz& satz) const;

    // The record line for the entry date a replaced line keeps.
    using ErsatzSatz = std::function<RecordBuilder(const QString& erfassdatum)>;
    // Replaces every line whose field 1 equals the number exactly, each keeping its own entry
    // date; every other line stays. The text ends with one more CR LF, as every rewrite of these
    // tables does. A number in no line writes nothing and says so (nichtGefunden).
    Schreibergebnis ersetzen(const QString& dbPath, const QString& nummer, const ErsatzSatz& satz) const;

    // Drops every line whose field 1 equals the number, and every empty line. A missing table
    // writes nothing and reports nothing.
    Loeschergebnis loeschen(const QString& dbPath, const QString& nummer) const;

    // The lines of the table (split at CR LF); a missing or unreadable table gives no lines.
    QStringList zeilen(const QString& dbPath) const;

    // The two writes for a record type with its number and entry date as members: `satz` gets
    // the new number and date only when the table took it.
    template <class Satz>
    Schreibergebnis anlegen(const QString& dbPath, Satz& satz, const QDate& heute, QString Satz::*nummer,
                            QString Satz::*erfassdatum) const {
        Satz neu = satz;
        const Schreibergebnis r = anlegen(dbPath, heute, [&](const QString& nr, const QString& datum) {
            neu.*nummer = nr;
            neu.*erfassdatum = datum;
            return neu.toRecord();
        });
        if (r.geschrieben)
            satz = neu;
        return r;
    }
    template <class Satz>
    Schreibergebnis ersetzen(const QString& dbPath, const Satz& satz, QString Satz::*nummer,
                             QString Satz::*erfassdatum) const {
        return ersetzen(dbPath, satz.*nummer, [&](const QString& datum) {
            Satz s = satz;
            s.*erfassdatum = datum;
            return s.toRecord();
        });
    }
};

} // namespace common
