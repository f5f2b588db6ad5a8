// Rows whose quantity and price are both filled but cannot be multiplied keep their total as it
// stands; before anything is stored or printed the editor names them and asks.
#include "belege/editor/belegrechnung.h"
#include "belege/editor/entwurf.h"
#include "belege/speichern/belegdatensatz.h"
#include "editor_fixture.h"
#include "platform/textfile.h"
#include "support/recording_word.h"

#include <QFile>

using namespace belege;
using platform::MsgButtons;
using platform::MsgResult;

// GoogleTest finds this overload by argument-dependent lookup and then shows a QString as quoted
// text in failure messages. It has to stay in the global namespace, where QString itself is
// declared.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A point is accepted only as a thousands separator: "1.000" counts as a number, while "1.5" and
// "12.50" do not. When neither value is a number, as with "abc" x "xyz", the row is reported once
// and the quantity is blamed.
TEST(UnberechneteZeilenRegel, OnlyRowsWithBothValuesFilledAndNoProductCount) {
    const struct {
        const char* s;
        const char* e;
        int falsch; // -1: none, 0: the quantity is no number, 1: the price
    } faelle[] = {
        {"1", "10,00", -1},  {"1,5", "10,00", -1}, {"1.000", "1,00", -1}, // thousands point
        {"", "10,00", -1},   {"1", "", -1},        {"", "", -1},          // not both filled
        {"1.5", "40,00", 0}, {"1 St", "10,00", 0}, {"abc", "xyz", 0},     {"2", "abc", 1}, {"2", "12.50", 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.s) + " x " + f.e);
        // The valid row in front proves that index is the zero-based place in the whole vector:
        // the tested row must come back as 1, not as 0, the first faulty one.
        std::vector<Positionsbetrag> rows{{"1", "1,00", "1,00", false}, {f.s, f.e, "", false}};
        const auto falsch = UnberechneteZeilen(rows);
        if (f.falsch < 0) {
            EXPECT_TRUE(falsch.empty());
            continue;
        }
        ASSERT_EQ(falsch.size(), 1u);
        EXPECT_EQ(falsch[0].index, 1);
        EXPECT_EQ(falsch[0].mengeKeineZahl, f.falsch == 0);
    }
}

TEST(UnberechneteZeilenRegel, TheQuestionShowsEachTotalAsItWouldBePrinted) {
    // A "1 St" row keeps the total it had; a fresh row has none.
    std::vector<Positionsbetrag> rows{
        {"1 St", "10,00", "10,00", false}, {"2", "1,00", "2,00", false}, {"3", "abc", "", false}};
    // The question counts positions from 1, so indexes 0 and 2 appear as Position 1 and Position
    // 3. An empty total is spelled out as "leer" instead of empty quotes.
    const QString frage = UnberechneteZeilenFrage(rows, UnberechneteZeilen(rows));
    EXPECT_TRUE(frage.contains("Position 1: Menge \"1 St\", Einzelpreis \"10,00\", Gesamtpreis \"10,00\"\n"
                               "Position 3: Menge \"3\", Einzelpreis \"abc\", Gesamtpreis leer\n"))
        << frage.toStdString();
    EXPECT_FALSE(frage.contains("Position 2"));
    EXPECT_TRUE(frage.contains("Soll der Beleg trotzdem so gespeichert werden?"));
}

class UnberechneteZeilenTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
    }
    // The editor of a new document with the three rows of a short invoice: 1.5 x 40,00,
    // 2 x 12,50 and abc x 5,00.
    ABRGForm& kurzeRechnung() {
        // Only the second row can be multiplied, 2 x 12,50 = 25,00. The other two fail on their
        // quantity and keep an empty total.
        auto& f = oeffnenAktiv();
        f.KDNr->setText("10001");
        f.KDName->setText("Bäckerei Sonne");
        zeile(f, 0, "1.5", "40,00", "Pumpe");
        zeile(f, 1, "2", "12,50", "Dichtung");
        zeile(f, 2, "abc", "5,00", "Schlauch");
        return f;
    }
    static testsupport::RecordingWord& word() { return testsupport::recordingWord(); }
    static const QString kFrage;
};

// Holds just the lines for the two faulty rows; the full message also carries the closing
// question.
const QString UnberechneteZeilenTest::kFrage =
    "Position 1: Menge \"1.5\", Einzelpreis \"40,00\", Gesamtpreis leer\n"
    "Position 3: Menge \"abc\", Einzelpreis \"5,00\", Gesamtpreis leer\n";

TEST_F(UnberechneteZeilenTest, NoStoresAndPrintsNothingAndGoesBackToTheRow) {
    auto& f = kurzeRechnung();
    const QByteArray vorher = tabellen();
    // The answer is scripted before the click because the box opens and is answered while click()
    // is still running.
    dialogs().expectMsgBox(kFrage, MsgResult::No);
    f.Command1->click();

    ASSERT_EQ(dialogs().boxes().size(), 1u);
    // No is the default button, so confirming with Enter alone does not store the document.
    EXPECT_EQ(dialogs().boxes()[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_FALSE(dialogs().boxes()[0].text.contains("Position 2"));
    EXPECT_FALSE(forms::isVisible<LFRGForm>()); // not even the print choice
    EXPECT_EQ(tabellen(), vorher);
    EXPECT_TRUE(word().documents().empty());
    // The focus lands on the first faulty row, in the quantity box, since "1.5" is the value that
    // cannot be read.
    EXPECT_EQ(fokus(), f.S[0].data());
    EXPECT_EQ(f.S[0]->text(), "1.5"); // what was typed stays
    // The number box still shows its placeholder, so the refused save took no invoice number.
    EXPECT_TRUE(f.ABRGNR->text().startsWith("????"));
}

TEST_F(UnberechneteZeilenTest, YesStoresAndPrintsTheRowsAsTheyStand) {
    auto& f = kurzeRechnung();
    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    druckwahlBeantworten(1); // invoice only
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0); // asked once, before the choice

    ASSERT_EQ(f.ABRGNR->text(), "0101/2026");
    // The new invoice is read from the first line of the table.
    const QStringList rechnungen = platform::splitCrLf(readText(dataDir() + "Rechnungendb.dbf"));
    const auto satz = belegdatensatzLesen(rechnungen.front(), Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    // Rows without a total add nothing: 25,00 net plus 19 % tax (4,75) gives 29,75.
    EXPECT_EQ(satz->Betrag, "29,75");
    EXPECT_EQ(satz->Zeilen[0].S, "1.5");
    EXPECT_EQ(satz->Zeilen[0].G, "");
    ASSERT_EQ(word().documents().size(), 1u);
    const auto& seite = word().documents()[0];
    // Page fields count from 1, so G1 belongs to Zeilen[0].
    EXPECT_EQ(seite.field("G1"), "");
    EXPECT_EQ(seite.field("G2"), "25,00");
    EXPECT_EQ(seite.field("G3"), "");
    EXPECT_EQ(seite.field("Betrag"), "29,75");
}

TEST_F(UnberechneteZeilenTest, TheDraftSaveAsksTooAndNoWritesNoDraft) {
    auto& f = oeffnenAktiv();
    f.KDName->setText("Bäckerei Sonne");
    zeile(f, 0, "2", "12,50", "Dichtung");
    zeile(f, 1, "3", "abc", "Schlauch");
    const QByteArray vorher = tabellen();
    dialogs().expectMsgBox("Position 2: Menge \"3\", Einzelpreis \"abc\", Gesamtpreis leer", MsgResult::No);
    f.EntwurfSpeichern->trigger();
    EXPECT_EQ(tabellen(), vorher);
    // The draft has a file of its own, so its absence is checked in addition to the unchanged
    // tables.
    EXPECT_FALSE(QFile::exists(entwurfDatei(dataDir(), "EF0101/2026")));
    EXPECT_EQ(fokus(), f.E[1].data()); // the price is what cannot be read

    // The row is unchanged, so the question comes again: an earlier No is not remembered. After
    // Yes the draft gets EF0101/2026, the number whose file was missing above, so the refusal did
    // not use it up.
    dialogs().expectMsgBox("Position 2: Menge \"3\", Einzelpreis \"abc\"", MsgResult::Yes);
    dialogs().expectMsgBox("Entwurf wurde unter EF0101/2026 gespeichert!");
    f.EntwurfSpeichern->trigger();
    EXPECT_TRUE(QFile::exists(entwurfDatei(dataDir(), "EF0101/2026")));
}
