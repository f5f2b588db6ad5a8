#pragma once
// The order table Auftragsdb.dbf: the order record (30 fields), the numbering from the first
// line, and the writers: the save (a new order in front, a stored one replaced in place), the
// deletion (which also takes the order's number out of its appointments) and the change of one
// appointment slot text.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace auftraege {

// Field 6 of an appointment record: the number of the order it belongs to.
inline constexpr int kTerminAuftragsfeld = 6;

struct Auftrag {
    QString Auftragsnummer;            // 1, seven digits, or "AuftNr." (common::hinweise)
    QString KDNr;                      // 2, customer or supplier number, or "KDNr"
    QString KDName;                    // 3
    QString Ansprechpartner;           // 4
    QString Strasse;                   // 5
    QString PLZ;                       // 6
    QString Wohnort;                   // 7
    QString Vorwahl1, Tel;             // 8, 9
    QString Vorwahl2, Fax;             // 10, 11
    QString Vorwahl3, Mobil;           // 12, 13
    QString email;                     // 14
    QString Homepage;                  // 15
    QString Auftragsart;               // 16
    QString Sonstiges;                 // 17, the short description
    QString Beschreibung;              // 18, lines separated by CR LF
    QString Termin1, Termin2, Termin3; // 19 to 21, slot texts
    QString Lagerplatz;                // 22
    QString Fertigstellung;            // 23
    QString Auftragstatus;             // 24
    QString ErfasstAm;                 // 25
    QString ErfasstVon;                // 26
    QString ZuletztAm;                 // 27
    QString ZuletztVon;                // 28
    QString Notizen;                   // 29, lines separated by CR LF
    QString Anrede;                    // 30

    // Field n (1 to 30) as the record holds it, but the two multi-line fields with CR LF.
    QString feld(int n) const;
    QString& feld(int n);
};

// A record line read once; fields beyond its end are empty, "*__*" becomes CR LF.
Auftrag auftragAusZeile(const QString& zeile);

// The record line of an order (without CR LF); the message naming the field when a value cannot
// be stored.
struct Satz {
    QString zeile;
    QString fehler;
};
Satz auftragsSatz(const Auftrag& a);

// The number a new order gets from the table's first line: its first word with the commas taken
// as blanks, the seven characters after the opening quote, plus one; 0001000 for an empty line.
// Nothing once the seven digits are used up.
std::optional<QString> naechsteAuftragsnummer(const QString& ersteZeile);

// Saving an order. A new order (number "AuftNr.") is numbered and put in front of the table; a
// stored one replaces every line that carries its number, and the table gains an empty line at
// its end, as every whole rewrite of this table does. Field 27 becomes `heute`. The table is read,
// numbered and written under the data folder's write lock. With `gelesen` (the stored line as the
// window read it), a stored order's last line must still be that line, else nothing is written.
struct Speicherung {
    bool geschrieben = false;
    bool neu = false;
    QString nummer; // the number the order has after the save
    QString zeile;  // the line written
    QString fehler; // why nothing was written (a message for the user)
};
Speicherung auftragSpeichern(const QString& datenordner, const Auftrag& a, const QDate& heute,
                             const QString* gelesen = nullptr);

// The last line of the table whose field 1 is `nummer` exactly (the scan does not stop at the
// first match); nothing when no line carries it or the table cannot be read.
std::optional<QString> auftragszeile(const QString& datenordner, const QString& nummer);

// Deleting an order: every line with the number goes, every other line stays in its order and
// the table gains an empty line at its end. The appointments that name the order lose its
// number (field 6 emptied) in the same run, under the data folder's write lock. A table that
// cannot be read is left alone.
struct Loeschung {
    bool geschrieben = false;
    int entfernt = 0;
    int termineGeloest = 0;
    QStringList verbleibend; // the non-empty lines left, in table order
    QString fehler;
};
Loeschung auftragLoeschen(const QString& datenordner, const QString& nummer);

} // namespace auftraege
