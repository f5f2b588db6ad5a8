// Inserting and deleting positions: contents move between the fixed rows.
#include "editor_fixture.h"

#include <map>

using testsupport::EditorTest;

namespace {

QString name(int k) {
    return QStringLiteral("P%1").arg(k);
}

// Fills the rows with "P<k>" as description, quantity 1 and price k + 1; P3 carries the second rate.
void fuellen(ABRGForm& f, const std::vector<int>& zeilen) {
    for (int k : zeilen) {
        belege::Zeileninhalt z;
        z.LGNr = QStringLiteral("#%1").arg(k, 5, 10, QLatin1Char('0'));
        z.S = "1";
        // Prices differ per position, so a total tells which one is missing: P0 costs "1,00", P16
        // "17,00".
        z.E = QString::number(k + 1) + ",00";
        z.B = name(k);
        z.mwst2 = k == 3;
        f.setZeileninhalt(k, z);
    }
}

// n itself is included: bis(4) gives the five rows 0 to 4, bis(16) fills all 17 rows of one page.
std::vector<int> bis(int n) {
    std::vector<int> v;
    for (int k = 0; k <= n; ++k)
        v.push_back(k);
    return v;
}

// Every row holds exactly the expected position (by description) or nothing.
void pruefeZeilen(const ABRGForm& f, const std::map<int, int>& erwartet) {
    for (int r = 0; r < f.rowCount(); ++r) {
        const auto z = f.zeileninhalt(r);
        const auto it = erwartet.find(r);
        if (it == erwartet.end()) {
            EXPECT_FALSE(z.belegt()) << "Zeile " << r << " hält " << z.B.toStdString();
            // The tick travels with its position, so an emptied row must lose it; a box left
            // ticked after P3 moved on would show here.
            EXPECT_FALSE(z.mwst2) << "Zeile " << r;
        } else {
            EXPECT_EQ(z.B, name(it->second)) << "Zeile " << r;
            EXPECT_EQ(z.mwst2, it->second == 3) << "Zeile " << r;
        }
    }
}

std::map<int, int> gleich(const std::vector<int>& zeilen) {
    std::map<int, int> m;
    for (int k : zeilen)
        m[k] = k;
    return m;
}

} // namespace

TEST_F(EditorTest, ZeileHinzufuegen) {
    // Inserting below row 10 on a full page: P0 to P10 stay, P11 to P16 go to rows 12 to 17. Row
    // 11 has no entry and must therefore be empty.
    std::map<int, int> fall2 = gleich(bis(10));
    for (int k = 11; k <= 16; ++k)
        fall2[k + 1] = k;
    // The last row, 16, decides whether a page is added. If it is occupied, its content needs row
    // 17, so 17 rows become 34. If it is empty, the shift overwrites it and 17 rows stay, unless
    // it is the current row: the new row is then 17, which needs the second page even with nothing
    // filled in.
    const struct {
        const char* name;
        std::vector<int> belegt;
        int akt;
        int zeilenNachher;
        std::map<int, int> erwartet;
    } faelle[] = {
        {"Zeilen 3 und 4 rücken nach unten", bis(4), 2, 17, {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {5, 4}}},
        {"volle letzte Zeile: erst eine Seite mehr", bis(16), 10, 34, fall2},
        {"leere letzte Zeile wird überschrieben", bis(5), 15, 17, gleich(bis(5))},
        {"belegte letzte Zeile rückt auf die neue Seite", {16}, 15, 34, {{17, 16}}},
        {"leere letzte Zeile als aktuelle Zeile", {}, 16, 34, {}},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        auto& f = oeffnenAktiv();
        fuellen(f, c.belegt);
        f.aktZeile = c.akt;
        f.Command13_Click();
        EXPECT_EQ(f.rowCount(), c.zeilenNachher);
        pruefeZeilen(f, c.erwartet);
        EXPECT_EQ(f.aktZeile, c.akt + 1);
        EXPECT_EQ(fokus(), f.LGNr[c.akt + 1].data());
        EXPECT_FALSE(f.Zeilezufügen);
        if (c.zeilenNachher == 34) {
            EXPECT_EQ(f.Pos[17]->text(), "18*");
        }
        EXPECT_EQ(Belegwerk_Ctrl::ZeilenProSeite, c.zeilenNachher);
        // The next case has to start from a newly opened editor, as contents or a second page left
        // over would upset its counts.
        forms::unload<ABRGForm>();
    }
}

TEST_F(EditorTest, AktuelleZeileLoeschen) {
    auto& f = oeffnenAktiv();
    fuellen(f, bis(16));
    f.Berechnen();
    // Quantity 1 at prices 1 to 17: 17 * 18 / 2 = 153.
    EXPECT_EQ(f.Gesamt->text(), "153,00");

    f.aktZeile = 2; // P3 with its ticked box moves up into row 2
    f.Command14_Click();
    std::map<int, int> m = gleich(bis(1));
    // P3 to P16 go up one row; row 16 gets no entry and must be empty.
    for (int k = 3; k <= 16; ++k)
        m[k - 1] = k;
    pruefeZeilen(f, m);
    EXPECT_EQ(fokus(), f.LGNr[2].data());
    EXPECT_EQ(f.aktZeile, 2);
    EXPECT_EQ(f.Gesamt->text(), "150,00"); // without the deleted 3,00

    f.aktZeile = 16; // the last row: only it is emptied
    f.Command14_Click();
    pruefeZeilen(f, m);
    EXPECT_EQ(f.rowCount(), 17);
}

TEST_F(EditorTest, LeereZweiteSeiteBleibtStehen) {
    auto& f = oeffnenAktiv(34);
    fuellen(f, {17, 18, 19});
    for (int i = 0; i < 3; ++i) {
        // Row 17 each time: a deletion pulls the following positions up, so P18 and then P19
        // arrive there.
        f.aktZeile = 17;
        f.Command14_Click();
    }
    pruefeZeilen(f, {});
    EXPECT_EQ(f.rowCount(), 34);
    EXPECT_EQ(f.VScroll1->maximum(), 20);
}

TEST_F(EditorTest, KlickAufZweitenSatzMachtZeileAktuell) {
    auto& f = oeffnenAktiv();
    EditorTest::zeile(f, 5, "2", "50");
    EditorTest::zeile(f, 6, "1", "10");
    // The click has to make row 5 current without aktZeile being set here. It also changes the tax
    // split: 2 * 50 = 100 at 7 % gives 7,00, the 10 of row 6 at 19 % gives 1,90.
    QTest::mouseClick(f.MWST2_Check[5], Qt::LeftButton);
    ASSERT_TRUE(f.MWST2_Check[5]->isChecked());
    EXPECT_EQ(f.Gesamt->text(), "110,00");
    EXPECT_EQ(f.MWST->text(), "1,90");
    EXPECT_EQ(f.MWST2->text(), "7,00");
    EXPECT_EQ(f.aktZeile, 5);
    EXPECT_EQ(f.fokuszeile(), 5);
    EXPECT_TRUE(gelb(f.LGNr[5]) && gelb(f.G[5]));

    f.Command13_Click(); // inserts below row 5
    EXPECT_FALSE(f.zeileninhalt(6).belegt());
    EXPECT_EQ(f.zeileninhalt(7).S, "1");
    EXPECT_EQ(f.aktZeile, 6);
}

// Leaving a price with three decimals rounds it half to even and keeps the line total; a text
// that is no amount stays as typed.
TEST_F(EditorTest, PreisMitDreiNachkommastellenGehtNichtVerloren) {
    auto& f = oeffnen();
    // 0,835 goes to the even 0,84 and 10,845 to the even 10,84, where rounding half up would give
    // 10,85. The total comes from the rounded price: 2 * 0,84 = 1,68, not 2 * 0,835 = 1,67.
    const struct {
        const char *s, *e, *preis, *gesamt;
    } faelle[] = {
        {"2", "0,835", "0,84", "1,68"}, {"1", "10,845", "10,84", "10,84"}, {"3", "1,5", "1,50", "4,50"}};
    for (const auto& c : faelle) {
        f.S[0]->setText(c.s);
        f.E[0]->setText(c.e);
        f.Feld_LostFocus(belege::Zeilenfeld::E, 0);
        EXPECT_EQ(f.E[0]->text(), c.preis) << c.e;
        EXPECT_EQ(f.G[0]->text(), c.gesamt) << c.e;
    }
    f.E[0]->setText("x,yzw");
    f.Feld_LostFocus(belege::Zeilenfeld::E, 0);
    EXPECT_EQ(f.E[0]->text(), "x,yzw");
}
