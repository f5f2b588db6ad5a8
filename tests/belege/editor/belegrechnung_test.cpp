/*
 * Checks the arithmetic of a document on plain text values, without a form: amounts and rates go
 * in as strings with a decimal comma and come out the same way. Berechnen rewrites the price and
 * line total of the rows it is given and returns the totals, while SaetzeDerSummen goes the
 * opposite way and finds the rates from rows and VAT amounts. One test chains the two, so that the
 * rates found have to reproduce the amounts they came from. The remaining tables cover price
 * conversion, the percent texts and the rules for starting an article search. The cases are
 * independent of each other, and their order does not matter.
 */
#include "belege/beleg.h"
#include "belege/editor/belegrechnung.h"
#include "belege/editor/zeilenregeln.h"
#include "common/vat.h"

#include <gtest/gtest.h>

using namespace belege;

namespace {

// A row holds the input (quantity, price, line total, second-rate flag) followed by the price and
// line total expected afterwards, because the calculation changes both in place.
struct Zeile {
    const char *s, *e, *g;
    bool mwst2;
    const char *eNachher, *gNachher;
};

struct Fall {
    const char* name;
    std::vector<Zeile> zeilen;
    bool brutto;
    const char *gesamt, *mwst, *mwst2, *betrag;
    // The rates have defaults, so a case names them when it needs others. The last case does so
    // with an empty first rate.
    const char* satz1 = "0,19";
    const char* satz2 = "0,07";
};

} // namespace

TEST(Belegrechnung, Berechnen) {
    // Line totals use the price before it is rounded: 2 × 3,333 gives 6,67, although the price is
    // then shown as 3,33. Ties go to the even digit, so 0,125 becomes 0,12. VAT is rounded once
    // per rate: 19 % of 0,09 is 0,0171, hence 0,02, whereas rounding three rows of 0,03 separately
    // would give 0,03. For gross prices, 0,30 contains 0,0479, hence 0,05, and not three times
    // 0,02. A quantity that is no number, such as "1 St", leaves price and line total untouched,
    // and the total still counts.
    const Fall faelle[] = {
        {"leeres Raster netto", {{"", "", "", false, "", ""}}, false, "0,00", "0,00", "0,00", "0,00"},
        {"leeres Raster brutto", {{"", "", "", false, "", ""}}, true, "0,00", "0,00", "0,00", "0,00"},
        {"Zeilensumme aus dem ungerundeten Preis",
         {{"2", "3,333", "", false, "3,33", "6,67"}},
         false,
         "6,67",
         "1,27",
         "0,00",
         "7,94"},
        {"Hälfte zur geraden Ziffer",
         {{"1", "0,125", "", false, "0,12", "0,12"}},
         false,
         "0,12",
         "0,02",
         "0,00",
         "0,14"},
        {"leerer Preis leert die Zeilensumme",
         {{"2", "", "5,00", false, "", ""}},
         false,
         "0,00",
         "0,00",
         "0,00",
         "0,00"},
        {"keine Zahl behält die Zeilensumme und zählt sie",
         {{"1 St", "10", "4,00", false, "10", "4,00"}},
         false,
         "4,00",
         "0,76",
         "0,00",
         "4,76"},
        {"Tausenderpunkte",
         {{"1", "1.234,5", "", false, "1234,50", "1234,50"}},
         false,
         "1234,50",
         "234,56",
         "0,00",
         "1469,06"},
        {"Menge 12.5 ist keine Zahl",
         {{"12.5", "1", "", false, "1", ""}},
         false,
         "0,00",
         "0,00",
         "0,00",
         "0,00"},
        {"Steuer einmal auf die Summe gerundet",
         {{"1", "0,03", "", false, "0,03", "0,03"},
          {"1", "0,03", "", false, "0,03", "0,03"},
          {"1", "0,03", "", false, "0,03", "0,03"}},
         false,
         "0,09",
         "0,02",
         "0,00",
         "0,11"},
        {"zwei Sätze netto",
         {{"1", "100", "", false, "100,00", "100,00"}, {"1", "50", "", true, "50,00", "50,00"}},
         false,
         "150,00",
         "19,00",
         "3,50",
         "172,50"},
        // Gross prices contain the VAT: 100,00 holds 15,97 at 19 %, 50,00 holds 3,27 at 7 %.
        {"zwei Sätze brutto",
         {{"1", "100", "", false, "100,00", "100,00"}, {"1", "50", "", true, "50,00", "50,00"}},
         true,
         "150,00",
         "15,97",
         "3,27",
         "150,00"},
        {"119,00 brutto enthält 19,00",
         {{"1", "119", "", false, "119,00", "119,00"}},
         true,
         "119,00",
         "19,00",
         "0,00",
         "119,00"},
        {"enthaltene Steuer einmal gerundet",
         {{"1", "0,10", "", false, "0,10", "0,10"},
          {"1", "0,10", "", false, "0,10", "0,10"},
          {"1", "0,10", "", false, "0,10", "0,10"}},
         true,
         "0,30",
         "0,05",
         "0,00",
         "0,30"},
        {"negative Menge",
         {{"-2", "10", "", false, "10,00", "-20,00"}, {"1", "50", "", false, "50,00", "50,00"}},
         false,
         "30,00",
         "5,70",
         "0,00",
         "35,70"},
        {"leerer Satz gibt 0,00",
         {{"1", "100", "", false, "100,00", "100,00"}},
         false,
         "100,00",
         "0,00",
         "0,00",
         "100,00",
         ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The rows are built anew for each case, because the calculation writes into them. The
        // table keeps the expected texts for the comparison below.
        std::vector<Positionsbetrag> rows;
        for (const auto& z : f.zeilen)
            rows.push_back({QString::fromUtf8(z.s), QString::fromUtf8(z.e), QString::fromUtf8(z.g), z.mwst2});
        const auto summen = Berechnen(rows, QString::fromUtf8(f.satz1), QString::fromUtf8(f.satz2), f.brutto);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].E, QString::fromUtf8(f.zeilen[i].eNachher)) << "E " << i;
            EXPECT_EQ(rows[i].G, QString::fromUtf8(f.zeilen[i].gNachher)) << "G " << i;
        }
        EXPECT_EQ(summen.Gesamt, f.gesamt);
        EXPECT_EQ(summen.MWST, f.mwst);
        EXPECT_EQ(summen.MWST2, f.mwst2);
        EXPECT_EQ(summen.Betrag, f.betrag);
    }
}

TEST(Belegrechnung, PreisUmrechnen) {
    // Each conversion rounds to cents, so going there and back can lose one: 0,41 gross is 0,34
    // net, and 0,34 net is 0,40 gross. Empty or non-numeric text comes back unchanged. An empty
    // rate adds nothing, but the amount is still formatted, so 10 becomes 10,00.
    const struct {
        const char *betrag, *satz;
        bool zuBrutto;
        const char* ergebnis;
    } faelle[] = {
        {"100,00", "0,19", true, "119,00"}, {"119,00", "0,19", false, "100,00"},
        {"100,00", "0,07", true, "107,00"}, {"0,41", "0,19", false, "0,34"},
        {"0,34", "0,19", true, "0,40"},     {"", "0,19", true, ""},
        {"abc", "0,19", true, "abc"},       {"10", "", true, "10,00"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(PreisUmrechnen(f.betrag, f.satz, f.zuBrutto), QString::fromUtf8(f.ergebnis))
            << f.betrag << " " << f.satz;
}

TEST(Belegrechnung, MwstProzent) {
    // The percent text has as many decimals as the rate needs: 0,0750 loses its trailing zero and
    // gives 7,5%, while 0,2 gives 20% without a comma.
    const struct {
        const char *satz, *text;
    } faelle[] = {{"0,19", "19%"},    {"0,16", "16%"},    {"0,07", "7%"},       {"0,075", "7,5%"},
                  {"0,195", "19,5%"}, {"0,2", "20%"},     {"0,25", "25%"},      {"1", "100%"},
                  {"0", "0%"},        {"0,0750", "7,5%"}, {"0,00001", "0,001%"}};
    for (const auto& f : faelle) {
        EXPECT_EQ(MwstProzent(f.satz), f.text) << f.satz;
        // The calculators' label says the same.
        EXPECT_EQ(common::mwstLabel(f.satz), QString(f.text) + " MWST") << f.satz;
    }
}

// A stored document names no rate: the rate beside each VAT amount is found from its rows.
TEST(Belegrechnung, SaetzeDerSummen) {
    const struct {
        const char* fall;
        std::vector<Zeileninhalt> zeilen;
        bool netto;
        const char *mwst, *mwst2;
        // These are the rates tried first. They also remain as the result where the rows and
        // amounts give no better answer, for example when the amount is no number or no row
        // carries that rate.
        const char *vorzug1, *vorzug2;
        const char *satz1, *satz2;
    } faelle[] = {
        {"19 % while 16 % is set",
         {{"", "", "1", "Pumpe", "100,00", "100,00", false}},
         true,
         "19,00",
         "0,00",
         "0,16",
         "0,05",
         "0,19",
         "0,05"},
        {"both rates other than the ones set",
         {{"", "", "2", "Kabel", "10,00", "20,00", false}, {"", "", "1", "Buch", "10,00", "10,00", true}},
         true,
         "3,80",
         "0,70",
         "0,16",
         "0,05",
         "0,19",
         "0,07"},
        {"gross: the share contained",
         {{"", "", "1", "Pumpe", "119,00", "119,00", false}},
         false,
         "19,00",
         "0,00",
         "0,16",
         "0,05",
         "0,19",
         "0,05"},
        {"the rate named first where it gives the amount too",
         {{"", "", "1", "Scheibe", "0,05", "0,05", false}},
         true,
         "0,01",
         "0,00",
         "0,16",
         "0,05",
         "0,16",
         "0,05"},
        {"a tenth of a percent",
         {{"", "", "1", "Saatgut", "200,00", "200,00", false}},
         true,
         "21,00",
         "0,00",
         "0,19",
         "0,07",
         "0,105",
         "0,07"},
        {"no VAT at all",
         {{"", "", "1", "Porto", "5,00", "5,00", false}},
         true,
         "0,00",
         "0,00",
         "0,19",
         "0,07",
         "0",
         "0,07"},
        {"an amount that is no number",
         {{"", "", "1", "Pumpe", "100,00", "100,00", false}},
         true,
         "",
         "",
         "0,19",
         "0,07",
         "0,19",
         "0,07"},
        {"an amount without a row at its rate",
         {{"", "", "1", "Pumpe", "100,00", "100,00", true}},
         true,
         "5,00",
         "7,00",
         "0,19",
         "0,05",
         "0,19",
         "0,07"},
    };
    for (const auto& f : faelle) {
        Beleg b;
        b.Zeilen = f.zeilen;
        b.Netto = f.netto;
        // Net and gross are two separate fields of the document, so both have to be set, and to
        // opposite values.
        b.Brutto = !f.netto;
        b.MWST = f.mwst;
        b.MWST2 = f.mwst2;
        const Steuersaetze s = SaetzeDerSummen(b, {f.vorzug1, f.vorzug2});
        EXPECT_EQ(s.satz1, f.satz1) << f.fall;
        EXPECT_EQ(s.satz2, f.satz2) << f.fall;
    }
}

// Whatever rate worked the amounts out, the rate found gives them again; from whole amounts it is
// that rate itself.
TEST(Belegrechnung, SaetzeDerSummenGebenDieBetraegeWieder) {
    // The grids range from a plain 100,00 to amounts of a few cents, and include a negative price
    // and rows at the second rate.
    const std::vector<std::vector<Positionsbetrag>> raster = {
        {{"1", "100,00", "", false}},
        {{"3", "19,99", "", false}, {"2", "7,49", "", true}, {"1", "0,05", "", false}},
        {{"1", "0,05", "", false}, {"1", "0,03", "", true}},
        {{"12", "1.234,56", "", false}, {"1", "-20,00", "", false}, {"4", "2,50", "", true}},
    };
    for (const char* satz : {"0,19", "0,16", "0,07", "0,05", "0,105", "0,2", "0"}) {
        for (size_t r = 0; r < raster.size(); ++r) {
            for (bool brutto : {false, true}) {
                std::vector<Positionsbetrag> zeilen = raster[r];
                // The same rate is used for both groups of rows, so a single loop tests the search
                // for the first and for the second rate. The call also formats the prices and
                // fills the line totals that the document below takes over.
                const Belegsummen soll = Berechnen(zeilen, satz, satz, brutto);
                Beleg b;
                b.Netto = !brutto;
                b.Brutto = brutto;
                for (const auto& z : zeilen)
                    b.Zeilen.push_back({"", "", z.S, "", z.E, z.G, z.mwst2});
                b.MWST = soll.MWST;
                b.MWST2 = soll.MWST2;
                // Named the other rate, which gives other amounts.
                const QString anderer = QString(satz) == "0,16" ? "0,19" : "0,16";
                const Steuersaetze s = SaetzeDerSummen(b, {anderer, anderer});
                std::vector<Positionsbetrag> nochmal = zeilen;
                const Belegsummen ist = Berechnen(nochmal, s.satz1, s.satz2, brutto);
                EXPECT_EQ(ist.MWST, soll.MWST) << satz << " Raster " << r << " brutto " << brutto;
                EXPECT_EQ(ist.MWST2, soll.MWST2) << satz << " Raster " << r << " brutto " << brutto;
                // The rate itself is compared for the grids with large enough amounts. In grid 2
                // the first-rate row is 0,05, where 16 % and 19 % both give 0,01, so several rates
                // are right and the amounts alone decide.
                if (r == 0 || r == 3) {
                    EXPECT_EQ(s.satz1, satz) << " Raster " << r << " brutto " << brutto;
                }
            }
        }
    }
}

TEST(Belegrechnung, SatzAusProzent) {
    // Turning a rate into its percent text and back must lose nothing, tenths of a percent
    // included. Text without a number gives an empty rate and not "0", which would be a valid
    // rate.
    for (const char* satz : {"0,19", "0,07", "0,075", "0,105", "0,2", "1", "0"})
        EXPECT_EQ(SatzAusProzent(MwstProzent(satz)), satz) << satz;
    EXPECT_EQ(SatzAusProzent("%"), "");
    EXPECT_EQ(SatzAusProzent(""), "");
}

TEST(Zeilenregeln, SucheBeimVerlassen) {
    // The cases sit on both sides of each length limit. In LGNr six characters start no search and
    // seven do, unless the text begins with #. In ArtNr eight characters are still too short and
    // nine are enough, and a leading # makes no difference there. The field S starts none even
    // with thirteen digits.
    const struct {
        Zeilenfeld feld;
        const char* text;
        Suchart suche;
    } faelle[] = {
        {Zeilenfeld::LGNr, "#01001", Suchart::Keine},      {Zeilenfeld::LGNr, "#0100123", Suchart::Keine},
        {Zeilenfeld::LGNr, "123456", Suchart::Keine},      {Zeilenfeld::LGNr, "1234567", Suchart::EAN},
        {Zeilenfeld::LGNr, "4006381333931", Suchart::EAN}, {Zeilenfeld::ArtNr, "ABC00001", Suchart::Keine},
        {Zeilenfeld::ArtNr, "ABC000012", Suchart::EAN},    {Zeilenfeld::ArtNr, "#23456789", Suchart::EAN},
        {Zeilenfeld::S, "4006381333931", Suchart::Keine},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(sucheBeimVerlassen(f.feld, f.text), f.suche) << f.text;
    // With Ctrl+Enter the field alone decides which search runs, so no text is passed. The price
    // field has none.
    EXPECT_EQ(sucheBeiStrgEnter(Zeilenfeld::LGNr), Suchart::LagerNr);
    EXPECT_EQ(sucheBeiStrgEnter(Zeilenfeld::ArtNr), Suchart::ArtikelNr);
    EXPECT_EQ(sucheBeiStrgEnter(Zeilenfeld::E), Suchart::Keine);
}
