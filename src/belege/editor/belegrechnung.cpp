#include "belege/editor/belegrechnung.h"

#include "common/amount.h"
#include "common/toolbase.h"
#include "common/vat.h"

#include <optional>

namespace belege {

using common::Decimal;

Belegsummen Berechnen(std::vector<Positionsbetrag>& rows, const QString& mwstSatz, const QString& mwstSatz2,
                      bool brutto) {
    // Line totals come from the unrounded price; the product passes through its 15-digit text.
    for (auto& r : rows) {
        const auto s = common::zahlLesen(r.S);
        const auto e = common::zahlLesen(r.E);
        if (s && e) {
            const auto produkt = Decimal::parse((*s * *e).toText());
            r.E = common::betragText(*e);
            r.G = produkt ? common::betragText(*produkt) : QString();
        }
        if (r.S.isEmpty() || r.E.isEmpty())
            r.G = QString();
    }

    const auto satz1 = common::zahlLesen(mwstSatz);
    const auto satz2 = common::zahlLesen(mwstSatz2);
    // In a gross document the VAT is the share contained in the gross totals,
    // gross * rate / (1 + rate), not the rate applied on top of them.
    auto anteil = [brutto](const std::optional<Decimal>& satz) -> std::optional<Decimal> {
        if (!satz)
            return std::nullopt;
        if (!brutto)
            return *satz;
        const Decimal teiler = Decimal(1) + *satz;
        if (teiler.isZero())
            return std::nullopt;
        return *satz / teiler;
    };
    const auto faktor1 = anteil(satz1);
    const auto faktor2 = anteil(satz2);

    // Working sums with four places; each is rounded to two places once at the end.
    Decimal summe, vat1, vat2;
    for (const auto& r : rows) {
        const auto g = common::zahlLesen(r.G);
        if (!g)
            continue;
        summe = (summe + *g).roundHalfEven(4);
        if (!r.mwst2) {
            if (faktor1)
                vat1 = (vat1 + *g * *faktor1).roundHalfEven(4);
        } else if (faktor2) {
            vat2 = (vat2 + *g * *faktor2).roundHalfEven(4);
        }
    }

    Belegsummen out;
    out.Gesamt = common::betragText(summe);
    out.MWST = common::betragText(vat1);
    out.MWST2 = common::betragText(vat2);
    if (brutto) {
        out.Betrag = common::betragText(summe);
    } else {
        const Decimal shown = Decimal::parseOrZero(out.MWST) + Decimal::parseOrZero(out.MWST2);
        out.Betrag = common::betragText(summe + shown);
    }
    return out;
}

std::vector<UnberechneteZeile> UnberechneteZeilen(const std::vector<Positionsbetrag>& rows) {
    std::vector<UnberechneteZeile> falsch;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if (r.S.isEmpty() || r.E.isEmpty())
            continue;
        const bool menge = common::zahlLesen(r.S).has_value();
        if (!menge || !common::zahlLesen(r.E))
            falsch.push_back({int(i), !menge});
    }
    return falsch;
}

QString UnberechneteZeilenFrage(const std::vector<Positionsbetrag>& rows,
                                const std::vector<UnberechneteZeile>& falsch) {
    QString text = falsch.size() == 1
                       ? QStringLiteral("In dieser Position lassen sich Menge und Einzelpreis nicht "
                                        "miteinander rechnen:\n\n")
                       : QStringLiteral("In diesen Positionen lassen sich Menge und Einzelpreis nicht "
                                        "miteinander rechnen:\n\n");
    for (const auto& f : falsch) {
        const auto& r = rows[size_t(f.index)];
        text +=
            QStringLiteral("Position %1: Menge \"%2\", Einzelpreis \"%3\", Gesamtpreis %4\n")
                .arg(f.index + 1)
                .arg(r.S, r.E, r.G.isEmpty() ? QStringLiteral("leer") : QStringLiteral("\"%1\"").arg(r.G));
    }
    text += QStringLiteral("\nDer Gesamtpreis dieser Positionen wird nicht berechnet, sondern so "
                           "gespeichert und gedruckt, wie er dasteht, und zählt nur so zum "
                           "Gesamtbetrag.\n"
                           "Soll der Beleg trotzdem so gespeichert werden?\n"
                           "(Bei 'Nein' wird nichts gespeichert; Sie können die Position berichtigen.)");
    return text;
}

QString PreisUmrechnen(const QString& betrag, const QString& satz, bool zuBrutto) {
    const auto wert = common::zahlLesen(betrag);
    if (!wert)
        return betrag;
    const Decimal faktor = Decimal(1) + common::zahlLesen(satz).value_or(Decimal());
    if (faktor.isZero())
        return betrag;
    return common::betragText(zuBrutto ? *wert * faktor : *wert / faktor);
}

// Built from the characters of the fraction text, not from its value: "0,2" gives "2%" and
// "0.19" gives "19%", as the rate labels have always shown them.
QString MwstProzent(const QString& satz) {
    // Cutting the figure out of the text read 0,2 as "2%"; the editor, the calculators and the
    // printouts (which take this label) share one rule.
    return common::prozentText(satz);
}

} // namespace belege
