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
    bool operator==(const BruttoNettoFelder&) const = default;
};
// What a calculator was given and what it showed: while its fields still show that result, rates
// read anew work it out again from what was given.
template <class Felder> struct Rechnung { Felder eingabe, ergebnis; };
enum class UmrechnenErgebnis { Berechnet, BeideGefuellt, BeideLeer, KeinSteuersatz };
// rate: the VAT fraction as stored ("0,19"); one that is no number (none set) leaves the fields as
// they are: KeinSteuersatz.
UmrechnenErgebnis umrechnen(BruttoNettoFelder& f, const QString& rate);

// The net and gross price of the article and the stock item editor, each worked out from the
// other: the box typed last is the one the pair is worked out from. Leaving it works out its
// partner; leaving a box nobody typed into works nothing out. Where the partner cannot be worked
// out (the rate is none, the price no number), it is owed: the next save works it out first
// (nachholen) at the rate then set, so that no price from before is stored beside one typed since.
// Rates read anew work the partner out again (neuRechnen), owed or not.
class Preispaar {
public:
    enum class Quelle { Netto, Brutto };
    // The box `quelle` left: its partner worked out at `rate` where `quelle` is the box typed last
    // and its partner is still owed; else nothing. Where it cannot be, the partner keeps its text
    // (formatted where it is a number) and stays owed.
    void rechnen(BruttoNettoFelder& f, Quelle quelle, const QString& rate);
    // `quelle` was typed into (or given a price): the pair is worked out from it, its partner owed.
    void offenLassen(Quelle quelle) {
        zuletzt_ = quelle;
        offen_ = true;
    }
    // The owed partner worked out at `rate`, where it can be now.
    void nachholen(BruttoNettoFelder& f, const QString& rate);
    // The partner of the box typed last worked out again at `rate` (the rate changed), owed or
    // not; nothing where no box was typed into.
    void neuRechnen(BruttoNettoFelder& f, const QString& rate);
    bool offen() const { return offen_; }
    // A box was typed into since the boxes were filled.
    bool getippt() const { return zuletzt_.has_value(); }
    // The boxes were filled from a record (or emptied, or stored): nothing typed, nothing owed.
    void vergessen() {
        zuletzt_.reset();
        offen_ = false;
    }

private:
    void einmal(BruttoNettoFelder& f, Quelle quelle, const QString& rate);
    std::optional<Quelle> zuletzt_;
    bool offen_ = false;
};

// Margin calculation.
struct MargenFelder {
    QString nek, margeP, marge, vkNetto, vkBrutto;
    bool operator==(const MargenFelder&) const = default;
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
