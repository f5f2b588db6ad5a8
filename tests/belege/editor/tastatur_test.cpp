// Keys and focus in the row grid.
#include "editor_fixture.h"

using platform::MsgResult;
using testsupport::EditorTest;

namespace {
// Sends the key to whatever has the focus at that moment, so a series of calls follows the focus
// as a person's typing would. A box must have the focus before the first call.
void taste(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
}
} // namespace

TEST_F(EditorTest, EnterLaeuftDieZeileEntlang) {
    auto& f = oeffnenAktiv();
    f.LGNr[0]->setFocus();
    // Some text in the stock number box, to show further down that plain Enter walks on without
    // looking it up or clearing it.
    QTest::keyClicks(f.LGNr[0], "x");
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f.ArtNr[0].data());
    // Ctrl with Shift does not start the lookup: the box is empty, and a failed lookup would have
    // brought the focus back to it.
    taste(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fokus(), f.S[0].data());
    taste(Qt::Key_Enter, Qt::KeypadModifier); // keypad Enter counts as Enter
    EXPECT_EQ(fokus(), f.B[0].data());
    taste(Qt::Key_Return, Qt::ControlModifier); // Ctrl+Enter outside the number fields is Enter
    EXPECT_EQ(fokus(), f.E[0].data());
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f.LGNr[1].data());
    EXPECT_EQ(f.LGNr[0]->text(), "x");

    // Ctrl+Enter in the number fields moves on and then looks the number up; an empty number
    // finds nothing and the focus comes back to its field.
    taste(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(fokus(), f.LGNr[1].data());
    f.ArtNr[1]->setFocus();
    taste(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(fokus(), f.ArtNr[1].data());

    // The failed lookups must leave the row markers on row 1 too, not just the focus.
    EXPECT_EQ(f.aktZeile, 1);
    EXPECT_EQ(f.fokuszeile(), 1);
    // The whole row is marked, including G, which Enter passes over on its way to the next row.
    EXPECT_TRUE(gelb(f.LGNr[1]) && gelb(f.ArtNr[1]) && gelb(f.S[1]) && gelb(f.B[1]) && gelb(f.E[1]) &&
                gelb(f.G[1]));
    EXPECT_FALSE(gelb(f.LGNr[0]) || gelb(f.E[0]) || gelb(f.G[0]));
}

TEST_F(EditorTest, MarkierungFolgtDemFokus) {
    auto& f = oeffnenAktiv();
    f.S[5]->setFocus();
    EXPECT_EQ(f.fokuszeile(), 5);
    EXPECT_EQ(f.aktZeile, 5);
    EXPECT_TRUE(gelb(f.B[5]));
    f.Text1->setFocus();
    // The two row markers part here: outside the grid there is no focus row, but aktZeile keeps
    // the last one, 5.
    EXPECT_EQ(f.fokuszeile(), std::nullopt);
    EXPECT_EQ(f.aktZeile, 5);
    for (int k = 0; k < f.rowCount(); ++k)
        EXPECT_FALSE(gelb(f.LGNr[k]) || gelb(f.G[k])) << k;
}

// Each case puts the focus in row von, scrolls to scrollVorher, presses the key and expects row
// nach and scroll value scrollNachher. Page keys move ten rows and stop at the ends: 1 goes to 11,
// 30 to 33, 4 to 0. Page up from 14 with the scroll at 3 reaches row 4 and leaves the scroll
// alone, while from 13 it reaches row 3, the first in the window, and scrolls to 0.
TEST_F(EditorTest, PfeilUndBildtasten) {
    auto& f = oeffnenAktiv(34);
    const struct {
        const char* name;
        belege::Zeilenfeld feld;
        int von, scrollVorher, key, nach, scrollNachher;
    } faelle[] = {
        {"hoch in Zeile 0", belege::Zeilenfeld::S, 0, 0, Qt::Key_Up, 0, 0},
        {"Bild hoch in Zeile 0", belege::Zeilenfeld::S, 0, 0, Qt::Key_PageUp, 0, 0},
        {"runter", belege::Zeilenfeld::ArtNr, 2, 0, Qt::Key_Down, 3, 0},
        {"runter in der letzten Zeile", belege::Zeilenfeld::B, 33, 20, Qt::Key_Down, 33, 20},
        {"runter unter das Fenster", belege::Zeilenfeld::LGNr, 12, 0, Qt::Key_Down, 13, 10},
        {"hoch über das Fenster", belege::Zeilenfeld::LGNr, 10, 10, Qt::Key_Up, 9, 0},
        {"Bild runter bis zur letzten Zeile", belege::Zeilenfeld::B, 30, 20, Qt::Key_PageDown, 33, 20},
        {"Bild runter", belege::Zeilenfeld::E, 1, 0, Qt::Key_PageDown, 11, 0},
        {"Bild hoch aus Zeile 4", belege::Zeilenfeld::S, 4, 3, Qt::Key_PageUp, 0, 0},
        {"Bild hoch bis an den Fensteranfang", belege::Zeilenfeld::S, 13, 3, Qt::Key_PageUp, 3, 0},
        {"Bild hoch im Fenster", belege::Zeilenfeld::S, 14, 3, Qt::Key_PageUp, 4, 3},
        {"Preis runter", belege::Zeilenfeld::E, 5, 0, Qt::Key_Down, 6, 0},
        {"Preis hoch", belege::Zeilenfeld::E, 5, 0, Qt::Key_Up, 4, 0},
        // The window was scrolled away from the focused row: one ten-row step, not two.
        {"Bild runter in der letzten Zeile", belege::Zeilenfeld::B, 33, 0, Qt::Key_PageDown, 33, 10},
        // Any key but the page keys in a price below the window scrolls down, Up included.
        {"Preis hoch unter dem Fenster", belege::Zeilenfeld::E, 13, 0, Qt::Key_Up, 12, 10},
        {"Menge hoch unter dem Fenster", belege::Zeilenfeld::S, 13, 0, Qt::Key_Up, 12, 0},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        // The focus has to be set before the scroll value: focusing a row below the window scrolls
        // by itself and would undo scrollVorher.
        f.zeilenfeld(c.feld, c.von)->setFocus();
        f.VScroll1->setValue(c.scrollVorher);
        taste(c.key);
        EXPECT_EQ(fokus(), f.zeilenfeld(c.feld, c.nach));
        EXPECT_EQ(f.VScroll1->value(), c.scrollNachher);
        // Holds also where the key cannot move the focus, as with Up in row 0.
        EXPECT_EQ(f.aktZeile, c.nach);
    }
}

TEST_F(EditorTest, FokusUnterhalbDesFenstersScrollt) {
    auto& f = oeffnenAktiv(34);
    f.B[12]->setFocus(); // value + 12 counts as visible
    EXPECT_EQ(f.VScroll1->value(), 0);
    // 13 is more than 0 + 12, so the window moves on, by ten rows at once.
    f.B[13]->setFocus();
    EXPECT_EQ(f.VScroll1->value(), 10);
}

TEST_F(EditorTest, TabLaeuftDurchZeilenUndSeiten) {
    auto& f = oeffnenAktiv();
    f.E[0]->setFocus();
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), f.LGNr[1].data());
    // The last row of a single page: Tab leaves the grid for the payment field.
    f.E[16]->setFocus();
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), f.Zahlungsweise.data());
    // Adds a page. The way out of the grid must move with it: row 16 now leads on to row 17, and
    // row 33 is the new last row.
    f.Command10_Click();
    f.E[16]->setFocus();
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), f.LGNr[17].data());
    f.E[33]->setFocus();
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), f.Zahlungsweise.data());
}

TEST_F(EditorTest, PreisBeimVerlassenFormatiert) {
    auto& f = oeffnenAktiv();
    f.S[0]->setText("2");
    // The total uses the rounded price: 1,235 becomes 1,24 and gives 2 × 1,24 = 2,48, where the
    // typed value would give 2,47. An empty price empties the row's total but leaves the sum at
    // "0,00". It follows a priced case, so an old amount left standing would show.
    const struct {
        const char *eingabe, *preis, *zeile, *gesamt;
    } faelle[] = {{"12", "12,00", "24,00", "24,00"},
                  {"12,5", "12,50", "25,00", "25,00"},
                  {"", "", "", "0,00"},
                  // More decimals than two: rounded half to even and kept, never emptied.
                  {"1,234", "1,23", "2,46", "2,46"},
                  {"1,235", "1,24", "2,48", "2,48"}};
    for (const auto& c : faelle) {
        f.E[0]->setFocus();
        f.E[0]->setText(c.eingabe);
        // Leaving the price box is what formats the price and recalculates; setting the text alone
        // is not relied on.
        f.B[0]->setFocus();
        EXPECT_EQ(f.E[0]->text(), c.preis) << c.eingabe;
        EXPECT_EQ(f.G[0]->text(), c.zeile) << c.eingabe;
        EXPECT_EQ(f.Gesamt->text(), c.gesamt) << c.eingabe;
    }
}

TEST_F(EditorTest, EnterImLetztenPreisFragtNachEinerSeite) {
    auto& f = oeffnenAktiv();
    EditorTest::zeile(f, 16, "3", "10,00");
    f.E[16]->setFocus();
    // The answer has to be queued before the key is pressed, since the question is asked while the
    // key is handled.
    dialogs().expectMsgBox("Wollen Sie das Formular um 1 Seite erweitern??", MsgResult::No);
    taste(Qt::Key_Return);
    EXPECT_EQ(f.rowCount(), 17);
    EXPECT_EQ(fokus(), f.E[16].data());
    // The row is calculated even though the page was refused: 3 × 10,00.
    EXPECT_EQ(f.Gesamt->text(), "30,00");
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(dialogs().boxes()[0].title, "Formular erweitern");
    EXPECT_EQ(dialogs().boxes()[0].buttons, platform::MsgButtons::YesNo);

    dialogs().expectMsgBox("Wollen Sie das Formular um 1 Seite erweitern??", MsgResult::Yes);
    taste(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f.rowCount(), 34);
    // After Yes the focus goes on to the first row of the new page, and the grid scrolls to bring
    // it into view.
    EXPECT_EQ(fokus(), f.LGNr[17].data());
    EXPECT_EQ(f.VScroll1->value(), 13);
}

TEST_F(EditorTest, RestzeichenNurInDerBeschreibung) {
    auto& f = oeffnenAktiv();
    EXPECT_TRUE(f.Label36->isHidden());
    // Set before the box has the focus, so the count must be right on entering and not only after
    // typing: 47 - 40 = 7.
    f.B[3]->setText(QString(40, 'x'));
    f.B[3]->setFocus();
    EXPECT_FALSE(f.Label36->isHidden());
    EXPECT_FALSE(f.Label37->isHidden());
    EXPECT_EQ(f.Label37->text(), "7");
    // Ten keys for seven free places: the last three are dropped and the count ends at 0.
    QTest::keyClicks(f.B[3], "abcdefghij"); // typing stops at 47 characters
    EXPECT_EQ(f.B[3]->text().size(), 47);
    EXPECT_EQ(f.Label37->text(), "0");
    f.E[3]->setFocus();
    EXPECT_TRUE(f.Label36->isHidden());
    EXPECT_TRUE(f.Label37->isHidden());
}
