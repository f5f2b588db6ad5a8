/*
 * Works out net prices, gross prices and margins on amount texts: a field's text is read into a
 * Decimal, calculated with and written back as amount text. A rate counts only through faktorVon,
 * so one that is no number stops a calculation before a price is derived from it. The one-off
 * conversions return nothing on bad input, and Preispaar builds on them, keeping between calls
 * which box was typed last and whether its partner is still owed. offenLassen therefore has to
 * come before rechnen, nachholen or neuRechnen, which otherwise do nothing. umrechnen and
 * margeBerechnen keep no state and rewrite the caller's fields in place.
 */
#include "common/preisrechner.h"

#include "common/amount.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"

namespace common {

namespace {
std::optional<Decimal> number(const QString& t) {
    return zahlLesen(t);
}
// One plus the rate; none where the rate is no number.
std::optional<Decimal> faktorVon(const QString& rate) {
    const auto r = number(rate);
    if (!r)
        return std::nullopt;
    return Decimal(1) + *r;
}
QString money(const Decimal& d) {
    return betragText(d);
}

// The zero check comes first because ek is the divisor. With ek 50, a net price of 65 gives 130
// and is returned as 30, while 125 gives 250 and stays.
QString percentOf(const Decimal& ek, const Decimal& n) {
    if (ek.isZero())
        return QString();
    Decimal q = n / ek * Decimal(100);
    if (q < Decimal(200))
        q = q - Decimal(100);
    return money(q);
}
} // namespace

QString Steuersatz(bool mwst2) {
    if (!Belegwerk_Ctrl::Satzbefund().ungueltig.empty())
        return QString();
    return mwst2 ? Belegwerk_Ctrl::MWSTSatz2 : Belegwerk_Ctrl::MWSTSatz;
}

std::optional<QString> bruttoAusNetto(const QString& netto, const QString& rate) {
    const auto n = number(netto);
    const auto faktor = faktorVon(rate);
    if (!n || !faktor)
        return std::nullopt;
    return money(*n * *faktor);
}

std::optional<QString> nettoAusBrutto(const QString& brutto, const QString& rate) {
    const auto b = number(brutto);
    const auto faktor = faktorVon(rate);
    if (!b || !faktor)
        return std::nullopt;
    return money(*b / *faktor);
}

UmrechnenErgebnis umrechnen(BruttoNettoFelder& f, const QString& rate) {
    if (!faktorVon(rate))
        return UmrechnenErgebnis::KeinSteuersatz;
    if (!f.brutto.isEmpty() && !f.netto.isEmpty()) {
        f.brutto.clear();
        f.netto.clear();
        return UmrechnenErgebnis::BeideGefuellt;
    }
    if (f.brutto.isEmpty() && f.netto.isEmpty())
        return UmrechnenErgebnis::BeideLeer;
    // Just one box is filled here. An empty gross box has to read as no number, or the net branch
    // would not be reached. If the filled text is no number, both fields stay as they are and the
    // result is still Berechnet.
    if (const auto netto = nettoAusBrutto(f.brutto, rate)) {
        f.netto = *netto;
        f.brutto = FormatBetragEingabe(f.brutto);
    } else if (const auto brutto = bruttoAusNetto(f.netto, rate)) {
        f.brutto = *brutto;
        f.netto = FormatBetragEingabe(f.netto);
    }
    return UmrechnenErgebnis::Berechnet;
}

void Preispaar::rechnen(BruttoNettoFelder& f, Quelle quelle, const QString& rate) {
    // An empty zuletzt_ equals neither source, so leaving an untouched box changes nothing.
    if (offen_ && zuletzt_ == quelle)
        einmal(f, quelle, rate);
}

void Preispaar::einmal(BruttoNettoFelder& f, Quelle quelle, const QString& rate) {
    const bool netto = quelle == Quelle::Netto;
    // Both names refer to the caller's fields, so assigning to zu changes f directly.
    const QString& von = netto ? f.netto : f.brutto;
    QString& zu = netto ? f.brutto : f.netto;
    if (const auto wert = netto ? bruttoAusNetto(von, rate) : nettoAusBrutto(von, rate)) {
        zu = *wert;
        offen_ = false;
        return;
    }
    // Also reached from neuRechnen: a partner already settled becomes owed again when the new rate
    // is no number.
    offen_ = true;
    if (const auto d = number(zu))
        zu = money(*d);
}

void Preispaar::nachholen(BruttoNettoFelder& f, const QString& rate) {
    if (offen_ && zuletzt_)
        einmal(f, *zuletzt_, rate);
}

void Preispaar::neuRechnen(BruttoNettoFelder& f, const QString& rate) {
    if (zuletzt_)
        einmal(f, *zuletzt_, rate);
}

QString margeProzent(const QString& ek, const QString& vkNetto) {
    const auto e = number(ek);
    const auto n = number(vkNetto);
    if (!e || !n)
        return QString();
    return percentOf(*e, *n);
}

MargenErgebnis margeBerechnen(MargenFelder& f, const QString& rate) {
    MargenErgebnis r;
    const auto faktorIn = faktorVon(rate);
    if (!faktorIn) {
        r.keinSteuersatz = true;
        return r;
    }
    const Decimal faktor = *faktorIn;
    if (f.nek.isEmpty()) {
        r.meldung = QStringLiteral("Ohne Einkaufspreis ist keine Berechnung möglich!");
        r.fokus = MargenFeld::NEK;
        return r;
    }
    if (f.margeP.isEmpty() && f.marge.isEmpty() && f.vkNetto.isEmpty() && f.vkBrutto.isEmpty()) {
        r.meldung = QStringLiteral("Keine Berechnung möglich, da zu wenig Angaben!");
        r.fokus = MargenFeld::MargeP;
        return r;
    }
    const auto ekIn = number(f.nek);
    if (!ekIn) {
        r.meldung = QStringLiteral("Bitte geben Sie den Einkaufspreis als Zahl ein!");
        r.fokus = MargenFeld::NEK;
        return r;
    }
    // The rounded price is both shown and used below, so the results match the purchase price the
    // user sees.
    const Decimal ek = ekIn->roundHalfEven(2);
    f.nek = money(ek);
    const QString abgebrochen = QStringLiteral("\nBerechnung abgebrochen!");
    auto notANumber = [&](MargenFeld feld) {
        r.meldung = QStringLiteral("Bitte geben Sie eine Zahl ein!");
        r.fokus = feld;
        return r;
    };

    // The first filled field in this order decides and the other results are overwritten. After a
    // successful run margeP therefore wins again unless the caller empties it.
    if (!f.margeP.isEmpty()) {
        const auto in = number(f.margeP);
        if (!in)
            return notANumber(MargenFeld::MargeP);
        const Decimal p = in->roundHalfEven(2);
        f.margeP = money(p);
        // Counterpart of percentOf: with ek 50, an entry of 30 is a mark-up and gives 65, while
        // 250 is a share of the purchase price and gives 125.
        const Decimal n = p < Decimal(100) ? ek + ek * p / Decimal(100) : ek * p / Decimal(100);
        f.vkNetto = money(n);
        f.vkBrutto = money(n * faktor);
        f.marge = money(n - ek);
    } else if (!f.marge.isEmpty()) {
        const auto in = number(f.marge);
        if (!in)
            return notANumber(MargenFeld::Marge);
        const Decimal m = in->roundHalfEven(2);
        f.marge = money(m);
        const Decimal n = (m + ek).roundHalfEven(2);
        f.vkNetto = money(n);
        f.vkBrutto = money(n * faktor);
        f.margeP = percentOf(ek, n);
    } else if (!f.vkNetto.isEmpty()) {
        const auto n = number(f.vkNetto);
        if (!n)
            return notANumber(MargenFeld::VKNetto);
        if (*n < ek) {
            r.meldung =
                QStringLiteral("Gewünschte VK-Nettopreis ist kleiner als der Einkaufspreis!") + abgebrochen;
            r.fokus = MargenFeld::VKNetto;
            return r;
        }
        f.vkNetto = money(*n);
        f.marge = money(*n - ek);
        f.margeP = percentOf(ek, *n);
        f.vkBrutto = money(*n * faktor);
    } else {
        const auto b = number(f.vkBrutto);
        if (!b)
            return notANumber(MargenFeld::VKBrutto);
        if (*b < ek) {
            r.meldung =
                QStringLiteral("Gewünschte VK-Bruttopreis ist kleiner als der Einkaufspreis!") + abgebrochen;
            r.fokus = MargenFeld::VKBrutto;
            return r;
        }
        f.vkBrutto = money(*b);
        const Decimal n = *b / faktor;
        // A gross price can pass the check above and still fail here: with ek 100 and rate 0,19,
        // gross 110 is about 92,44 net.
        if (n < ek) {
            r.meldung =
                QStringLiteral("Berechneter VK-Nettopreis ist kleiner als der Einkaufspreis!") + abgebrochen;
            r.fokus = MargenFeld::VKBrutto;
            return r;
        }
        f.vkNetto = money(n);
        f.marge = money(n - ek);
        f.margeP = percentOf(ek, n);
    }
    return r;
}

} // namespace common
