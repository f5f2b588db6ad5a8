// The shared small windows: choice dialog, progress windows, settings window, calculators.
#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/pricetargets.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/dialog_lizenz.h"
#include "common/ui/einstellungen.h"
#include "common/ui/fortschritt.h"
#include "common/ui/lfrgform.h"
#include "common/ui/margenrechner.h"
#include "platform/waituntil.h"
#include "platform/widgets/forms.h"
#include "support/fixture.h"
#include "support/stand_ins.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest/QTest>

namespace B = Belegwerk_Ctrl;
using platform::MsgResult;

namespace {

// The windows under test leave their results in the Belegwerk_Ctrl globals, so this fixture resets
// those globals both before and after each test. A test can then compare a global with its
// starting value without seeing what an earlier window wrote.
class WindowTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        B::resetAll();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        // Runs after the base teardown, so the globals keep the values the test left in them until
        // the base class has finished.
        B::resetAll();
    }
};

// ---- LFRGForm ----

TEST_F(WindowTest, ChoiceDialogReturnsPositionOfChosenEntry) {
    auto& d = forms::get<LFRGForm>();
    for (int pick : {0, 2}) {
        // ask() does not return until the dialog is answered, so the click has to be queued first
        // and then runs from the event loop inside ask(). Capturing by reference works because the
        // callback runs before ask() returns, while pick still exists.
        QTimer::singleShot(0, [&] {
            d.Combo->setCurrentIndex(pick);
            d.OKButton->click();
        });
        // The answer is the one-based position as text: index 0 gives "1" and index 2 gives "3".
        EXPECT_EQ(d.ask({}), QString::number(pick + 1));
        // An ordinary window among the others, not kept above them.
        EXPECT_FALSE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        // OK hides the form but keeps it loaded, so a caller can still read its controls
        // afterwards.
        EXPECT_TRUE(forms::isLoaded<LFRGForm>());
        EXPECT_FALSE(forms::isVisible<LFRGForm>());
    }
}

TEST_F(WindowTest, ChoiceDialogCancelAndCloseGiveNine) {
    auto& d = forms::get<LFRGForm>();
    QTimer::singleShot(0, [&] { d.CancelButton->click(); });
    EXPECT_EQ(d.ask({}), "9");
    // Unlike OK, Cancel unloads the form. The reference d stays usable all the same, and the next
    // ask() loads the form again.
    EXPECT_FALSE(forms::isLoaded<LFRGForm>());
    QTimer::singleShot(0, [&] { d.close(); });
    EXPECT_EQ(d.ask({}), "9");
}

TEST_F(WindowTest, ChoiceDialogEveryUseSetsEverythingAfresh) {
    auto& d = forms::get<LFRGForm>();
    LFRGForm::Request r;
    r.caption = "Auftrag drucken?";
    r.entries = QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // Zero-based, whereas the answer is one-based: the preselected index 1 comes back as "2" when
    // OK is clicked without touching the list.
    r.selected = 1;
    r.listEnabled = false;
    r.checkText = "Lieferschein ohne Preise drucken.";
    r.checked = true;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(d.windowTitle(), "Auftrag drucken?");
        // Ten entries were passed in and eight are kept, so the answers run from "1" to "8" and
        // cannot collide with the cancel code.
        EXPECT_EQ(d.Combo->count(), 8); // "9" means cancelled
        EXPECT_FALSE(d.Combo->isEnabled());
        // isVisibleTo() asks whether the tick box would show within its parent, so the result does
        // not depend on the state of the dialog itself.
        EXPECT_TRUE(d.Check1->isVisibleTo(&d));
        d.OKButton->click();
    });
    EXPECT_EQ(d.ask(r), "2");
    EXPECT_TRUE(d.Check1->isChecked()); // still readable after OK

    // The next use with defaults does not inherit the earlier state.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(d.windowTitle(), "Lieferscheine / Rechnungen drucken?");
        EXPECT_EQ(d.Combo->itemText(0), "Lieferschein und Rechnung drucken");
        EXPECT_TRUE(d.Combo->isEnabled());
        EXPECT_FALSE(d.Check1->isVisibleTo(&d));
        d.OKButton->click();
    });
    EXPECT_EQ(d.ask({}), "1");
}

TEST_F(WindowTest, ChoiceDialogEmptyListGivesZeroAndProgramEndGivesNine) {
    auto& d = forms::get<LFRGForm>();
    d.Show();
    d.Combo->clear();
    // Calls the handler directly, without ask(). A cleared combo box has the current index -1, and
    // adding one gives "0", which differs from both a real choice and a cancel.
    d.OKButton_Click();
    EXPECT_EQ(d.LFRGNr, "0");

    // A request to end the program releases a dialog that is still waiting, and the caller sees
    // the same "9" as for a cancel.
    QTimer::singleShot(0, [] { platform::requestProgramEnd(); });
    EXPECT_EQ(d.ask({}), "9");
}

TEST_F(WindowTest, ChoiceDialogReloadStartsFromDesign) {
    auto& d = forms::get<LFRGForm>();
    d.Show();
    d.setWindowTitle("anders");
    d.Combo->clear();
    d.Check1->show();
    // Cancel unloads the form, so the Show() that follows builds it anew. Title, entries, tick box
    // and the stored answer must all come back as designed, whatever was changed before.
    d.CancelButton_Click();
    d.Show();
    EXPECT_EQ(d.windowTitle(), "Lieferscheine / Rechnungen drucken?");
    EXPECT_EQ(d.Combo->count(), 3);
    EXPECT_FALSE(d.Check1->isVisibleTo(&d));
    EXPECT_EQ(d.LFRGNr, "");
}

// ---- Fortschritt ----

TEST_F(WindowTest, ProgressWindowOnlyFlagsCancelAndCannotBeClosed) {
    auto& f = forms::get<Fortschritt2>();
    f.Show();
    f.Anzahl->setText("3 von 10");
    // Cancelling only raises the Abbruch flag; the window stays up, and the code that shows it has
    // to read the flag and stop. The second click checks that the flag is set and not toggled.
    f.CancelButton->click();
    f.CancelButton->click();
    EXPECT_TRUE(f.Abbruch);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    // Hiding the close button is not enough, since close() can also be called from code. The
    // window must refuse that too.
    f.close();
    EXPECT_TRUE(forms::isVisible<Fortschritt2>());
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_TRUE(f.ProgressBar2);
    EXPECT_EQ(f.ProgressBar2->maximum(), 100);

    // Loading the window again clears both the flag and the counter text, so a cancelled run does
    // not carry over into the next one.
    f.Unload();
    f.Show();
    EXPECT_FALSE(f.Abbruch);
    EXPECT_TRUE(f.Anzahl->text().isEmpty());
    // forms::get hands out the form object without loading it, and its controls stay null until it
    // is loaded.
    EXPECT_FALSE(forms::get<Fortschritt>().ProgressBar); // the other window is not loaded
}

// ---- Einstellungen ----

TEST_F(WindowTest, SettingsWindowFirstStartShowsDesignTexts) {
    auto& e = forms::get<Einstellungen>();
    e.Show();
    // No config.txt has been written here, so the fields keep their design values. The rates are
    // shown as percentages, not as the fractions the globals hold.
    EXPECT_EQ(e.MWSTSatz->text(), "19");
    EXPECT_EQ(e.MWSTSatz2->text(), "7");
    EXPECT_EQ(e.RGZahlungsweise->text(), "Rechnung ist sofort und ohne Abzug zahlbar.");
    // programDir() ends with a slash, while the untouched field shows the folder without one.
    EXPECT_EQ(e.DBPath->text() + "/", programDir());
    EXPECT_TRUE(e.Check1->isChecked());
    EXPECT_TRUE(e.Check2->isChecked());
    // The result stays empty while the window is open; it is set only by saving, cancelling or
    // closing.
    EXPECT_EQ(B::EinstellungenOK, "");
}

TEST_F(WindowTest, SettingsWindowLoadsConfig) {
    // Rates may be stored as fractions with a decimal comma: 0,19 is shown as 19 and 0,075 as 7,5.
    // The lower-case mwstsatz line must not change the first rate. An equals sign inside a value
    // turns into a space, which leaves three spaces in GSText2. Switches are stored as Wahr or
    // Falsch.
    writeLines(programDir() + "config.txt",
               {"MWSTSatz=0,19", "MWSTSatz2=0,075", "mwstsatz=33", "GSText2=Gutschrift = erstattet",
                "Sortieren=Falsch", "Einheitsbelege=Wahr", "RGPath=/x/"});
    auto& e = forms::get<Einstellungen>();
    e.Show();
    EXPECT_EQ(e.MWSTSatz->text(), "19");
    EXPECT_EQ(e.MWSTSatz2->text(), "7,5");
    EXPECT_EQ(e.GSText2->text(), "Gutschrift   erstattet");
    EXPECT_FALSE(e.Check1->isChecked());
    EXPECT_TRUE(e.Check2->isChecked());
    EXPECT_EQ(e.RGPath->text(), "/x/");
}

TEST_F(WindowTest, SettingsWindowSavesReadsBackAndReportsTwo) {
    auto& e = forms::get<Einstellungen>();
    e.Show();
    e.MWSTSatz2->setText("7,5");
    // Entered without a trailing slash on purpose: saving adds it, both in the file and in the
    // global.
    e.RGPath->setText(dataDir() + "rg");
    e.ABPath->setText(dataDir() + "ab/");
    e.OKButton->click();
    EXPECT_EQ(B::EinstellungenOK, "2");
    EXPECT_FALSE(forms::isLoaded<Einstellungen>());
    const QString cfg = readText(programDir() + "config.txt");
    // Counts the lines of the whole file by their CRLF endings, so adding or dropping a setting
    // changes this number.
    EXPECT_EQ(cfg.count("\r\n"), 31);
    EXPECT_TRUE(cfg.contains("MWSTSatz2=7,5\r\n"));
    EXPECT_TRUE(cfg.contains("RGPath=" + dataDir() + "rg/\r\n"));
    // The file keeps the percentage as typed, while the global holds the fraction used for
    // calculating: 7,5 becomes 0,075.
    EXPECT_EQ(B::MWSTSatz2, "0,075");
    EXPECT_EQ(B::RGPath, dataDir() + "rg/");
    EXPECT_TRUE(forms::isVisible<StartForm>());

    // Reopened, the rate comes back as typed.
    e.Show();
    EXPECT_EQ(e.MWSTSatz2->text(), "7,5");
    e.CancelButton->click();
    // Cancelling overwrites the "2" left by the earlier save, so the result describes the latest
    // use of the window.
    EXPECT_EQ(B::EinstellungenOK, "0");
}

TEST_F(WindowTest, SettingsWindowCloseBoxGivesZero) {
    auto& e = forms::get<Einstellungen>();
    e.Show();
    e.close();
    EXPECT_EQ(B::EinstellungenOK, "0");
}

TEST_F(WindowTest, SettingsWindowFolderPickers) {
    auto& e = forms::get<Einstellungen>();
    e.Show();
    // The scripted answer has to be queued before the click, because the click opens the folder
    // dialog at once. The button numbers do not follow the fields: Command3 sets DBPath, Command1
    // sets RGPath and Command2 sets ABPath.
    dialogs().expectFolder("/srv/daten");
    e.Command3->click();
    EXPECT_EQ(e.DBPath->text(), "/srv/daten/");
    dialogs().expectFolder("/");
    e.Command1->click();
    // A picked folder gets a trailing slash only if it lacks one, so the root stays "/" and does
    // not become "//".
    EXPECT_EQ(e.RGPath->text(), "/");
    const QString before = e.ABPath->text();
    dialogs().expectFolder(""); // cancelled
    e.Command2->click();
    EXPECT_EQ(e.ABPath->text(), before);
}

// Records where the folder dialogs start; every other dialog is unexpected.
class FolderStartDialogs : public platform::Dialogs {
public:
    // One entry for each folder dialog, in the order they were opened.
    QStringList starts;
    MsgResult msgBox(const QString& text, platform::MsgButtons, const QString&, platform::MsgIcon,
                     const QWidget*) override {
        // Fails the test but still returns an answer, so the code under test can run on to its
        // end.
        ADD_FAILURE() << "unexpected box: " << text.toStdString();
        return MsgResult::OK;
    }
    // This and the other pickers below return an empty result without failing the test; only a
    // message box counts as an error here.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString folder(const QString&, const QString& dir) override {
        starts << dir;
        return {}; // cancelled
    }
    platform::PrintChoice printDialog(int, const QWidget*) override { return {}; }
    std::optional<QColor> colorDialog(const QColor&) override { return {}; }
};

TEST_F(WindowTest, SettingsWindowFolderDialogsStartAtHome) {
    auto& e = forms::get<Einstellungen>();
    e.Show();
    // Both fields point to an existing folder, so a dialog that started at the current path
    // instead of the home folder would show up in the recording.
    e.RGPath->setText(dataDir());
    e.ABPath->setText(dataDir());
    auto recorder = std::make_unique<FolderStartDialogs>();
    // setDialogs() takes over the recorder, so a plain pointer is kept to read it. The pointer
    // must not be used once the dialogs are replaced again, which is why the list is copied out
    // before that.
    FolderStartDialogs* rec = recorder.get();
    platform::setDialogs(std::move(recorder));
    for (QPushButton* b : {e.Command1.data(), e.Command2.data(), e.Command3.data()})
        b->click();
    e.Sicherung->trigger();
    const QStringList starts = rec->starts;
    testsupport::installStandIns(); // the scripted dialogs again, for the fixture
    // Four starts are expected: one from each of the three path buttons and one from the backup
    // action. Joining them into one string makes a mismatch readable in the output.
    EXPECT_EQ(starts.join("|").toStdString(), QStringList(4, QDir::homePath()).join("|").toStdString());
    EXPECT_EQ(e.RGPath->text(), dataDir()); // cancelled: unchanged
}

TEST_F(WindowTest, SettingsWindowSaveFailureKeepsWindowOpen) {
    QDir().mkpath(programDir() + "config.txt"); // a folder in the way: the file cannot be written
    auto& e = forms::get<Einstellungen>();
    e.Show();
    dialogs().expectMsgBox("Die Einstellungen konnten nicht gespeichert werden!");
    e.OKButton->click();
    // A failed save must not look like a finished one: the window stays open with its entries and
    // no result is reported.
    EXPECT_TRUE(forms::isVisible<Einstellungen>());
    EXPECT_EQ(B::EinstellungenOK, "");
}

TEST_F(WindowTest, SettingsBackupCopiesConfig) {
    writeDefaultConfig();
    auto& e = forms::get<Einstellungen>();
    e.Show();
    const QString target = dataDir() + "sicherung";
    QDir().mkpath(target);
    // The backup asks for the folder first, then for confirmation, and then reports the outcome;
    // the answers are scripted in that order.
    dialogs().expectFolder(target);
    dialogs().expectMsgBox("Sollen die Einstellungen (config.txt) nun kopiert werden?", MsgResult::Yes);
    dialogs().expectMsgBox("Kopiervorgang abgeschlossen!");
    e.Sicherung->trigger();
    EXPECT_EQ(readBytes(target + "/config.txt"), readBytes(programDir() + "config.txt"));
    EXPECT_EQ(dialogs().boxes()[0].title, "Belegwerk - Konfiguration nun kopieren?");
    // The folder was picked without a trailing slash, and the question shows it with one.
    EXPECT_TRUE(dialogs().boxes()[0].text.contains("Zielpfad: " + target + "/"));

    // A config.txt there under another case is replaced, not joined by a second file.
    const QString other = dataDir() + "andere";
    QDir().mkpath(other);
    writeLines(other + "/CONFIG.TXT", {"alt"});
    dialogs().expectFolder(other);
    dialogs().expectMsgBox("", MsgResult::Yes);
    dialogs().expectMsgBox("Kopiervorgang abgeschlossen!");
    e.Sicherung->trigger();
    // The existing spelling of the name survives and only the content is replaced. This matters on
    // file systems that tell the two spellings apart, where a plain copy would leave two files.
    EXPECT_EQ(QDir(other).entryList(QDir::Files).join("|").toStdString(), "CONFIG.TXT");
    EXPECT_EQ(readBytes(other + "/CONFIG.TXT"), readBytes(programDir() + "config.txt"));

    // This folder is never created. The backup does not create it either, and after the
    // confirmation it reports the failed copy.
    dialogs().expectFolder(dataDir() + "gibtsnicht");
    dialogs().expectMsgBox("", MsgResult::Yes);
    dialogs().expectMsgBox("Es ist ein Fehler beim Kopieren aufgetreten!\nUrsprungsdatei=");
    e.Sicherung->trigger();
}

TEST_F(WindowTest, SettingsHelpNotice) {
    auto& e = forms::get<Einstellungen>();
    e.Show();
    dialogs().expectMsgBox("Sollten sie bei den Felder 'bleibt erhalten!' einen Text eintragen,\nso kann");
    e.Label24_Click();
}

// ---- Calculators ----

class FakeEditor : public QWidget, public common::DocumentPriceTarget {
public:
    // These first values are what the fake reports to the calculators, and tests change them to
    // play a gross document or a closed window. The remaining fields record what was handed over;
    // row starts at -1 so that a delivery to row 0 can be told apart from none.
    bool visible = true, netto = true;
    int rows = 17, berechnet = 0, row = -1;
    QString price;
    bool mwst2 = false;
    bool priceTargetVisible() const override { return visible; }
    bool nettoSelected() const override { return netto; }
    int rowCount() const override { return rows; }
    bool setRowPrice(int r, const QString& p, bool m) override {
        row = r;
        price = p;
        mwst2 = m;
        // Returning true tells the calculator that the row took the price.
        return true;
    }
    void Berechnen() override { ++berechnet; }
};

// Plays the article editor: it records the sales price and the rate flag, and setting visible to
// false stands for its window having been closed.
class FakeMaster : public QWidget, public common::MasterPriceTarget {
public:
    bool visible = true;
    QString vk;
    bool mwst2 = false;
    bool priceTargetVisible() const override { return visible; }
    void takeSalesPrice(const QString& v, bool m) override {
        vk = v;
        mwst2 = m;
    }
};

class CalculatorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The rates are set after the base setup, because that setup resets the globals. They are
        // stored as fractions.
        B::MWSTSatz = "0,19";
        B::MWSTSatz2 = "0,07";
    }
    void TearDown() override {
        // The targets point to fakes that live on the stack of the test body and are gone by now,
        // so the pointers are dropped before any further teardown.
        common::priceTargets() = {};
        WindowTest::TearDown();
    }
};

TEST_F(CalculatorTest, GrossNetWindowConvertsCopiesAndHandsOver) {
    FakeEditor editor;
    // A gross document, so the hand-over must pick the gross field.
    editor.netto = false;
    common::priceTargets().document = &editor;
    auto& b = forms::get<BruttoNetto>();
    auto& m = forms::get<Margenrechner>();
    b.Show();
    m.Show();
    EXPECT_EQ(b.Label5->text(), "7% MWST");
    EXPECT_EQ(b.statusText(), "Warte auf Eingabe...");
    // The rate has to be ticked before a value is entered, because ticking it empties both fields.
    b.MWST2_Check->setChecked(true);
    b.Netto->setText("100");
    b.Command1->click();
    // 100 at the second rate of 0,07 gives 107,00. The typed value is also rewritten with two
    // decimals.
    EXPECT_EQ(b.Brutto->text(), "107,00");
    EXPECT_EQ(b.Netto->text(), "100,00");
    EXPECT_EQ(b.statusText(), "Werte berechnet!");
    b.Command3->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "107,00");
    EXPECT_EQ(b.statusText(), "Wert wurde in die Zwischenablage kopiert!");

    // The row that will receive the price; it arrives unchanged in the editor as row 4.
    b.Lastindex = 4;
    b.Command5->click();
    EXPECT_EQ(editor.row, 4);
    EXPECT_EQ(editor.price, "107,00"); // gross document takes the gross price
    EXPECT_TRUE(editor.mwst2);
    // The document is recalculated exactly once after the price has been set.
    EXPECT_EQ(editor.berechnet, 1);
    EXPECT_FALSE(forms::isLoaded<BruttoNetto>());
    // A hand-over to the document closes both calculators, including the one that was not used.
    EXPECT_FALSE(forms::isLoaded<Margenrechner>());
}

TEST_F(CalculatorTest, GrossNetWindowNotices) {
    auto& b = forms::get<BruttoNetto>();
    b.Show();
    dialogs().expectMsgBox("Bitte in eines der Felder Werte eintragen!");
    b.Command1->click();
    EXPECT_EQ(b.statusText(), "Warte auf Eingabe...");
    b.Brutto->setText("1");
    b.Netto->setText("2");
    dialogs().expectMsgBox("Bitte nur in eines der Felder Werte eintragen!");
    b.Command1->click();
    // With both fields filled it is unclear which one to convert, so the input is discarded after
    // the notice.
    EXPECT_TRUE(b.Brutto->text().isEmpty());
    EXPECT_EQ(b.statusText(), "Werte berechnet!");
    // Entered but not converted, so the net field is still empty and the hand-over stops. No
    // document is registered either, yet the notice is about the values: they are checked before
    // the target.
    b.Brutto->setText("119");
    dialogs().expectMsgBox("Keine Werte zum übernehmen vorhanden!");
    b.Command5->click();
    // Ticking the second rate empties both fields.
    b.Netto->setText("5");
    b.MWST2_Check->setChecked(true);
    EXPECT_TRUE(b.Brutto->text().isEmpty() && b.Netto->text().isEmpty());
    // The editor was closed meanwhile: nothing is handed over, the window stays.
    b.Brutto->setText("119");
    // Converting fills both fields, which gets past the check for values and reaches the one for
    // the missing document.
    b.Command1->click();
    dialogs().expectMsgBox("Der Beleg ist nicht mehr geöffnet.");
    b.Command5->click();
    EXPECT_TRUE(forms::isVisible<BruttoNetto>());
}

TEST_F(CalculatorTest, GrossNetEnterConvertsAndFocusClearsAfterwards) {
    auto& b = forms::get<BruttoNetto>();
    b.Show();
    QApplication::setActiveWindow(&b);
    // Focus changes are only delivered in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    b.Brutto->setFocus();
    b.Brutto->setText("119");
    // Enter works like the convert button: 119 divided by 1,19 gives 100,00.
    QTest::keyClick(b.Brutto, Qt::Key_Enter);
    EXPECT_EQ(b.Netto->text(), "100,00");
    // After a conversion, entering a field empties both, so the next value can be typed without
    // deleting the old pair.
    b.Netto->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(b.Brutto->text().isEmpty() && b.Netto->text().isEmpty());
}

TEST_F(CalculatorTest, MarginWindowHandsOverToTheWindowItWasOpenedFor) {
    FakeEditor editor;
    FakeMaster article;
    common::priceTargets().document = &editor;
    common::priceTargets().article = &article;
    auto& m = forms::get<Margenrechner>();
    auto& b = forms::get<BruttoNetto>();
    b.Show();
    m.Show();
    // Sets the target row, the rate flag and the window that gets the price. Row 0 is a valid row
    // and must not be taken for "none".
    m.ZielzeileSetzen(0, false, &editor);
    EXPECT_EQ(m.Label11->text(), "7% MWST");
    m.NEK->setText("100");
    // MargeP is a percentage: 100 plus 30 percent is 130,00 net, and 130 times 1,19 is 154,70
    // gross.
    m.MargeP->setText("30");
    m.Command1->click();
    EXPECT_EQ(m.VKNetto->text(), "130,00");
    EXPECT_EQ(m.VKBrutto->text(), "154,70");
    m.Command6->click();
    EXPECT_EQ(editor.row, 0);
    // The fake reports a net document by default, so the net price is handed over.
    EXPECT_EQ(editor.price, "130,00");
    EXPECT_FALSE(forms::isLoaded<Margenrechner>());
    EXPECT_FALSE(forms::isLoaded<BruttoNetto>()); // both calculators close

    // Opened for the article editor while the document is shown as well: the article alone takes
    // the price, and only this window closes; the gross/net calculator stays.
    b.Show();
    m.FuerStammpreisZeigen("100", true, &article, {});
    // Marge is an amount, not a percentage: 100 plus 25 gives 125,00.
    m.Marge->setText("25");
    m.Command1->click();
    m.Command6->click();
    EXPECT_EQ(article.vk, "125,00");
    EXPECT_TRUE(article.mwst2);
    // Still the price from the first hand-over, which shows that the document was not touched this
    // time.
    EXPECT_EQ(editor.price, "130,00");
    EXPECT_FALSE(forms::isLoaded<Margenrechner>());
    EXPECT_TRUE(forms::isVisible<BruttoNetto>());

    // Its window closed meanwhile: nothing is handed over, the window stays.
    m.FuerStammpreisZeigen("100", false, &article, {});
    // Changed only after the calculator was opened, so the target's visibility has to be checked
    // at the moment of the hand-over.
    article.visible = false;
    m.VKNetto->setText("200");
    m.Command1->click();
    dialogs().expectMsgBox("Es wurde nichts übernommen.");
    m.Command6->click();
    EXPECT_TRUE(forms::isVisible<Margenrechner>());
    // The document is still visible, but the price must not fall through to it when the intended
    // target is gone.
    EXPECT_EQ(editor.price, "130,00");
}

TEST_F(CalculatorTest, MarginWindowRefusalKeepsFieldsAndClearButtonKeepsPurchasePrice) {
    auto& m = forms::get<Margenrechner>();
    m.Show();
    m.NEK->setText("100");
    // 110 gross at 19 percent is about 92,44 net, which is below the purchase price of 100 and
    // triggers the refusal.
    m.VKBrutto->setText("110");
    dialogs().expectMsgBox(
        "Berechneter VK-Nettopreis ist kleiner als der Einkaufspreis!\nBerechnung abgebrochen!");
    m.Command1->click();
    EXPECT_EQ(m.VKBrutto->text(), "110,00");
    m.Command2->click();
    EXPECT_EQ(m.NEK->text(), "100,00");
    EXPECT_TRUE(m.VKBrutto->text().isEmpty());
    // The purchase price was last written by the calculation: it is selected whole.
    EXPECT_EQ(m.NEK->selectedText(), "100,00");
    // Typed by the user, the selection runs from the caret to the end.
    m.NEK->clear();
    // Typed with key events instead of setText(), because the window treats text entered by the
    // user differently from text it wrote itself.
    QTest::keyClicks(m.NEK, "80");
    m.NEK->setCursorPosition(1);
    m.Command2->click();
    // With the caret behind the "8" of "80", only the "0" is selected.
    EXPECT_EQ(m.NEK->selectedText(), "0");
    m.Command3->click();
    EXPECT_FALSE(forms::isLoaded<Margenrechner>());
}

} // namespace

// ---- Dialog_Lizenz ----

namespace {

class TermsTest : public WindowTest {
protected:
    Dialog_Lizenz& openTerms() {
        // The start form is loaded first, without being shown, so that a test can see whether
        // declining the terms unloads it.
        forms::get<StartForm>().ensureLoaded();
        auto& d = forms::get<Dialog_Lizenz>();
        d.Show();
        return d;
    }
};

TEST_F(TermsTest, TickBoxAndLabelGateWeiter) {
    // The file must exist before the window is opened, since the text is expected right after
    // Show(). Bold markup and the paragraph mark disappear in the plain text, and the escaped
    // character becomes "ü".
    writeText(programDir() + "Hinweise.txt", "{\\rtf1\\ansi {\\b Bedingungen} f\\'fcr alle\\par}");
    auto& d = openTerms();
    EXPECT_EQ(d.Lizenztext->toPlainText(), "Bedingungen für alle");
    EXPECT_FALSE(d.OKButton->isEnabled());
    d.Check1->setChecked(true);
    EXPECT_TRUE(d.OKButton->isEnabled());
    // Clicking the label toggles the tick box, and the button follows it in both directions.
    d.Label2_Click();
    EXPECT_FALSE(d.Check1->isChecked());
    EXPECT_FALSE(d.OKButton->isEnabled());
    d.Label2_Click();
    EXPECT_TRUE(d.OKButton->isEnabled());
}

TEST_F(TermsTest, WeiterOpensSettingsWithoutCancel) {
    auto& d = openTerms();
    EXPECT_TRUE(d.Lizenztext->toPlainText().isEmpty()); // no Hinweise.txt
    d.Check1->setChecked(true);
    d.OKButton->click();
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
    // Must hold before the next check: a child of a hidden window is never visible, so the missing
    // Cancel button would prove nothing otherwise.
    ASSERT_TRUE(forms::isVisible<Einstellungen>());
    EXPECT_FALSE(forms::get<Einstellungen>().CancelButton->isVisible());
    // Accepting sets no path by itself; the data path stays empty while the settings window is
    // open.
    EXPECT_TRUE(B::DBPath.isEmpty());
    EXPECT_FALSE(platform::programEnding());
}

TEST_F(TermsTest, BeendenAndFrameCloseDecline) {
    for (bool ticked : {false, true}) {
        // Both rounds share one test body, so the fixture does not reset anything between them.
        // Without these two calls the second round would start with the "NO" paths and the program
        // end left by the first, and its checks could pass without anything being declined.
        B::resetAll();
        platform::resetProgramEnd();
        auto& d = openTerms();
        d.Check1->setChecked(ticked);
        if (ticked)
            d.close(); // even with the box ticked the frame declines
        else
            d.CancelButton->click();
        // Declining is recorded as "NO" in all three paths; it also unloads both forms and
        // requests the program end.
        EXPECT_EQ(B::RGPath, "NO");
        EXPECT_EQ(B::ABPath, "NO");
        EXPECT_EQ(B::DBPath, "NO");
        EXPECT_FALSE(forms::isLoaded<StartForm>());
        EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
        EXPECT_TRUE(platform::programEnding());
    }
}

} // namespace
