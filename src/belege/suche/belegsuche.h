#pragma once
// The document search over one of the four document tables: which lines match a number and a
// text fragment, the row each gives, and the printout of the rows a result list shows.
#include "belege/speichern/belegdatensatz.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace belege::suche {

// What a table line is, told by its record kind (field 1 "short" with the number-record text in
// field 5, or with "Temp"/"Entwurf" in field 3), never by text elsewhere in the line.
enum class Satzart { Beleg, Nummernsatz, ReservierungTemp, ReservierungEntwurf };
Satzart satzart(QStringView zeile);

// The field holding the gross amount ("short" 65, "large" 85, else 7N+19 with N = field 1 read
// as a whole number, 0 when it is none) and the net total ("short" 63, "large" 83, else 7N+16).
int bruttoFeld(QStringView feld1);
int nettoFeld(QStringView feld1);
// Field 1 read as a row count the way the old layouts do: the leading digits, 0 without any.
int zeilenzahlAus(QStringView feld1);

// One row of the result list: number, date, name, street, postcode, place and gross amount.
struct Trefferzeile {
    QString nummer, datum, kdName, strasse, plz, wohnort, betrag;
    Satzart art = Satzart::Beleg;
    QStringList spalten() const { return {nummer, datum, kdName, strasse, plz, wohnort, betrag}; }
};

// The lines of a kind's table in the data folder; a missing or unreadable table gives none.
QStringList belegtabelleLesen(const QString& dbPath, Belegtyp typ);
// The stored bytes of a kind's table (Windows-1252); empty when missing or unreadable. The
// readers below look at each line in place and decode only the lines they take.
QByteArray belegtabelleBytes(const QString& dbPath, Belegtyp typ);

// Every matching line in file order. With a number fragment, field 2 must contain it (with
// case); with a text fragment, the whole line must contain it regardless of case. With both
// empty every non-empty line matches.
std::vector<Trefferzeile> belegeSuchen(const QByteArray& tabelle, const QString& nummer, const QString& text);
std::vector<Trefferzeile> belegeSuchen(const QStringList& zeilen, const QString& nummer, const QString& text);

// The lines (decoded) whose field 2 is `nummer` exactly and that are no number records, in
// file order.
QStringList zeilenMitNummer(const QByteArray& tabelle, const QString& nummer);

// Text in Windows-1252 bytes with every capital letter made small, as QString::toLower does for
// the characters the code page holds; nothing when the text holds a character it cannot.
std::optional<QByteArray> kleinBytes(const QString& text);
// The same folding on stored bytes.
QByteArray kleinBytes(QByteArrayView bytes);
// The same into `ziel`, whose storage is kept from call to call (for going through a table line
// by line).
void kleinBytes(QByteArrayView bytes, QByteArray& ziel);

// ---- Printing the result list ----

inline const QString kErgebnisFormat = QStringLiteral("^18|2|18|2|45|2|40|2|10|2|20|2|>25");
inline const QString kErgebnisKopf =
    QStringLiteral("Beleg-Nr.||Datum||Name||Straße||PLZ||Wohnort||Betrag(Brutto)");
inline const QString kErgebnisSummenFormat = QStringLiteral("15|>25");

struct Ergebnisdruck {
    QStringList zeilen; // each row's seven cells joined by "||"
    QString summe;      // the amounts added, two decimals
};
// The printout of the shown rows (each the seven column texts); nothing when a non-empty amount
// is no number.
std::optional<Ergebnisdruck> ergebnisdruck(const std::vector<QStringList>& zeilen);

} // namespace belege::suche
