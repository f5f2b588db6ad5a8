// First-start table generation: checks, the written tables, cancelling and failures.
#include "app/ui/abrgnewdialog.h"
#include "app_fixture.h"

#include <QDir>

namespace B = Belegwerk_Ctrl;
using apptest::nummernsatz;

namespace {

// Each test shows the dialog, fills its boxes and names the message box it expects before the
// click that raises it. The outcome is then read from the files in the data folder, from whether
// the form is still loaded, and from B::NeueDBOK: "1" after generating, "0" after cancelling,
// empty after a refusal or a failure.
class Generation : public apptest::AppTest {
protected:
    // DBPath is set before the form is fetched. A test that needs another folder must change
    // DBPath after this call, or it is overwritten here.
    ABRGNewDialog& dialog() {
        B::DBPath = dataDir();
        auto& d = forms::get<ABRGNewDialog>();
        d.Show();
        return d;
    }
    // The arguments run delivery note, invoice, offer, credit note, which is not the order of the
    // box numbers: ls goes to Text3 and rg to Text1.
    void setBoxes(ABRGNewDialog& d, const QString& ls, const QString& rg, const QString& ab,
                  const QString& gs) {
        d.Text3->setText(ls);
        d.Text1->setText(rg);
        d.Text2->setText(ab);
        d.Text4->setText(gs);
    }
    // Lists plain files under whatever name, but no folders, so a folder named like a table does
    // not count as a written one.
    QStringList tableFiles() { return QDir(dataDir()).entryList(QDir::Files); }
};

TEST_F(Generation, LoadProposes0101ForEveryKind) {
    // A leftover from an earlier run; loading must clear it, or an old "1" would pass for a
    // success.
    B::NeueDBOK = "1";
    auto& d = dialog();
    EXPECT_TRUE(B::NeueDBOK.isEmpty());
    EXPECT_EQ(d.windowTitle(), "Angebote- und RechnungenNr. generieren");
    for (QLineEdit* box : {d.Text1.data(), d.Text2.data(), d.Text3.data(), d.Text4.data()}) {
        EXPECT_EQ(box->text(), "0101");
        EXPECT_EQ(box->selectedText(), "0101");
    }
    for (QLabel* year : {d.Label7.data(), d.Label8.data(), d.Label10.data(), d.Label13.data()})
        EXPECT_EQ(year->text(), "/2026");
    EXPECT_EQ(d.Text1->maxLength(), 4);
    EXPECT_EQ(d.Text2->maxLength(), 4);
    // QLineEdit cuts setText to maxLength, so only these two boxes can hold the five characters of
    // "01010" that the length checks below use.
    EXPECT_GT(d.Text3->maxLength(), 4);
    EXPECT_GT(d.Text4->maxLength(), 4);
    EXPECT_EQ(d.focusWidget(), d.Text3.data());
}

TEST_F(Generation, WritesOneNumberRecordPerTable) {
    setToday(QDate(2007, 1, 3));
    auto& d = dialog();
    // The entry is the next number to give out, while the table stores the last one given: 0501
    // becomes 0500/2007, and the untouched 0101 becomes 0100/2007.
    d.Text4->setText("0501");
    dialogs().expectMsgBox("Lieferscheindatenbank, Rechnungsdatenbank, Gutschriftendatenbank und "
                           "Angebotsdatenbank wurde generiert!");
    d.OKButton->click();
    EXPECT_EQ(readBytes(data("Rechnungendb.dbf")), nummernsatz("0100/2007", "03.01.2007").toUtf8());
    EXPECT_EQ(readBytes(data("Angebotedb.dbf")), nummernsatz("0100/2007", "03.01.2007").toUtf8());
    EXPECT_EQ(readBytes(data("Lieferscheinedb.dbf")), nummernsatz("0100/2007", "03.01.2007").toUtf8());
    EXPECT_EQ(readBytes(data("Gutschriftendb.dbf")), nummernsatz("0500/2007", "03.01.2007").toUtf8());
    EXPECT_EQ(B::NeueDBOK, "1");
    EXPECT_FALSE(forms::isLoaded<ABRGNewDialog>());
}

// The result is the entry less one, padded to four digits again, so 1000 gives 0999. 0000 has
// nothing before it and gives none. "+123", "1,50" and "-001" are four characters long, so a
// length check alone would let them through.
TEST_F(Generation, LastNumberGiven) {
    const struct {
        const char* entry;
        std::optional<QString> last;
    } cases[] = {{"0101", "0100/2007"},   {"0001", "0000/2007"},  {"9999", "9998/2007"},
                 {"1000", "0999/2007"},   {"0000", std::nullopt}, {"+123", std::nullopt},
                 {"1,50", std::nullopt},  {"-001", std::nullopt}, {"12", std::nullopt},
                 {"0101\n", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ABRGNewDialog::letzteNummer(c.entry, "/2007"), c.last) << c.entry;
}

TEST_F(Generation, ChecksInOrderAndFocusTheBadBox) {
    auto& d = dialog();
    const struct {
        const char *ls, *rg, *ab, *gs;
        const char* message;
        // A pointer to the member, so that a row can name its box without a dialog at hand; the
        // loop applies it to d.
        QPointer<QLineEdit> ABRGNewDialog::*box;
    } cases[] = {
        // Length errors of any box before number errors of any box.
        {"123", "12a4", "0101", "0101", "Lieferscheinnummer weist falsches Format auf!!",
         &ABRGNewDialog::Text3},
        {"0101", "12a4", "0101", "0101", "Rechnungsnummer weist falsches Format auf!!",
         &ABRGNewDialog::Text1},
        {"0101", "0101", "12a4", "01010", "Gutschriftnummer weist falsches Format auf!!",
         &ABRGNewDialog::Text4},
        {"01010", "0101", "12a4", "0101", "Lieferscheinnummer weist falsches Format auf!!",
         &ABRGNewDialog::Text3},
        {"0101", "0101", "12a4", "0101", "Angebotsnummer weist falsches Format auf!!", &ABRGNewDialog::Text2},
        {"0101", "0101", "0000", "0101", "Angebotsnummer weist falsches Format auf!!", &ABRGNewDialog::Text2},
        {"0101", "0101", "0101", "0000", "Gutschriftnummer weist falsches Format auf!!",
         &ABRGNewDialog::Text4},
    };

    // One dialog serves all rows, since a refusal leaves it open. In the third row 12a4 has the
    // right length and fails only as a number, so the credit note's 01010 is reported first.
    for (const auto& c : cases) {
        setBoxes(d, c.ls, c.rg, c.ab, c.gs);
        dialogs().expectMsgBox(c.message);
        d.OKButton->click();
        // expectMsgBox is content with a part of the text, so the whole text with its example line
        // is compared here.
        EXPECT_EQ(dialogs().boxes().back().text, QString::fromUtf8(c.message) + "\nBsp: 0150/2007");
        EXPECT_EQ(d.focusWidget(), (d.*c.box).data()) << c.message;
    }
    EXPECT_TRUE(tableFiles().isEmpty());
    EXPECT_TRUE(B::NeueDBOK.isEmpty());
    EXPECT_TRUE(forms::isVisible<ABRGNewDialog>());
}

TEST_F(Generation, CancelAndFrameCloseGiveZero) {
    dialog().CancelButton->click();
    EXPECT_EQ(B::NeueDBOK, "0");
    EXPECT_FALSE(forms::isLoaded<ABRGNewDialog>());
    // Loading the dialog again empties NeueDBOK, so the "0" below comes from this close and not
    // from the cancel before.
    dialog().close();
    EXPECT_EQ(B::NeueDBOK, "0");
    EXPECT_FALSE(forms::isLoaded<ABRGNewDialog>());
    EXPECT_TRUE(tableFiles().isEmpty());
}

TEST_F(Generation, ExistingRecordsAreKept) {
    // The old content starts with an empty line and its record lacks the closing quote; both must
    // come through unchanged behind the new record.
    writeText(data("Rechnungendb.dbf"), "\r\n'RG','0150/2025','01.12.2025\r\n");
    auto& d = dialog();
    dialogs().expectMsgBox("wurde generiert!");
    d.OKButton->click();
    EXPECT_EQ(readText(data("Rechnungendb.dbf")),
              nummernsatz("0100/2026", "15.06.2026") + "\r\n'RG','0150/2025','01.12.2025\r\n");
}

TEST_F(Generation, FailedWriteIsReportedAndNothingCountsAsGenerated) {
    auto& d = dialog();
    // A data folder that is missing takes no lock file either: nothing is written.
    B::DBPath = dataDir() + "fehlt/";
    dialogs().expectMsgBox("kann die Sperrdatei Belegwerk.sperre nicht angelegt werden");
    d.OKButton->click();
    EXPECT_TRUE(B::NeueDBOK.isEmpty());
    EXPECT_TRUE(forms::isVisible<ABRGNewDialog>());
    EXPECT_EQ(d.Text1->text(), "0101");
}

TEST_F(Generation, UnreadableTableStopsBeforeAnythingIsWritten) {
    // A folder in the table's place exists but cannot be read as a file, which forces the read
    // error.
    QDir().mkpath(data("Lieferscheinedb.dbf"));
    auto& d = dialog();
    dialogs().expectMsgBox("Lieferscheinedb.dbf konnte nicht gelesen werden");
    d.OKButton->click();
    // The other three tables could have been written; none may be, so the reading has to come
    // before the first write.
    EXPECT_TRUE(tableFiles().isEmpty());
    EXPECT_TRUE(B::NeueDBOK.isEmpty());
}

} // namespace
