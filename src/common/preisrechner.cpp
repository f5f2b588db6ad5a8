#include "common/preisrechner.h"

#include "common/amount.h"
#include "common/toolbase.h"

namespace common {

namespace {
std::optional<Decimal> number(const QString& t) {
    return zahlLesen(t);
}
Decimal rateOf(const QString& r) {
    return Decimal::parseOrZero(r);
}
QString money(const Decimal& d) {
    return betragText(d);
}

QString percentOf(const Decimal& ek, const Decimal& n) {
    if (ek.isZero())
        return QString();
    Decimal q = n / ek * Decimal(100);
    if (q < Decimal(200))
        q = q - Decimal(100);
    return money(q);
}
} // namespace

UmrechnenErgebnis umrechnen(BruttoNettoFelder& f, const QString& rate) {
    if (!f.brutto.isEmpty() && !f.netto.isEmpty()) {
        f.brutto.clear();
        f.netto.clear();
        return UmrechnenErgebnis::BeideGefuellt;
    }
    if (f.brutto.isEmpty() && f.netto.isEmpty())
        return UmrechnenErgebnis::BeideLeer;
    const Decimal faktor = Decimal(1) + rateOf(rate);
    if (auto b = number(f.brutto)) {
        f.netto = money(*b / faktor);
        f.brutto = FormatBetragEingabe(f.brutto);
    } else if (auto n = number(f.netto)) {
        f.brutto = money(*n * faktor);
        f.netto = FormatBetragEingabe(f.netto);
    }
    return UmrechnenErgebnis::Berechnet;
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
    const Decimal ek = ekIn->roundHalfEven(2);
    f.nek = money(ek);
    const Decimal faktor = Decimal(1) + rateOf(rate);
    const QString abgebrochen = QStringLiteral("\nBerechnung abgebrochen!");
    auto notANumber = [&](MargenFeld feld) {
        r.meldung = QStringLiteral("Bitte geben Sie eine Zahl ein!");
        r.fokus = feld;
        return r;
    };

    if (!f.margeP.isEmpty()) {
        const auto in = number(f.margeP);
        if (!in)
            return notANumber(MargenFeld::MargeP);
        const Decimal p = in->roundHalfEven(2);
        f.margeP = money(p);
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
