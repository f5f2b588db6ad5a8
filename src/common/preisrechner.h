#pragma once
// The arithmetic of the two price calculators and of the net and gross prices of the article and
// stock item editors, apart from their windows.
#include <QString>
#include <optional>

namespace common {

// The rate a price is worked out with, Belegwerk_Ctrl::MWSTSatz2 where `mwst2`, else MWSTSatz (a
// fraction such as "0,19"); empty while Belegwerk_Ctrl::Satzbefund finds a rate that is none, so
// that no price is worked out at 0 % or at an older rate config.txt no longer holds.
QString Steuersatz(bool mwst2);

// A net price made gross and a gross price made net at the VAT fraction `rate` ("0,19"), as an
// amount text; none where the price or the rate is no number: a rate that is none is never 0 %.
std::optional<QString> bruttoAusNetto(const QString& netto, const QString& rate);
std::optional<QString> nettoAusBrutto(const QString& brutto, const QString& rate);

// Gross/net conversion. Fields hold what the window shows.
struct BruttoNettoFelder {
    QString brutto, netto;
};
enum class UmrechnenErgebnis { Berechnet, BeideGefuellt, BeideLeer, KeinSteuersatz };
// rate: the VAT fraction as stored ("0,19"); one that is no number (none set) leaves the fields as
// they are: KeinSteuersatz.
UmrechnenErgebnis umrechnen(BruttoNettoFelder& f, const QString& rate);

// Margin calculation.
struct MargenFelder {
    QString nek, margeP, marge, vkNetto, vkBrutto;
};
enum class MargenFeld { Keins, NEK, MargeP, Marge, VKNetto, VKBrutto };
struct MargenErgebnis {
    QString meldung;                      // notice to show, empty when none
    MargenFeld fokus = MargenFeld::Keins; // where the focus goes
    bool keinSteuersatz = false;          // the rate is no number: the fields are left as they are
};
MargenErgebnis margeBerechnen(MargenFelder& f, const QString& rate);

// The margin percentage of a net sales price: below 200 % of the purchase price it is read back
// as a mark-up (130 -> 30), from 200 % on as the share of the purchase price (250 stays 250).
// Empty when the purchase price is 0.
QString margeProzent(const QString& ek, const QString& vkNetto);

} // namespace common
