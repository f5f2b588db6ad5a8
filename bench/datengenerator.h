#pragma once
// Generates a data folder as a firm fills it over ten years of use: customers, articles, stock,
// the four document tables, open documents and drafts, all written through the program's own
// record writers. The same seed and the same day always give the same bytes.
#include <QDate>
#include <QMap>
#include <QString>
#include <optional>

namespace bench {

// How many records each table gets.
struct Umfang {
    int kunden = 0;
    int artikel = 0;
    int lagerzeilen = 0; // two thirds single pieces, one third quantities
    int belege = 0;      // spread over the four document tables
    int offeneBelege = 0;
    int entwuerfe = 0;
    int gruppenmitglieder = 0; // members of the group file Stammkunden.grp (none: no file)
    int auftraege = 0;         // orders in Auftragsdb.dbf
    int lieferanten = 0;       // suppliers of Lieferantendb.dbf from 90000 (none: no file)
    int termine = -1;          // appointments in Termindb.dbf; -1: two for every five customers
};

// "gross": the folder of a firm after ten years; "klein": a tenth of it. Nothing for another name.
std::optional<Umfang> umfangFuer(const QString& groesse);

struct Ergebnis {
    QString fehler;            // empty when every file was written
    QMap<QString, int> saetze; // records written per table file (number records not counted)
    qint64 bytes = 0;          // bytes of all table files
    bool ok() const { return fehler.isEmpty(); }
};

// Writes the tables, the drafts, config.txt (pointing the data, invoice and offer folders into
// `ziel`) and the program's shipped files into the folder `ziel`, which is created when missing.
// `heute` gives the current year: its documents carry its numbers, so the start-up asks nothing.
Ergebnis datenordnerErzeugen(const QString& ziel, const Umfang& umfang, quint64 seed, const QDate& heute);

} // namespace bench
