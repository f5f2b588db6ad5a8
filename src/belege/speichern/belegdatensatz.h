#pragma once
// The record of a stored document (one line of a document table), the other lines that share
// those tables, and the document number with the rule that gives the next one of a kind.
#include "belege/beleg.h"

#include <QString>
#include <optional>
#include <vector>

namespace common {
class Table;
}

namespace belege {

// The four kinds of stored document, in the order the print stage handles them.
enum class Belegtyp { Lieferschein, Rechnung, Angebot, Gutschrift };

// A document's record line as a window read it or a run stored it, with the kind of its table:
// a later replace or posting compares what the table holds now with it.
struct GelesenerSatz {
    Belegtyp typ;
    QString zeile;
};

struct Belegtypdaten {
    QString tabelle;     // file in the data folder
    QString kuerzel;     // code in the names of the saved pages
    QString name;        // "Rechnung": status texts, field 12, Belegart on uniform templates
    QString vorlage;     // base name of the kind's own templates
    QString nummernfeld; // number placeholder of the kind's own templates
};
const Belegtypdaten& typdaten(Belegtyp typ);
// The kind of a code "AB", "LS", "RG", "GS"; none for any other text.
std::optional<Belegtyp> typAusKuerzel(const QString& kuerzel);

// `Belegdatensatz`: 23+7N fields, 24+7N for an invoice (the delivery-note numbers it covers).
// The document under its number (ABRGNR) with the first N rows of the editor, empty ones among
// them; LieferscheinNr is stored for invoices only, kind entry and captions are not stored.
struct Belegdatensatz : Beleg {
    QString Belegart; // field 12

    int Zeilenzahl() const { return int(Zeilen.size()); }
};

// A record line ready to be written, or the message why it cannot be.
struct Satzzeile {
    QString zeile;  // without CR LF
    QString fehler; // names the refused field
    bool ok() const { return fehler.isEmpty(); }
};

Satzzeile belegdatensatzSchreiben(const Belegdatensatz& satz, Belegtyp typ);
// Nothing for a line that is not a record of this layout (a number line, a reservation, an old
// record, a line with the wrong number of fields).
std::optional<Belegdatensatz> belegdatensatzLesen(const QString& zeile, Belegtyp typ);

// `Zeilenzahl`: the number (from 1) of the last row with any text; all rows when none has any.
int Zeilenzahl(const std::vector<Zeileninhalt>& zeilen);
// Pages of 17 rows for N rows; at least one.
int Seitenzahl(int zeilenzahl);

// ---- Other lines of the document tables ----

inline const QString kNummernsatzText = QStringLiteral("Datenbank Nummernupdate - Belegwerk-System");
// `Nummernsatz`: the last number given before a new year or a number change.
bool istNummernsatz(const QString& zeile);
// `Nummernreservierung` ("Temp" or "Entwurf") of the offers table.
bool istReservierung(const QString& zeile);
// The two states of a reservation: "Temp" holds a number typed for lack of a table or taken for
// notes; "Entwurf" holds the number of an offer draft.
namespace reservierung {
inline const QString Temp = QStringLiteral("Temp");
inline const QString Entwurf = QStringLiteral("Entwurf");
} // namespace reservierung
// 'short','<nummer>','<status>','<datum>','<kdName>
Satzzeile nummernreservierung(const QString& nummer, const QString& status, const QString& datum,
                              const QString& kdName);
// `Nummernreservierung`: the reservation as the new first line of the offers table (in memory;
// the caller saves it). The message naming the refused field when it cannot be stored, or the
// notice when a record or reservation already holds the number; the table is then unchanged. Drafts, offer
// notes and the save-and-print run reserve through this one.
std::optional<QString> nummerReservieren(common::Table& angebote, const QString& nummer,
                                         const QString& status, const QString& datum, const QString& kdName);

// ---- Document numbers ----

// A number that may become part of a file name: four digits, "/", four digits.
bool istBelegnummer(const QString& nummer);

enum class Nummernlage {
    Ok,          // `nummer` holds the next number
    KeineNummer, // the first line gives none (no table, empty, empty field 2)
    Ungueltig,   // the first line's counter is not four digits
    Erschoepft,  // the first line's counter is 9999
};

struct NaechsteNummer {
    Nummernlage lage = Nummernlage::KeineNummer;
    QString nummer; // counter, "/" and the last four characters of the date
    QString letzte; // the first line's four counter characters
};

// The next number of a kind from the first line of its table and the document date.
NaechsteNummer naechsteNummer(Belegtyp typ, const QString& ersteZeile, const QString& datum);
// Whether a record or a reservation of a document table holds `nummer` in field 2 (a number
// line does not: it holds the last number given, not a document).
bool nummerVergeben(const common::Table& tabelle, const QString& nummer);
// The newest stored line of `nummer` (the first from the top whose field 2 is the number; a
// number line does not count); none when no line holds it.
std::optional<QString> neuesterSatz(const common::Table& tabelle, const QString& nummer);
// The highest number of the year `jahr` (four characters) that a record or a reservation of the
// table holds; empty when none does.
QString hoechsteNummer(const common::Table& tabelle, const QString& jahr);
// The notice for a new number the table already holds, naming the highest of its year.
QString nummerVergebenMeldung(const common::Table& tabelle, const QString& nummer);
// The number formed from a counter text ("0000" when empty) for a kind without a prompt.
QString belegnummer(const QString& zaehler, const QString& datum);

} // namespace belege
