#pragma once
// The arithmetic of the two price calculators, apart from their windows.
#include <QString>

namespace common {

// Gross/net conversion. Fields hold what the window shows.
struct BruttoNettoFelder {
    QString brutto, netto;
};
enum class UmrechnenErgebnis { Berechnet, BeideGefuellt, BeideLeer };
// rate: the VAT fraction as stored ("0,19").
UmrechnenErgebnis umrechnen(BruttoNettoFelder& f, const QString& rate);

// Margin calculation.
struct MargenFelder {
    QString nek, margeP, marge, vkNetto, vkBrutto;
};
enum class MargenFeld { Keins, NEK, MargeP, Marge, VKNetto, VKBrutto };
struct MargenErgebnis {
    QString meldung;                      // notice to show, empty when none
    MargenFeld fokus = MargenFeld::Keins; // where the focus goes
};
MargenErgebnis margeBerechnen(MargenFelder& f, const QString& rate);

// The margin percentage of a net sales price: below 200 % of the purchase price it is read back
// as a mark-up (130 -> 30), from 200 % on as the share of the purchase price (250 stays 250).
// Empty when the purchase price is 0.
QString margeProzent(const QString& ek, const QString& vkNetto);

} // namespace common
