#pragma once
// The writes that the customer and the supplier table share: a record added with the next
// five-digit number, records replaced by their number (each keeping its stored entry date),
// records deleted by number, and the lines read. What sets one table apart (file, first number,
// names in messages, the field of the entry date) is a Stammtabelle; the record type only builds
// its line.
#include "common/adressblock.h"
#include "common/hinweise.h"
#include "common/records.h"
#include "common/toolbase.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <span>

namespace common {

// Outcome of a write. `geschrieben` only when the table was rewritten with the record in it;
// `fehler` holds the message when something was refused or failed.
struct Schreibergebnis {
    bool geschrieben = false;
    QString fehler;
    QString zeile; // the record's line as now stored, when written
};

struct Loeschergebnis {
    bool geschrieben = false;
    int entfernt = 0;        // lines dropped for the number
    QStringList verbleibend; // the records written back, in file order
    QString fehler;
};

// The refusal of a change whose record stands in no line of its table any more (deleted from
// another window meanwhile): "Der Kunde mit der KundenNr. 00100 steht nicht (mehr) in der
// Kundendatenbank." and "Es wurde nichts gespeichert." on a line of its own.
QString nichtMehrDa(const QString& satzName, const QString& nummer, const QString& datenbank);

struct Stammtabelle {
    QString datei;       // file name (tabellen.h)
    QString ersteNummer; // number of the first record, e.g. "00100"
    QString datenbank;   // the table in messages, e.g. "Kundendatenbank"
    QString nummerName;  // the number in messages, e.g. "Kundennummer"
    // The record before its number in messages, e.g. "Der Kunde mit der KundenNr.".
    QString satzName;
    int erfassFeld = 0; // field of the entry date, kept by every replace

    // Each write reads the table, plans and writes it under the data folder's write lock
    // (common::Schreibsperre); when the lock cannot be had, its notice and nothing written.

    // Next number: the highest in field 1 plus one (see naechsteStammnummer).
    Stammnummer naechsteNummer(const QStringList& lines) const;
    Stammnummer naechsteNummer(const Table& tabelle) const;

    // The record line for a number and an entry date.
    using NeuerSatz = std::function<RecordBuilder(const QString& nummer, const QString& erfassdatum)>;
    // Adds the record built for the next number and today's date as the last line.
    Schreibergebnis anlegen(const QString& dbPath, const QDate& heute, const NeuerSatz& satz) const;

    // The record line for the entry date a replaced line keeps.
    using ErsatzSatz = std::function<RecordBuilder(const QString& erfassdatum)>;
    // Replaces every line whose field 1 equals the number exactly, each keeping its own entry
    // date; every other line stays. The text ends with one more CR LF, as every rewrite of these
    // tables does. A number in no line writes nothing and says so (nichtMehrDa).
    // `wieGelesen`: the stored line the window read; when the number's last line is another now
    // (changed elsewhere meanwhile), nothing is written (common::anderswoGeaendert).
    Schreibergebnis ersetzen(const QString& dbPath, const QString& nummer, const ErsatzSatz& satz,
                             const QString* wieGelesen = nullptr) const;

    // Drops every line whose field 1 equals the number, and every empty line. A missing table
    // writes nothing and reports nothing.
    Loeschergebnis loeschen(const QString& dbPath, const QString& nummer) const;

    // The lines of the table (split at CR LF); a missing or unreadable table gives no lines.
    QStringList zeilen(const QString& dbPath) const;
    // The stored line of the number (the last non-empty one whose field 1 it is); empty when
    // there is none or the table is missing or unreadable. A window that changes the record keeps
    // it as read and hands it to ersetzen.
    QString zeileZu(const QString& dbPath, const QString& nummer) const;
};

// A master table of one record type, whose number and entry date are the members `nummer` and
// `erfassdatum`: the two writes take the record itself.
template <class Satz> struct Stammdaten : Stammtabelle {
    QString Satz::*nummer = nullptr;
    QString Satz::*erfassdatum = nullptr;

    // Adds the record as the last line with the next number and today's date and puts both into
    // `satz`; on refusal `satz` is unchanged.
    Schreibergebnis anlegen(const QString& dbPath, Satz& satz, const QDate& heute) const {
        Satz neu = satz;
        const Schreibergebnis r =
            Stammtabelle::anlegen(dbPath, heute, [&](const QString& nr, const QString& datum) {
                neu.*nummer = nr;
                neu.*erfassdatum = datum;
                return neu.toRecord();
            });
        if (r.geschrieben)
            satz = neu;
        return r;
    }
    // Replaces every line of the record's number (see Stammtabelle::ersetzen).
    Schreibergebnis ersetzen(const QString& dbPath, const Satz& satz,
                             const QString* wieGelesen = nullptr) const {
        return Stammtabelle::ersetzen(
            dbPath, satz.*nummer,
            [&](const QString& datum) {
                Satz s = satz;
                s.*erfassdatum = datum;
                return s.toRecord();
            },
            wieGelesen);
    }
};

// ---- The records of the master tables. Customer and supplier records agree in fields 3 to 30
// (address, telephone, contacts, notes, salutation) and name their members alike; field 1 is
// the number, field 2 the name, further fields follow from 31.

// A field of one record type alone: its number, its box name and the name a message uses.
struct EigenesFeld {
    int n;
    const char* name;
    const char* bezeichnung;
};
// Box name of field n: of the record's own fields from `eigene`, else of the shared fields
// ("Straße", "DW2", "Anrede"); empty for any other number.
QString stammFeldName(int n, std::span<const EigenesFeld> eigene);
// The name a message uses for field n ("Email Ansprechpartner 2"), likewise.
QString stammFeldBezeichnung(int n, std::span<const EigenesFeld> eigene);

// The fields 3 to 30 and what is done with a record field by field. `Satz` adds its number,
// name and further fields and names them: `kFelder`, `eigeneFelder()` (EigenesFeld of each of its
// own fields) and `mitglieder()` (its members in field order, see stammFelder).
template <class Satz> struct Stammsatz {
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

    // Box name of field n (1..kFelder), such as "Straße"; empty outside.
    static QString feldName(int n) { return stammFeldName(n, Satz::eigeneFelder()); }
    // The name a message uses for field n ("Name", "Email Ansprechpartner 2").
    static QString feldBezeichnung(int n) { return stammFeldBezeichnung(n, Satz::eigeneFelder()); }

    // Field n (1..kFelder); Freitext as held here, with CR LF. Empty outside.
    QString feld(int n) const {
        if (n < 1 || n > Satz::kFelder)
            return QString();
        return static_cast<const Satz&>(*this).*Satz::mitglieder()[n - 1];
    }
    void setFeld(int n, const QString& value) {
        if (n >= 1 && n <= Satz::kFelder)
            static_cast<Satz&>(*this).*Satz::mitglieder()[n - 1] = value;
    }

    // Name and e-mail of contact k (1..5).
    QString ansprechpartner(int k) const { return feld(11 + 3 * k); }
    QString apEmail(int k) const { return feld(13 + 3 * k); }
    // True when one of the five contact names is not the empty text (a blank counts).
    bool hatAnsprechpartner() const {
        for (int k = 1; k <= 5; ++k)
            if (!ansprechpartner(k).isEmpty())
                return true;
        return false;
    }

    // What an order takes of the party: number (field 1) and name (field 2) as KDNr and KDName,
    // salutation, address, telephone, e-mail and homepage; the contact is left to the caller.
    Adressblock adressblock() const {
        Adressblock a;
        a.Anrede = Anrede;
        a.KDNr = feld(1);
        a.KDName = feld(2);
        a.Strasse = Straße;
        a.PLZ = PLZ;
        a.Wohnort = Wohnort;
        a.Vorwahl1 = Vorwahl1;
        a.Tel = Tel;
        a.Vorwahl2 = Vorwahl2;
        a.Fax = Fax;
        a.Vorwahl3 = Vorwahl3;
        a.Mobil = Mobil;
        a.email = email;
        a.Homepage = Homepage;
        return a;
    }

    // The record as printouts, letters and mails fill it: number, name, address and salutation
    // that hold a hint left in their box are empty (common::hinweise).
    Satz fuerPapier() const {
        using hinweise::Feld;
        Satz s = static_cast<const Satz&>(*this);
        s.setFeld(1, hinweise::nummer(feld(1)));
        s.setFeld(2, hinweise::ohneHinweis(Feld::Name, feld(2)));
        s.Straße = hinweise::ohneHinweis(Feld::Strasse, Straße);
        s.PLZ = hinweise::ohneHinweis(Feld::PLZ, PLZ);
        s.Wohnort = hinweise::ohneHinweis(Feld::Wohnort, Wohnort);
        s.Anrede = hinweise::ohneHinweis(Feld::Anrede, Anrede);
        return s;
    }

    // From a record line: a field beyond the end reads empty, "*__*" in Freitext becomes CR LF.
    static Satz fromLine(const QString& line) {
        Satz s;
        const Felder f(line);
        for (int n = 1; n <= Satz::kFelder; ++n)
            s.setFeld(n, f(n));
        s.Freitext = multilineFromStored(s.Freitext);
        return s;
    }

    // The record line of all fields, Freitext stored with "*__*"; refused (with a message naming
    // the field) when a value holds "','" and would shift the fields.
    RecordBuilder toRecord() const {
        constexpr int kFreitext = 29;
        RecordBuilder b;
        for (int n = 1; n <= Satz::kFelder; ++n) {
            if (n == kFreitext)
                b.addMultiline(feld(n), feldBezeichnung(n));
            else
                b.add(feld(n), feldBezeichnung(n));
        }
        return b;
    }
};

// The members of a record in field order: number, name, the shared fields, then `weitere`.
template <class Satz, std::size_t N>
std::array<QString Satz::*, N> stammFelder(QString Satz::*nummer, QString Satz::*name,
                                           const std::array<QString Satz::*, N - 30>& weitere) {
    using S = Satz;
    std::array<QString S::*, N> m{nummer,
                                  name,
                                  &S::Straße,
                                  &S::PLZ,
                                  &S::Wohnort,
                                  &S::Vorwahl1,
                                  &S::Tel,
                                  &S::Vorwahl2,
                                  &S::Fax,
                                  &S::Vorwahl3,
                                  &S::Mobil,
                                  &S::email,
                                  &S::Homepage,
                                  &S::Ansprechpartner1,
                                  &S::DW1,
                                  &S::APemail1,
                                  &S::Ansprechpartner2,
                                  &S::DW2,
                                  &S::APemail2,
                                  &S::Ansprechpartner3,
                                  &S::DW3,
                                  &S::APemail3,
                                  &S::Ansprechpartner4,
                                  &S::DW4,
                                  &S::APemail4,
                                  &S::Ansprechpartner5,
                                  &S::DW5,
                                  &S::APemail5,
                                  &S::Freitext,
                                  &S::Anrede};
    std::copy(weitere.begin(), weitere.end(), m.begin() + 30);
    return m;
}

// The last non-empty line whose field 1 equals the number exactly; nullptr when there is none
// or the number is empty.
template <class Zeilen>
const typename Zeilen::value_type* letzteMitNummer(const Zeilen& lines, const QString& nummer) {
    if (nummer.isEmpty())
        return nullptr;
    // The last match wins: searched from the end, the first match is the one.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->isEmpty() && feldAnsicht(*it, 1) == nummer)
            return &*it;
    return nullptr;
}

} // namespace common
