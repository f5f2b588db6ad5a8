#pragma once
// The payments of one open invoice: the paid sum and balance, the invoice's 62-field line in
// offeneBelegedb.dbf, and settling or deleting it. The payment window Zahlungseingang holds its
// boxes as an OBDatensatz (the record's fields are its boxes) and calls these.
#include "belege/offenebelege.h"
#include "offeneposten/obliste.h"

#include <QString>
#include <optional>

namespace offeneposten {

// `Berechnen`: the sum of the payment amounts that are numbers, each amount then shown with two
// decimals; the balance is amount (plus a fee) less the sum. A balance that cannot be computed
// (amount or a given fee no number) stays empty, so it never offers to settle. A fee that is a
// number gets two decimals.
void berechnen(belege::OBDatensatz& m);

// The invoice's line as the payment window writes it over the stored one: 62 fields, the window's
// values (address, amount, balance, paid sum, agreement with "*__*" for line breaks, payments,
// dunning dates, fee) from `m`, every other field as `gespeichert` holds it. Empty when a value
// cannot be stored (the separator, a character the code page lacks); `fehler` then names it.
QString zahlungszeile(const belege::OBDatensatz& gespeichert, const belege::OBDatensatz& m,
                      QString* fehler = nullptr);

// The invoice amount, a payment amount or the fee that was given but is no amount ("abc",
// "12,3,4", "1.5", "-"): the box it stands in and the notice naming it.
struct KeinBetrag {
    static constexpr int kGebuehr = -1;
    static constexpr int kRechnungsbetrag = -2;
    int zeile = kGebuehr; // the payment row 0 to 11, kGebuehr for the fee, kRechnungsbetrag
    QString meldung;
};
// The first given amount, the invoice amount, the payments row by row and then the fee, that is
// no amount; none where every amount given is one. A box left empty (or holding only blanks) gives
// no amount.
std::optional<KeinBetrag> keinBetrag(const belege::OBDatensatz& m);

// A payment date that was given but is no calendar day ("x", "31.02.2026"): its row and the
// notice naming it. An empty date is none; a valid date is stored as typed.
struct KeinDatum {
    int zeile = 0; // the payment row 0 to 11
    QString meldung;
};
std::optional<KeinDatum> keinDatum(const belege::OBDatensatz& m);

struct Speicherergebnis {
    enum class Art {
        Gespeichert,   // the invoice's lines were replaced and the table written
        NichtGefunden, // no line of the invoice: nothing written
        KeineTabelle,  // the table is missing: not created
        KeinBetrag,    // an amount, a payment or the fee is no amount: nothing read or written
        KeinDatum,     // a payment date is no date: nothing read or written
        Fehler,        // unreadable table, refused value or failed write: `fehler` says which
        Abgelehnt,     // the data folder's lock not had, or the invoice changed elsewhere since it
                       // was read: `fehler` is the whole notice
    };
    Art art = Art::Fehler;
    QString fehler;
    std::optional<KeinBetrag> keinBetrag; // with Art::KeinBetrag
    std::optional<KeinDatum> keinDatum;   // with Art::KeinDatum
    QString zeile;                        // with Art::Gespeichert: the line now stored
};
// `ZahlungenSpeichern`: every line with the key "RG" + number gets the new line; the others stay,
// empty ones too, and one empty line more ends the table, as every save left it. An amount that
// is no amount, or a payment date that is no date, stores nothing. The table is read and written
// under the data folder's write lock. With `gelesen` (the invoice as the window read it), the
// invoice's last stored line must still hold the values the window stores (address, amount,
// agreement, payments, dunning dates, fee) as read, else nothing is written (Art::Abgelehnt);
// a change of the other fields elsewhere is kept, not refused.
Speicherergebnis zahlungenSpeichern(const QString& dbPath, const belege::OBDatensatz& m,
                                    const belege::OBDatensatz* gelesen = nullptr);

// Settling (`erledigt`: listed as done as well) or deleting the invoice "RG" + number: its lines
// leave the open documents (belegeEntfernen). With `gelesen` (the invoice as the payment window
// read it) only while its last stored line still holds the values the window shows as read
// (gelisteteEntfernen): else nothing is written and `vergeben` says what became of it.
Entfernergebnis rechnungAustragen(const QString& dbPath, const QString& nummer, bool erledigt,
                                  const belege::OBDatensatz* gelesen = nullptr);

// Which clear button of the dunning dates is shown: only the one beside the latest filled date.
struct Mahnknoepfe {
    bool c6 = false, c7 = false, c8 = false;
};
Mahnknoepfe checkMahndate(const QString& md1, const QString& md2, const QString& md3);

} // namespace offeneposten
