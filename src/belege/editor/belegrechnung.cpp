#include "belege/editor/belegrechnung.h"

#include "belege/beleg.h"
#include "common/amount.h"
#include "common/toolbase.h"
#include "common/vat.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace belege {

using common::Decimal;

namespace {

// The share of a line total that is VAT at `satz`: in a gross document the share contained in
// the gross amount, gross * rate / (1 + rate), not the rate applied on top of it.
std::optional<Decimal> anteil(const std::optional<Decimal>& satz, bool brutto) {
    if (!satz)
        return std::nullopt;
    if (!brutto)
        return *satz;
    const Decimal teiler = Decimal(1) + *satz;
    if (teiler.isZero())
        return std::nullopt;
    return *satz / teiler;
}

// The VAT of the rows at the second rate (`zweiter`) or at the first, at the share `faktor`: a
// working sum with four places, rounded to two places once at the end by its reader.
Decimal mwstSumme(const std::vector<Positionsbetrag>& rows, bool zweiter, const Decimal& faktor) {
    Decimal vat;
    for (const auto& r : rows) {
        if (r.mwst2 != zweiter)
            continue;
        if (const auto g = common::zahlLesen(r.G))
            vat = (vat + *g * faktor).roundHalfEven(4);
    }
    return vat;
}

} // namespace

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

    const auto faktor1 = anteil(common::zahlLesen(mwstSatz), brutto);
    const auto faktor2 = anteil(common::zahlLesen(mwstSatz2), brutto);

    // Working sums with four places; each is rounded to two places once at the end.
    Decimal summe;
    for (const auto& r : rows)
        if (const auto g = common::zahlLesen(r.G))
            summe = (summe + *g).roundHalfEven(4);
    const Decimal vat1 = faktor1 ? mwstSumme(rows, false, *faktor1) : Decimal();
    const Decimal vat2 = faktor2 ? mwstSumme(rows, true, *faktor2) : Decimal();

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

QString SatzAusProzent(const QString& beschriftung) {
    QString zahl = beschriftung.trimmed();
    if (zahl.endsWith(QLatin1Char('%')))
        zahl.chop(1);
    const auto prozent = common::zahlLesen(zahl);
    return prozent ? (*prozent / Decimal(100)).toText() : QString();
}

namespace {

// The rate one VAT amount of a stored document was worked out with (SaetzeDerSummen).
QString satzDerSumme(const std::vector<Positionsbetrag>& rows, bool zweiter, const QString& betrag,
                     bool brutto, const QString& vorzug) {
    const auto soll = common::zahlLesen(betrag);
    if (!soll)
        return vorzug;
    const QString sollText = common::betragText(*soll);
    const auto gibt = [&](const Decimal& satz) {
        const auto faktor = anteil(satz, brutto);
        return faktor && common::betragText(mwstSumme(rows, zweiter, *faktor)) == sollText;
    };
    if (const auto v = common::zahlLesen(vorzug); v && gibt(*v))
        return vorzug;

    Decimal basis;
    int zeilen = 0;
    for (const auto& r : rows)
        if (r.mwst2 == zweiter)
            if (const auto g = common::zahlLesen(r.G)) {
                basis += *g;
                ++zeilen;
            }
    // The amount's share of its rows: the rate, but for the rounding of the amount.
    const Decimal nenner = brutto ? basis - *soll : basis;
    if (zeilen == 0 || nenner.isZero())
        return vorzug;
    const Decimal schaetzung = *soll / nenner;
    // No rate of a hundred times the amount: the amount was not worked out from these rows.
    if (schaetzung.isNegative() || schaetzung > Decimal(100))
        return vorzug;
    // The amount is rounded to two places and its working sum to four at every row: the rates
    // that give it lie this near the share (generously: a gross share changes more slowly).
    const Decimal spiel =
        std::min(Decimal(1),
                 (Decimal(1) / Decimal(100) + Decimal(zeilen) / Decimal(10000)) * Decimal(4) / nenner.abs());
    // Rates in hundredths of a percent: k stands for k / 10000.
    const auto hundertstel = [](const Decimal& satz) {
        return (satz * Decimal(10000)).roundHalfEven(0).toInt64();
    };
    const qint64 mitte = hundertstel(schaetzung);
    const qint64 von = std::max<qint64>(0, hundertstel(schaetzung - spiel));
    const qint64 bis = std::max<qint64>(von, hundertstel(schaetzung + spiel));
    const auto text = [](qint64 k) { return (Decimal(k) / Decimal(10000)).toText(); };
    for (const qint64 stufe : {100, 10, 1}) {
        std::vector<qint64> kandidaten;
        for (qint64 k = (von + stufe - 1) / stufe * stufe; k <= bis; k += stufe)
            kandidaten.push_back(k);
        std::stable_sort(kandidaten.begin(), kandidaten.end(),
                         [mitte](qint64 a, qint64 b) { return std::abs(a - mitte) < std::abs(b - mitte); });
        for (const qint64 k : kandidaten)
            if (gibt(Decimal(k) / Decimal(10000)))
                return text(k);
    }
    return text(std::max<qint64>(0, mitte));
}

} // namespace

Steuersaetze SaetzeDerSummen(const Beleg& b, const Steuersaetze& vorzug) {
    std::vector<Positionsbetrag> rows;
    rows.reserve(b.Zeilen.size());
    for (const auto& z : b.Zeilen)
        rows.push_back({z.S, z.E, z.G, z.mwst2});
    // As the editor works it out: gross unless the net option is chosen.
    const bool brutto = !b.Netto;
    return {satzDerSumme(rows, false, b.MWST, brutto, vorzug.satz1),
            satzDerSumme(rows, true, b.MWST2, brutto, vorzug.satz2)};
}

} // namespace belege
