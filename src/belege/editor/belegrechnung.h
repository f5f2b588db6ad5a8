#pragma once
// Money rules of the document editor, free of widgets: line totals, the four totals, the
// net/gross conversion of a price and the percent captions of the two VAT rates.
#include <QString>
#include <vector>

namespace belege {

struct Beleg;

// The amounts of one position row as the editor holds them.
struct Positionsbetrag {
    QString S; // quantity
    QString E; // unit price, rewritten with two decimals
    QString G; // line total, written
    bool mwst2 = false;
};

struct Belegsummen {
    QString Gesamt, MWST, MWST2, Betrag;
};

// Recomputes the line totals of `rows` in place and returns the totals. Quantities, prices and
// rates are German number texts; `brutto` marks a document whose prices include VAT.
Belegsummen Berechnen(std::vector<Positionsbetrag>& rows, const QString& mwstSatz, const QString& mwstSatz2,
                      bool brutto);

// A row whose quantity and price are both filled but cannot be multiplied ("1.5", "1 St",
// "abc"): Berechnen leaves its total as it stands, and it is printed so.
struct UnberechneteZeile {
    int index = 0;              // of the row, from 0
    bool mengeKeineZahl = true; // else the price is no number
};
std::vector<UnberechneteZeile> UnberechneteZeilen(const std::vector<Positionsbetrag>& rows);
// The question that names each such row with its quantity, price and the total as it would be
// printed, and asks whether the document is to be stored so.
QString UnberechneteZeilenFrage(const std::vector<Positionsbetrag>& rows,
                                const std::vector<UnberechneteZeile>& falsch);

// A unit price or line total converted into a gross (zuBrutto) or a net amount at `satz`,
// rounded to two places. A text that is empty or no number comes back unchanged; a missing
// rate counts as 0.
QString PreisUmrechnen(const QString& betrag, const QString& satz, bool zuBrutto);

// Caption of a VAT-rate label from the fraction text, character by character: "0,19" -> "19%",
// "0,075" -> "7,5%", "0,2" -> "2%", "" -> "%".
QString MwstProzent(const QString& satz);
// The fraction text of such a caption ("19%" -> "0,19", "7,5%" -> "0,075"); empty for a caption
// without a rate ("%", "").
QString SatzAusProzent(const QString& beschriftung);

// The two rates as fraction texts ("0,19", "0,07").
struct Steuersaetze {
    QString satz1, satz2;
};
// The rates a document's VAT amounts (MWST, MWST2) were worked out with from its rows. A stored
// document keeps its amounts, not its rates: each rate is found as the one at which its rows give
// the amount as Berechnen gives it. `vorzug` (the rate the document names, or the rate set) where
// it gives it; else the rate of fewest places (whole percent first, then tenths, then
// hundredths) nearest the amount's share of its rows that gives it; where none does, the
// hundredth of a percent nearest that share. `vorzug` too where the rows decide nothing (no row
// at the rate, the amount no number, or a share below 0 or above 100 times the rows).
Steuersaetze SaetzeDerSummen(const Beleg& b, const Steuersaetze& vorzug);

} // namespace belege
