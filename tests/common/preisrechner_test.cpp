#include "common/belegwerk_ctrl.h"
#include "common/preisrechner.h"
#include "common/vat.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace common;

TEST(BruttoNettoRechnung, ConvertsEitherWay) {
    const struct {
        const char *brutto, *netto, *rate, *outBrutto, *outNetto;
    } cases[] = {
        {"119", "", "0,19", "119,00", "100,00"},
        {"10", "", "0,19", "10,00", "8,40"},
        {"", "8,40", "0,19", "10,00", "8,40"},
        {"0,41", "", "0,19", "0,41", "0,34"},
        {"", "0,34", "0,19", "0,40", "0,34"},
        {"", "100", "0,07", "107,00", "100,00"},
        {"abc", "", "0,19", "abc", ""}, // no number: nothing computed
        // Three decimals typed: rounded and shown, never emptied.
        {"10,835", "", "0,19", "10,84", "9,11"},
        {"", "8,405", "0,19", "10,00", "8,40"},
    };
    for (const auto& c : cases) {
        BruttoNettoFelder f{QString::fromUtf8(c.brutto), QString::fromUtf8(c.netto)};
        EXPECT_EQ(umrechnen(f, c.rate), UmrechnenErgebnis::Berechnet);
        EXPECT_EQ(f.brutto, c.outBrutto) << c.brutto << "|" << c.netto;
        EXPECT_EQ(f.netto, c.outNetto) << c.brutto << "|" << c.netto;
    }
}

TEST(BruttoNettoRechnung, RefusesBothOrNeither) {
    BruttoNettoFelder both{"119", "100"};
    EXPECT_EQ(umrechnen(both, "0,19"), UmrechnenErgebnis::BeideGefuellt);
    EXPECT_TRUE(both.brutto.isEmpty() && both.netto.isEmpty());
    BruttoNettoFelder none{"", ""};
    EXPECT_EQ(umrechnen(none, "0,19"), UmrechnenErgebnis::BeideLeer);
}

TEST(Margenrechnung, FillsTheOtherThreeFields) {
    // EK 100,00, rate 0,19 throughout.
    const struct {
        MargenFelder in;
        const char *margeP, *marge, *vkNetto, *vkBrutto;
    } cases[] = {
        {{"100", "30", "", "", ""}, "30,00", "30,00", "130,00", "154,70"},
        {{"100", "150", "", "", ""}, "150,00", "50,00", "150,00", "178,50"},
        {{"100", "100", "", "", ""}, "100,00", "0,00", "100,00", "119,00"},
        {{"100", "99,99", "", "", ""}, "99,99", "99,99", "199,99", "237,99"},
        {{"100", "", "25", "", ""}, "25,00", "25,00", "125,00", "148,75"},
        {{"100", "", "", "250", ""}, "250,00", "150,00", "250,00", "297,50"},
        {{"100", "", "", "", "119"}, "0,00", "0,00", "100,00", "119,00"},
        {{"100", "-10", "", "", ""}, "-10,00", "-10,00", "90,00", "107,10"},
        // A mark-up of 1000 % stays 1000 %; only shares below 200 % read back as mark-ups.
        {{"100", "", "", "1000", ""}, "1000,00", "900,00", "1000,00", "1190,00"},
        // A negative margin reads back as a negative mark-up.
        {{"100", "", "-50", "", ""}, "-50,00", "-50,00", "50,00", "59,50"},
    };
    for (const auto& c : cases) {
        MargenFelder f = c.in;
        const auto r = margeBerechnen(f, "0,19");
        EXPECT_TRUE(r.meldung.isEmpty()) << r.meldung.toStdString();
        EXPECT_EQ(f.nek, "100,00");
        EXPECT_EQ(f.margeP, c.margeP) << c.in.margeP.toStdString() << c.in.marge.toStdString();
        EXPECT_EQ(f.marge, c.marge);
        EXPECT_EQ(f.vkNetto, c.vkNetto);
        EXPECT_EQ(f.vkBrutto, c.vkBrutto);
    }
}

TEST(Margenrechnung, Refusals) {
    const struct {
        MargenFelder in;
        const char* meldung;
        MargenFeld fokus;
        const char* vkBruttoAfter;
    } cases[] = {
        {{"", "30", "", "", ""}, "Ohne Einkaufspreis ist keine Berechnung möglich!", MargenFeld::NEK, ""},
        {{"100", "", "", "", ""}, "Keine Berechnung möglich, da zu wenig Angaben!", MargenFeld::MargeP, ""},
        {{"100", "", "", "90", ""},
         "Gewünschte VK-Nettopreis ist kleiner als der Einkaufspreis!\nBerechnung abgebrochen!",
         MargenFeld::VKNetto,
         ""},
        {{"100", "", "", "", "90"},
         "Gewünschte VK-Bruttopreis ist kleiner als der Einkaufspreis!\nBerechnung abgebrochen!",
         MargenFeld::VKBrutto,
         "90"},
        {{"100", "", "", "", "110"},
         "Berechneter VK-Nettopreis ist kleiner als der Einkaufspreis!\nBerechnung abgebrochen!",
         MargenFeld::VKBrutto,
         "110,00"},
    };
    for (const auto& c : cases) {
        MargenFelder f = c.in;
        const auto r = margeBerechnen(f, "0,19");
        EXPECT_EQ(r.meldung, QString::fromUtf8(c.meldung));
        EXPECT_EQ(r.fokus, c.fokus);
        EXPECT_EQ(f.vkBrutto, c.vkBruttoAfter);
        EXPECT_TRUE(f.vkNetto.isEmpty() || f.vkNetto == c.in.vkNetto);
    }
}

TEST(Margenrechnung, ZeroPurchasePriceGivesNoPercentage) {
    MargenFelder f{"0", "", "", "50", ""};
    const auto r = margeBerechnen(f, "0,19");
    EXPECT_TRUE(r.meldung.isEmpty());
    EXPECT_EQ(f.marge, "50,00");
    EXPECT_TRUE(f.margeP.isEmpty());
    MargenFelder g{"0", "30", "", "", ""};
    margeBerechnen(g, "0,19");
    EXPECT_EQ(g.vkNetto, "0,00");
}

// A rate that is no number (none set, or config.txt holding no rate) is never read as 0 %: nothing
// is worked out and every field stays as typed.
TEST(Preisrechnung, NothingIsWorkedOutWithoutARate) {
    for (const char* rate : {"", "abc", "19.5"}) {
        SCOPED_TRACE(rate);
        EXPECT_FALSE(bruttoAusNetto("10", rate));
        EXPECT_FALSE(nettoAusBrutto("11,90", rate));
        for (BruttoNettoFelder f : {BruttoNettoFelder{"", "10"}, BruttoNettoFelder{"11,9", ""},
                                    BruttoNettoFelder{"1", "2"}, BruttoNettoFelder{"", ""}}) {
            const BruttoNettoFelder vorher = f;
            EXPECT_EQ(umrechnen(f, rate), UmrechnenErgebnis::KeinSteuersatz);
            EXPECT_EQ(f.brutto, vorher.brutto);
            EXPECT_EQ(f.netto, vorher.netto);
        }
        MargenFelder m{"100", "30", "", "", ""};
        const auto r = margeBerechnen(m, rate);
        EXPECT_TRUE(r.keinSteuersatz);
        EXPECT_TRUE(r.meldung.isEmpty());
        EXPECT_EQ(m.nek, "100");
        EXPECT_EQ(m.margeP, "30");
        EXPECT_TRUE(m.vkNetto.isEmpty() && m.vkBrutto.isEmpty() && m.marge.isEmpty());
    }
    // The editors' two conversions at a rate.
    EXPECT_EQ(bruttoAusNetto("10", "0,19").value_or("-"), "11,90");
    EXPECT_EQ(bruttoAusNetto("10", "0").value_or("-"), "10,00");
    EXPECT_EQ(nettoAusBrutto("11,9", "0,19").value_or("-"), "10,00");
    EXPECT_FALSE(bruttoAusNetto("abc", "0,19"));
}

// The editors' net and gross price: a price left while the rate is none owes its partner, which
// the next save works out from the price left last at the rate then set; nothing owed, nothing
// is worked out again.
TEST(Preispaar, APriceLeftWithoutARateIsWorkedOutLaterFromThePriceLeftLast) {
    using Q = Preispaar::Quelle;
    const struct {
        const char* wie;
        std::vector<std::pair<Q, QString>> verlassen; // box left, with what it holds then
        QString brutto, netto;                        // the boxes before
        const char *nachBrutto, *nachNetto;           // after the save's step at 0,19
    } faelle[] = {
        {"net typed", {{Q::Netto, "500,00"}}, "549,95", "500,00", "595,00", "500,00"},
        {"gross typed", {{Q::Brutto, "119,00"}}, "119,00", "462,14", "119,00", "100,00"},
        {"net, then gross typed",
         {{Q::Netto, "500,00"}, {Q::Brutto, "119,00"}},
         "119,00",
         "500,00",
         "119,00",
         "100,00"},
        {"gross, then net typed",
         {{Q::Brutto, "119,00"}, {Q::Netto, "10,00"}},
         "119,00",
         "10,00",
         "11,90",
         "10,00"},
        // A new article: the gross price was never there.
        {"net typed, gross empty", {{Q::Netto, "10,00"}}, "", "10,00", "11,90", "10,00"},
        // Emptied: nothing to work out from, the other price stays.
        {"net emptied", {{Q::Netto, ""}}, "549,95", "", "549,95", ""},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.wie);
        Preispaar paar;
        BruttoNettoFelder f{c.brutto, c.netto};
        for (const auto& [quelle, text] : c.verlassen) {
            (quelle == Q::Netto ? f.netto : f.brutto) = text;
            paar.offenLassen(quelle); // typed
            const BruttoNettoFelder vorher = f;
            paar.rechnen(f, quelle, "");
            EXPECT_EQ(f.brutto, vorher.brutto); // nothing at 0 %
            EXPECT_EQ(f.netto, vorher.netto);
        }
        paar.nachholen(f, "");
        EXPECT_EQ(f.brutto, c.brutto);
        EXPECT_EQ(f.netto, c.netto);
        paar.nachholen(f, "0,19");
        EXPECT_EQ(f.brutto, c.nachBrutto);
        EXPECT_EQ(f.netto, c.nachNetto);
    }

    // Typed and left: worked out, nothing owed. A pair as it was read (nothing typed) stays, its
    // boxes left, saved or the rate changed, even one that does not match the rate.
    Preispaar paar;
    BruttoNettoFelder f{"", "10"};
    paar.offenLassen(Q::Netto);
    paar.rechnen(f, Q::Netto, "0,19");
    EXPECT_EQ(f.brutto, "11,90");
    EXPECT_FALSE(paar.offen());
    paar.vergessen();
    f = {"549,95", "462,13"};
    paar.rechnen(f, Q::Netto, "0,19");
    paar.rechnen(f, Q::Brutto, "0,19");
    paar.nachholen(f, "0,19");
    paar.neuRechnen(f, "0,16");
    EXPECT_EQ(f.brutto, "549,95");
    EXPECT_EQ(f.netto, "462,13");
    // The box left untouched (the gross price from before) while the net price typed is owed:
    // nothing worked out from it, the net price typed stays, and the save works the gross out.
    f = {"549,95", "500,00"};
    paar.offenLassen(Q::Netto);
    paar.rechnen(f, Q::Netto, "");
    paar.rechnen(f, Q::Brutto, "0,19");
    EXPECT_EQ(f.brutto, "549,95");
    EXPECT_EQ(f.netto, "500,00");
    EXPECT_TRUE(paar.offen());
    paar.nachholen(f, "0,19");
    EXPECT_EQ(f.brutto, "595,00");
    EXPECT_EQ(f.netto, "500,00");
    EXPECT_FALSE(paar.offen());
    // A net price that is no number, typed last: the gross price typed before is not worked out
    // over it.
    f = {"119,00", "462,14"};
    paar.offenLassen(Q::Brutto);
    paar.rechnen(f, Q::Brutto, "");
    ASSERT_TRUE(paar.offen());
    f.netto = "abc";
    paar.offenLassen(Q::Netto);
    paar.nachholen(f, "0,19");
    EXPECT_EQ(f.netto, "abc");
    EXPECT_EQ(f.brutto, "119,00");
    // The boxes filled from a record: nothing owed.
    paar.vergessen();
    f = {"549,95", "500,00"};
    paar.nachholen(f, "0,19");
    EXPECT_EQ(f.brutto, "549,95");
}

// The rate changed between two valid values: the partner of the box typed last is worked out again
// at it, owed or not; leaving the other box, which nobody typed into, works nothing out.
TEST(Preispaar, ARateChangedWorksThePriceOutAgainFromTheBoxTypedLast) {
    using Q = Preispaar::Quelle;
    const struct {
        const char* wie;
        Q getippt;
        BruttoNettoFelder eingabe, bei19, bei16;
    } faelle[] = {
        {"net typed", Q::Netto, {"", "100"}, {"119,00", "100"}, {"116,00", "100"}},
        {"gross typed", Q::Brutto, {"119", "90,00"}, {"119", "100,00"}, {"119", "102,59"}},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.wie);
        Preispaar paar;
        BruttoNettoFelder f = c.eingabe;
        paar.offenLassen(c.getippt);
        paar.rechnen(f, c.getippt, "0,19");
        EXPECT_EQ(f.brutto, c.bei19.brutto);
        EXPECT_EQ(f.netto, c.bei19.netto);
        const Q andere = c.getippt == Q::Netto ? Q::Brutto : Q::Netto;
        paar.rechnen(f, andere, "0,16");
        EXPECT_EQ(f.brutto, c.bei19.brutto);
        EXPECT_EQ(f.netto, c.bei19.netto);
        paar.neuRechnen(f, "0,16");
        EXPECT_EQ(f.brutto, c.bei16.brutto);
        EXPECT_EQ(f.netto, c.bei16.netto);
        // Left again, saved: the price typed stays, its partner at 16 %.
        paar.rechnen(f, andere, "0,16");
        paar.nachholen(f, "0,16");
        EXPECT_EQ(f.brutto, c.bei16.brutto);
        EXPECT_EQ(f.netto, c.bei16.netto);
        // Without a rate the partner stays as it is, owed until a rate comes.
        paar.neuRechnen(f, "");
        EXPECT_TRUE(paar.offen());
        EXPECT_EQ(f.brutto, c.bei16.brutto);
        EXPECT_EQ(f.netto, c.bei16.netto);
        paar.nachholen(f, "0,19");
        EXPECT_EQ(f.brutto, c.bei19.brutto);
        EXPECT_EQ(f.netto, c.bei19.netto);
    }
}

// The rate the price windows use: none while the settings' finding holds a rate that is none,
// also where the setting still holds the rate read before.
TEST(Preisrechnung, TheRateIsNoneWhileTheSettingsHoldNone) {
    namespace B = Belegwerk_Ctrl;
    B::resetAll();
    B::MWSTSatz = "0,19";
    B::MWSTSatz2 = "0,07";
    EXPECT_EQ(Steuersatz(false), "0,19");
    EXPECT_EQ(Steuersatz(true), "0,07");
    B::UngueltigeSaetze = {{"MWSTSatz", "19.5"}};
    EXPECT_EQ(Steuersatz(false), "");
    EXPECT_EQ(Steuersatz(true), "");
    B::UngueltigeSaetze.clear();
    B::MWSTSatz2.clear(); // missing
    EXPECT_EQ(Steuersatz(false), "");
    B::resetAll();
}

TEST(Mehrwertsteuer, FractionToPercentAndLabel) {
    EXPECT_EQ(fractionToPercent("0,19"), "19");
    EXPECT_EQ(fractionToPercent("0,07"), "7");
    EXPECT_EQ(fractionToPercent("0,075"), "7,5");
    EXPECT_EQ(mwstLabel("0,07"), "7% MWST");
    EXPECT_EQ(mwstLabel("0,075"), "7,5% MWST");
    // The stock item editor's caption as well: a rate of 20 % is no "2%", none is "% MWST".
    EXPECT_EQ(mwstLabel("0,2"), "20% MWST");
    EXPECT_EQ(mwstLabel(""), "% MWST");
}
