#pragma once
// Reading and writing Termindb.dbf and the appointment slots (fields 19 to 21) of Auftragsdb.dbf.
// A table that exists but cannot be read is never rewritten: the caller gets its message.
#include "common/records.h"
#include "termine/termin.h"

#include <QDate>
#include <optional>

namespace termine {

common::Table termintabelle(const QString& dbPath);

// The overlap test of a save on `tag`: begin b and end e as numbers (hhmm). Every record of
// that day shares time when b < its end and e > its begin; the record with the key `ausser`
// (the stored version of an edited appointment) is passed over. The last conflicting record in
// file order, as "Datum, Beginn-Ende : Betreff".
std::optional<QString> ueberschneidung(const common::Table& termine, const QDate& tag, int b, int e,
                                       const Terminschluessel& ausser);

struct Schreiben {
    bool ok = false;
    QString fehler; // German message when the table could not be read or written, or the lock not had
};

// Appends a record line to the table as read and writes it (the caller holds the data folder's
// write lock since it read the table).
Schreiben terminAnhaengen(common::Table& termine, const QString& zeile);

// Removes every record with the key and every empty line; the others keep their order, each
// ended by CR LF. Read and written under the data folder's write lock. `auftragNr` is the order number of the
// last removed record that has one.
struct Entfernen : Schreiben {
    int entfernt = 0;
    QString auftragNr;
};
Entfernen terminEntfernen(const QString& dbPath, const Terminschluessel& k);

// The order record line with each of its fields 19 to 21 that equals `alt` set to `neu`;
// every other byte of the line stays. Nothing when no slot holds `alt`.
std::optional<QString> slotsErsetzen(const QString& auftragszeile, const QString& alt, const QString& neu);

// In the order table, the record whose field 1 is `auftragNr` gets slotsErsetzen, read and written
// under the data folder's write lock. The table is written only when a slot changed (`ok` with `geaendert`
// false: nothing to do).
struct Slotaenderung : Schreiben {
    bool geaendert = false;
};
Slotaenderung auftragsslotsErsetzen(const QString& dbPath, const QString& auftragNr, const QString& alt,
                                    const QString& neu);

// Saving the appointment dialog's record `zeile` (of `neu`) as one step under the data folder's
// write lock: the table read, the overlap on `tag` from b to e checked (ueberschneidung, passing
// over `alt`), for a change the stored version (every record with the key `alt`) removed as
// terminEntfernen removes it, the record appended and the table written; then, for a change of an
// appointment with an order, that order's slots (auftragsslotsErsetzen). With `gelesen` (the
// record line as the dialog read it) the stored record with that key must still be that line.
struct Terminspeicherung {
    enum class Art {
        Gespeichert,
        Ueberschneidung, // `meldung`: the conflicting appointment; nothing written
        Abgelehnt,       // lock not had, or the stored record changed: `meldung` the notice
        Fehler,          // unreadable table or failed write: `meldung`
    };
    Art art = Art::Fehler;
    QString meldung;
    std::optional<common::Table> tabelle; // Gespeichert: the appointment table as written
    Slotaenderung auftragsslots;          // Gespeichert: the order's slot change
};
Terminspeicherung terminSpeichern(const QString& dbPath, const Termin& neu, const QString& zeile,
                                  const QDate& tag, int b, int e, const std::optional<Terminschluessel>& alt,
                                  const std::optional<QString>& gelesen);

} // namespace termine
