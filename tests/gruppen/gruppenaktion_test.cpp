// The group window, the member search with its card and the mail-merge run, driven through their
// controls with the recording Word control, mail and shell.
#include "gruppen/ui/gruppenaktion.h"
#include "gruppen/ui/gruppensuche.h"

#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/laufschutz.h"
#include "common/ui/fortschritt.h"
#include "common/ui/lfrgform.h"
#include "kunden/ui/kdsuchen.h"
#include "platform/office.h"
#include "platform/shell.h"
#include "platform/waituntil.h"
#include "platform/word_test_package.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/listenpruefung.h"
#include "support/recording_mail.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

using platform::MsgResult;

namespace {

const QString kSchliessenFrage = "Fenster wirklich schließen?\nAlle Änderungen gehen verloren!";

std::string s(const QString& t) {
    return t.toStdString();
}

QStringList spalte(const QTreeWidget* liste, int c = 0) {
    QStringList out;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        out << liste->topLevelItem(i)->text(c);
    return out;
}

platform::PrintChoice drucker(int kopien) {
    platform::PrintChoice c;
    c.accepted = true;
    c.copies = kopien;
    c.printer = "buero";
    return c;
}

class GruppenTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
        auto fuenf = beispiel::kunde("00104", "Fritz Otto Krause", "Essen");
        fuenf.email = "krause@example.de";
        fuenf.Anrede = "Herr";
        beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden,
                                   {beispiel::zeile(beispiel::huberAG()), "",
                                    beispiel::zeile(beispiel::maierKG()),
                                    beispiel::zeile(beispiel::ziegler()),
                                    beispiel::zeile(beispiel::maxHuber()), beispiel::zeile(fuenf)});
        vorlage = dataDir() + "Rundbrief.dot";
        writeText(vorlage, "Vorlage");
        auto& shell = testsupport::recordingShell();
        shell.setProgram("soffice", "/usr/bin/soffice");
        shell.setProgram("lp", "/usr/bin/lp");
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }

    Gruppenaktion& fenster() {
        auto& w = forms::get<Gruppenaktion>();
        w.Show();
        return w;
    }
    // A group file in the data folder, listed and chosen.
    Gruppenaktion& gruppeLaden(const QString& name, const QString& text) {
        writeText(dataDir() + name, text);
        auto& w = fenster();
        w.Command2->click();
        EXPECT_GT(w.Gruppencombo->findText(name), 0) << s(name);
        waehle(w, name);
        return w;
    }
    // Chooses an entry of the group list as a person does: the list opens and Enter takes it.
    static void waehle(Gruppenaktion& w, const QString& eintrag) {
        w.Gruppencombo->showPopup();
        QAbstractItemView* liste = w.Gruppencombo->view();
        liste->setCurrentIndex(w.Gruppencombo->model()->index(w.Gruppencombo->findText(eintrag), 0));
        QTest::keyClick(liste, Qt::Key_Return);
        EXPECT_FALSE(liste->isVisible());
        EXPECT_EQ(w.Gruppencombo->currentText(), eintrag);
    }
    void waehleNachher(int eintrag) {
        QTimer::singleShot(0, [eintrag] {
            auto& lf = forms::get<LFRGForm>();
            if (eintrag < 0) {
                lf.CancelButton->click();
                return;
            }
            lf.Combo->setCurrentIndex(eintrag - 1);
            lf.OKButton->click();
        });
    }

    QString vorlage;
};

// ---- The group window ----

TEST_F(GruppenTest, OpensFromTheControlCentreWithOnlyItsThreeCommandsUsable) {
    auto& start = forms::get<StartForm>();
    StartForm::runStartupOnLoad = false;
    start.Show();
    start.Command24_Click();
    ASSERT_TRUE(forms::isVisible<Gruppenaktion>());
    auto& w = forms::get<Gruppenaktion>();
    EXPECT_EQ(w.windowTitle(), "Gruppenaktionseinstellungen");
    for (QWidget* an : {static_cast<QWidget*>(w.Command1), static_cast<QWidget*>(w.Command2),
                        static_cast<QWidget*>(w.CancelButton)})
        EXPECT_TRUE(an->isEnabled()) << s(an->objectName());
    for (QWidget* aus :
         {static_cast<QWidget*>(w.Gruppencombo), static_cast<QWidget*>(w.Check1),
          static_cast<QWidget*>(w.Gruppe), static_cast<QWidget*>(w.Text1), static_cast<QWidget*>(w.Command3),
          static_cast<QWidget*>(w.Command4), static_cast<QWidget*>(w.Command5),
          static_cast<QWidget*>(w.Command7), static_cast<QWidget*>(w.OKButton)})
        EXPECT_FALSE(aus->isEnabled()) << s(aus->objectName());
    EXPECT_EQ(w.TXT[0]->text(), "[KDNr]");
    EXPECT_EQ(w.TXT[9]->text(), "'Alle' Firmentextfelder => [FA], [FB],...");
    EXPECT_EQ(w.statusText(), "Status");

    // The program end unloads both group windows.
    w.Command4->setEnabled(true);
    w.Command4->click();
    ASSERT_TRUE(forms::isLoaded<Gruppensuche>());
    start.Unload();
    EXPECT_FALSE(forms::isLoaded<Gruppenaktion>());
    EXPECT_FALSE(forms::isLoaded<Gruppensuche>());
}

TEST_F(GruppenTest, CheckBoxRulesSwitchTheTemplateAndTheMemberSearch) {
    auto& w = fenster();
    w.Command1->click();
    EXPECT_TRUE(w.Check1->isEnabled());
    EXPECT_FALSE(w.Command4->isEnabled());
    w.Check1->setChecked(true);
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_TRUE(w.Command6->isEnabled());
    EXPECT_TRUE(w.Command4->isEnabled());
    w.Text1->setText(vorlage);
    w.Check2->setChecked(true);
    // Unticking the letters throws the template away, the e-mail keeps the member search.
    w.Check1->setChecked(false);
    EXPECT_TRUE(w.Text1->text().isEmpty());
    EXPECT_FALSE(w.Text1->isEnabled());
    EXPECT_TRUE(w.Command4->isEnabled());
    w.Check2->setChecked(false);
    EXPECT_FALSE(w.Command4->isEnabled());
    // The label ticks its box.
    QTest::mouseClick(w.Label2, Qt::LeftButton);
    EXPECT_TRUE(w.Check2->isChecked());
}

TEST_F(GruppenTest, ListsLoadsAndKeepsAGroupOnScreenWhenThePromptIsChosen) {
    writeText(dataDir() + "Alt.GRP", "Serienbrief=0\r\n");
    auto& w = gruppeLaden("Stammkunden.grp", "Serienbrief=1\r\nSerienEmail=0\r\nVorlage=" + vorlage +
                                                 "\r\nKdNr=00102\r\nKdNr=00555\r\nKdNr=00100\r\n");
    EXPECT_EQ(w.Gruppencombo->itemText(0), "Bitte wählen...");
    EXPECT_EQ(w.Gruppencombo->count(), 3);
    EXPECT_EQ(spalte(w.Gruppe), QStringList({"00102", "00100"}));
    EXPECT_EQ(spalte(w.Gruppe, 3), QStringList({"Homburg", "Passau"}));
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_EQ(w.Text1->text(), vorlage);
    for (QWidget* an : {static_cast<QWidget*>(w.Text1), static_cast<QWidget*>(w.Command4),
                        static_cast<QWidget*>(w.Command5), static_cast<QWidget*>(w.Command7),
                        static_cast<QWidget*>(w.OKButton)})
        EXPECT_TRUE(an->isEnabled()) << s(an->objectName());
    EXPECT_EQ(w.statusText(), "Status");

    waehle(w, "Bitte wählen...");
    EXPECT_FALSE(w.Command7->isEnabled());
    EXPECT_EQ(w.Gruppe->topLevelItemCount(), 2);
    EXPECT_TRUE(w.Command5->isEnabled());

    // A template line before a letter flag of 0 is emptied by that flag.
    writeText(dataDir() + "Umgekehrt.grp", "Vorlage=" + vorlage + "\r\nSerienbrief=0\r\nKdNr=00101\r\n");
    w.Command2->click();
    w.Check1->setEnabled(true);
    w.Check1->setChecked(true);
    dialogs().expectMsgBox("Änderungen verwerfen?", MsgResult::Yes);
    waehle(w, "Umgekehrt.grp");
    EXPECT_TRUE(w.Text1->text().isEmpty());
    EXPECT_FALSE(w.Text1->isEnabled());
}

TEST_F(GruppenTest, ChoosingTheChosenGroupAgainReadsItsFileAgain) {
    auto& w = gruppeLaden("G.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00102\r\n");
    EXPECT_EQ(spalte(w.Gruppe), QStringList({"00102"}));
    writeText(dataDir() + "G.grp",
              "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00100\r\nKdNr=00103\r\n");
    waehle(w, "G.grp");
    EXPECT_EQ(spalte(w.Gruppe), QStringList({"00100", "00103"}));
}

TEST_F(GruppenTest, AnUnreadableCustomerTableLeavesTheShownGroupAsItWas) {
    auto& w = gruppeLaden("Eins.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00101\r\n");
    writeText(dataDir() + "Zwei.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00100\r\n");
    w.Command2->click();
    waehle(w, "Eins.grp");
    QFile::remove(dataDir() + "Kundendb.dbf");
    QDir().mkpath(dataDir() + "Kundendb.dbf");
    dialogs().expectMsgBox("kann nicht gelesen werden");
    waehle(w, "Zwei.grp");
    EXPECT_EQ(spalte(w.Gruppe), QStringList({"00101"}));
}

TEST_F(GruppenTest, SavesUnderTheChosenNameWithTheEndingForcedAndReportsAFailure) {
    auto& w = gruppeLaden("Stammkunden.grp", "Serienbrief=1\r\nSerienEmail=1\r\nVorlage=" + vorlage +
                                                 "\r\nKdNr=00102\r\nKdNr=00100\r\n");
    dialogs().expectSaveFile(dataDir() + "Neu.txt");
    w.OKButton->click();
    EXPECT_EQ(readText(dataDir() + "Neu.grp"),
              "Serienbrief=1\r\nSerienEmail=1\r\nVorlage=" + vorlage + "\r\nKdNr=00102\r\nKdNr=00100\r\n");
    EXPECT_EQ(w.statusText(), " Gruppeneinstellungen gespeichert!");
    EXPECT_EQ(w.Gruppencombo->count(), 2) << "the list is not refreshed";

    dialogs().expectSaveFile("");
    w.OKButton->click();
    EXPECT_EQ(w.statusText(), "Speichern der Gruppeneinstellungen...");

    dialogs().expectSaveFile(dataDir() + "fehlt/Neu");
    dialogs().expectMsgBox("Die Gruppe Neu.grp konnte nicht gespeichert werden.");
    w.OKButton->click();
    EXPECT_EQ(w.statusText(), " Gruppeneinstellungen nicht gespeichert!");
}

TEST_F(GruppenTest, DeletesTheChosenGroupAfterTheQuestion) {
    auto& w = gruppeLaden("Stammkunden.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00100\r\n");
    dialogs().expectMsgBox("Gruppe Stammkunden.grp wirklich löschen?", MsgResult::No);
    w.Command7->click();
    EXPECT_TRUE(QFile::exists(dataDir() + "Stammkunden.grp"));
    EXPECT_EQ(dialogs().boxes().back().title, "Wirklich löschen?");

    dialogs().expectMsgBox("wirklich löschen?", MsgResult::Yes);
    w.Command7->click();
    EXPECT_FALSE(QFile::exists(dataDir() + "Stammkunden.grp"));
    EXPECT_EQ(w.Gruppencombo->count(), 1);
    EXPECT_EQ(w.Gruppencombo->currentIndex(), 0);
    EXPECT_EQ(w.Gruppe->topLevelItemCount(), 0);
    EXPECT_FALSE(w.Command5->isEnabled());
    EXPECT_FALSE(w.Check2->isChecked());
    EXPECT_EQ(w.statusText(), " Gruppe gelöscht!");

    // A file gone meanwhile cannot be deleted: the group stays on view.
    gruppeLaden("Weg.grp", "Serienbrief=0\r\nKdNr=00100\r\n");
    QFile::remove(dataDir() + "Weg.grp");
    dialogs().expectMsgBox("wirklich löschen?", MsgResult::Yes);
    dialogs().expectMsgBox("Konnte gewählte Gruppe nicht löschen!");
    w.Command7->click();
    EXPECT_EQ(w.Gruppe->topLevelItemCount(), 1);
    EXPECT_EQ(w.Gruppencombo->currentText(), "Weg.grp");
}

// A template that did not open leaves the status line saying so, not that it is being edited.
TEST_F(GruppenTest, TemplateIsChosenAndOpenedForEditing) {
    qputenv("XDG_CACHE_HOME", dataDir().toLocal8Bit()); // the office profile stays in the test folder
    auto& w = fenster();
    w.Command1->click();
    w.Check1->setChecked(true);
    dialogs().expectOpenFile(vorlage);
    w.Command6->click();
    EXPECT_EQ(w.Text1->text(), vorlage);
    w.Command3->click();
    EXPECT_EQ(w.statusText(), "Vorlage bearbeiten...");
    ASSERT_EQ(testsupport::recordingShell().started().size(), 1u);
    EXPECT_EQ(testsupport::recordingShell().started()[0].args.last(), vorlage);

    // Without a word processor the notice says what is missing and what to install.
    testsupport::recordingShell().setProgram("soffice", "");
    dialogs().expectMsgBox(
        "Konnte gewünschte Datei nicht aufrufen!\n" + vorlage +
        "\n\nDas Textverarbeitungsprogramm LibreOffice (soffice) ist nicht installiert.\n\n" +
        platform::textverarbeitungHinweis());
    w.Command3->click();
    EXPECT_EQ(testsupport::recordingShell().started().size(), 1u);
    EXPECT_EQ(w.statusText(), "Vorlage wurde nicht geöffnet."); // not "Vorlage bearbeiten..."

    // A template that is no Word file is said as such.
    testsupport::recordingWord().setOpenResult(false);
    dialogs().expectMsgBox("Konnte gewünschte Datei nicht aufrufen!\nDie Vorlage " + vorlage +
                           " kann nicht geöffnet werden.\nDokument kann nicht geöffnet werden.");
    w.Command3->click();
    EXPECT_EQ(testsupport::recordingShell().started().size(), 1u);
    EXPECT_EQ(w.statusText(), "Vorlage wurde nicht geöffnet.");
    qunsetenv("XDG_CACHE_HOME");
}

// "Beenden" asks only where the group on view holds changes; it closes the member search too.
TEST_F(GruppenTest, BeendenAsksOnlyAboutChangesAndClosesTheMemberSearchToo) {
    auto& w = fenster();
    forms::get<Gruppensuche>().Show();
    w.CancelButton->click();
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_FALSE(forms::isLoaded<Gruppenaktion>());
    EXPECT_FALSE(forms::isLoaded<Gruppensuche>());

    fenster().Command1->click();
    w.Check2->click();
    forms::get<Gruppensuche>().Show();
    dialogs().expectMsgBox(kSchliessenFrage, MsgResult::No);
    w.CancelButton->click();
    ASSERT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Check2->isChecked());
    EXPECT_TRUE(forms::isLoaded<Gruppensuche>());
    EXPECT_EQ(dialogs().boxes().back().title, "Wirklich beenden?");
    dialogs().expectMsgBox(kSchliessenFrage, MsgResult::Yes);
    w.CancelButton->click();
    EXPECT_FALSE(forms::isLoaded<Gruppenaktion>());
    EXPECT_FALSE(forms::isLoaded<Gruppensuche>());
}

// A new group with its template and members chosen: the close box, the program's end and "Neue
// Gruppe" / "Gruppe wählen / bearbeiten" ask before it goes, "Nein" keeps all of it; "Ja" drops it
// and writes no file.
TEST_F(GruppenTest, ANewGroupGoesOnlyOnThePersonsWord) {
    auto& start = forms::get<StartForm>();
    StartForm::runStartupOnLoad = false;
    start.Show();
    auto& w = fenster();
    w.Command1->click();
    w.Check1->click();
    dialogs().expectOpenFile(vorlage);
    w.Command6->click();
    w.Command4->click();
    auto& su = forms::get<Gruppensuche>();
    su.KDName->setText("HUBER");
    su.Command1->click();
    su.Command16->click();
    su.Command12->click();
    su.Command3->click(); // the two Hubers taken over
    ASSERT_EQ(w.Gruppe->topLevelItemCount(), 2);
    const auto unveraendert = [&] {
        ASSERT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Check1->isChecked());
        EXPECT_EQ(w.Text1->text(), vorlage);
        EXPECT_EQ(w.Gruppe->topLevelItemCount(), 2);
    };
    const QString verwerfen = "Die Gruppe wurde geändert und nicht gespeichert.\nÄnderungen verwerfen?";

    dialogs().expectMsgBox(kSchliessenFrage, MsgResult::No);
    w.close();
    ASSERT_NO_FATAL_FAILURE(unveraendert());
    dialogs().expectMsgBox(kSchliessenFrage, MsgResult::No);
    start.close();
    EXPECT_TRUE(start.isFormLoaded());
    EXPECT_FALSE(platform::programEnding());
    ASSERT_NO_FATAL_FAILURE(unveraendert());
    dialogs().expectMsgBox(verwerfen, MsgResult::No);
    w.Command1->click(); // "Neue Gruppe"
    ASSERT_NO_FATAL_FAILURE(unveraendert());
    dialogs().expectMsgBox(verwerfen, MsgResult::No);
    w.Command2->click(); // "Gruppe wählen / bearbeiten"
    ASSERT_NO_FATAL_FAILURE(unveraendert());
    EXPECT_FALSE(w.Gruppencombo->isEnabled());

    dialogs().expectMsgBox(kSchliessenFrage, MsgResult::Yes);
    w.close();
    EXPECT_FALSE(w.isFormLoaded());
    EXPECT_EQ(dialogs().boxTexts(),
              (QStringList{kSchliessenFrage, kSchliessenFrage, verwerfen, verwerfen, kSchliessenFrage}));
    EXPECT_TRUE(gruppen::gruppenDateien(dataDir()).isEmpty());
    EXPECT_TRUE(start.isFormLoaded());
}

// A group loaded and left as it was, or saved, goes without a question; changed, another group is
// read over it only on the person's word, and "Nein" keeps the entry chosen with the changes.
TEST_F(GruppenTest, NothingIsAskedWhereNothingWouldBeLost) {
    writeText(dataDir() + "B.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00101\r\n");
    const QString a = "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00102\r\n";
    auto& w = gruppeLaden("A.grp", a);
    w.close();
    EXPECT_FALSE(w.isFormLoaded());

    gruppeLaden("A.grp", a);
    w.Check1->click(); // letters as well
    // Chosen as a person chooses: the list opens and Enter takes the entry.
    const auto waehlen = [&w](const QString& eintrag) {
        w.Gruppencombo->showPopup();
        w.Gruppencombo->view()->setCurrentIndex(
            w.Gruppencombo->model()->index(w.Gruppencombo->findText(eintrag), 0));
        QTest::keyClick(w.Gruppencombo->view(), Qt::Key_Return);
    };
    const QString verwerfen = "Die Gruppe wurde geändert und nicht gespeichert.\nÄnderungen verwerfen?";
    dialogs().expectMsgBox(verwerfen, MsgResult::No);
    waehlen("B.grp");
    EXPECT_EQ(w.Gruppencombo->currentText(), "A.grp");
    EXPECT_EQ(spalte(w.Gruppe), QStringList{"00102"});
    EXPECT_TRUE(w.Check1->isChecked());
    dialogs().expectMsgBox(verwerfen, MsgResult::Yes);
    waehlen("B.grp");
    EXPECT_EQ(spalte(w.Gruppe), QStringList{"00101"});

    w.Check1->click();
    dialogs().expectSaveFile(dataDir() + "B.grp");
    w.OKButton->click();
    EXPECT_EQ(readText(dataDir() + "B.grp"), "Serienbrief=1\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00101\r\n");
    w.CancelButton->click(); // "Beenden" right after the save
    EXPECT_FALSE(w.isFormLoaded());
    EXPECT_EQ(dialogs().boxTexts(), (QStringList{verwerfen, verwerfen}));
}

// A run remembers nothing as saved: a group saved, a mail merge with its test print and the rest,
// a group e-mail, the template changed with the folder button, a test print and the rest printed
// with that template, then the close box: the changed template goes only on the person's word.
TEST_F(GruppenTest, RunsLeaveAChangedTemplateToTheClosingQuestion) {
    const QString text =
        "Serienbrief=1\r\nSerienEmail=1\r\nVorlage=" + vorlage + "\r\nKdNr=00100\r\nKdNr=00102\r\n";
    auto& w = gruppeLaden("G.grp", text);
    dialogs().expectSaveFile(dataDir() + "G.grp");
    w.OKButton->click();
    ASSERT_EQ(w.statusText(), " Gruppeneinstellungen gespeichert!");

    const auto seriendruck = [&] {
        dialogs().expectMsgBox("Probeausdruck mit nur einem Kunden?", MsgResult::Yes);
        dialogs().expectPrintDialog(drucker(1));
        dialogs().expectMsgBox("War der Probeausdruck in Ordnung?", MsgResult::Yes);
        waehleNachher(1);
        w.Command5->click(); // "Ausführen": "Serienbriefe drucken"
        EXPECT_EQ(w.statusText(), "Seriendruck abgeschlossen: 2 Serienbriefe gedruckt.");
    };
    seriendruck();
    waehleNachher(2);
    w.Command5->click(); // "Serien-EMail generieren"
    ASSERT_EQ(testsupport::recordingMail().messages().size(), 1u);

    const QString andere = dataDir() + "Sommerbrief.dot";
    writeText(andere, "Vorlage");
    dialogs().expectOpenFile(andere);
    w.Command6->click();
    ASSERT_EQ(w.Text1->text(), andere);
    seriendruck();
    EXPECT_EQ(testsupport::laufWord().documents().back().path, andere);
    EXPECT_EQ(dialogs().pending(), 0);

    dialogs().expectMsgBox(kSchliessenFrage, MsgResult::No);
    w.close();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text1->text(), andere);
    dialogs().expectMsgBox(kSchliessenFrage, MsgResult::Yes);
    w.close();
    EXPECT_FALSE(w.isFormLoaded());
    EXPECT_EQ(readText(dataDir() + "G.grp"), text);
}

// ---- The member search ----

TEST_F(GruppenTest, MemberSearchStartsWithTheMembersAndHandsTheSelectionBack) {
    auto& w = gruppeLaden("G.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00102\r\n");
    w.Command4->click();
    auto& su = forms::get<Gruppensuche>();
    ASSERT_TRUE(su.isVisible());
    EXPECT_EQ(su.windowTitle(), "Gruppenmitglieder (Kunden) suchen");
    EXPECT_EQ(spalte(su.Auswahl), QStringList({"00102"}));
    EXPECT_FALSE(su.Straße->isVisibleTo(&su));

    su.Command1->click(); // empty search text: everybody not chosen
    EXPECT_EQ(spalte(su.Suchergebnis), QStringList({"00100", "00101", "00103", "00104"}));
    EXPECT_EQ(su.statusText(), "Suchen beendet!");
    su.KDName->setText("HUBER");
    QTest::keyClick(su.KDName, Qt::Key_Return);
    EXPECT_EQ(spalte(su.Suchergebnis), QStringList({"00100", "00103"}));
    EXPECT_TRUE(su.KDName->text().isEmpty());

    su.Command16->click();
    su.Command12->click(); // "<--"
    EXPECT_EQ(spalte(su.Auswahl), QStringList({"00102", "00100", "00103"}));
    EXPECT_EQ(su.Suchergebnis->topLevelItemCount(), 0);
    EXPECT_EQ(su.Auswahl->topLevelItem(1)->checkState(0), Qt::Unchecked);

    su.Auswahl->topLevelItem(0)->setCheckState(0, Qt::Checked);
    su.Command13->click(); // "-->"
    EXPECT_EQ(spalte(su.Auswahl), QStringList({"00100", "00103"}));
    EXPECT_EQ(spalte(su.Suchergebnis), QStringList({"00102"}));

    // Sorting alternates per list, whichever column.
    su.Auswahl->header()->sectionClicked(2);
    EXPECT_EQ(spalte(su.Auswahl), QStringList({"00100", "00103"}));
    su.Auswahl->header()->sectionClicked(1);
    EXPECT_EQ(spalte(su.Auswahl, 1), QStringList({"Max Huber", "Huber AG"}));

    su.Command3->click();
    EXPECT_FALSE(forms::isLoaded<Gruppensuche>());
    EXPECT_EQ(spalte(w.Gruppe), QStringList({"00103", "00100"}));
    EXPECT_TRUE(w.OKButton->isEnabled());

    // A second opening puts the members in front again; an empty hand-over empties the group.
    w.Command4->click();
    auto& su2 = forms::get<Gruppensuche>();
    su2.Command14->click();
    su2.Command13->click();
    su2.Command3->click();
    EXPECT_EQ(w.Gruppe->topLevelItemCount(), 0);
    EXPECT_FALSE(w.OKButton->isEnabled());
    EXPECT_FALSE(w.Command5->isEnabled());
}

// The member search's selection belongs to the group it was opened for: with another group
// loaded meanwhile it is not handed over (which would save one group's members under the other's
// name), and the search stays for the person; the group it was opened for takes it again.
TEST_F(GruppenTest, TheMemberSearchHandsItsSelectionOnlyToTheGroupItWasOpenedFor) {
    writeText(dataDir() + "B.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00101\r\n");
    auto& w = gruppeLaden("A.grp", "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00102\r\n");
    w.Command4->click(); // the members of A
    auto& su = forms::get<Gruppensuche>();
    su.Command1->click();
    su.Command16->click();
    su.Command12->click(); // everybody into the selection

    waehle(w, "B.grp");
    dialogs().expectMsgBox("Die Auswahl wurde für „A.grp“ getroffen; das Fenster Gruppenaktionseinstellungen "
                           "zeigt inzwischen „B.grp“.");
    su.Command3->click();
    EXPECT_TRUE(su.isVisible());
    EXPECT_EQ(spalte(w.Gruppe), QStringList({"00101"}));

    waehle(w, "A.grp");
    su.Command3->click();
    EXPECT_FALSE(forms::isLoaded<Gruppensuche>());
    EXPECT_EQ(w.Gruppe->topLevelItemCount(), 5);
}

TEST_F(GruppenTest, RowClickShowsTheCardWithItsAddressButtons) {
    auto& su = forms::get<Gruppensuche>();
    su.Show();
    su.Suchergebnis_Click(); // nothing selected, nothing shown yet
    EXPECT_EQ(su.KDNr->text(), "KDNr");
    su.Command1->click();
    // Beside the rows, at the foot of the list as it stands (the card takes room from it).
    const auto daneben = [&su] { return QPoint(20, su.Suchergebnis->viewport()->height() - 5); };
    ASSERT_EQ(su.Suchergebnis->itemAt(daneben()), nullptr);
    // Tab into the list makes its first row current without selecting it: a click beside the
    // rows then shows no one's card.
    su.Suchergebnis->selectionModel()->setCurrentIndex(su.Suchergebnis->model()->index(0, 0),
                                                       QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(su.Suchergebnis->selectedItems().isEmpty());
    QTest::mouseClick(su.Suchergebnis->viewport(), Qt::LeftButton, {}, daneben());
    EXPECT_EQ(su.KDNr->text(), "KDNr");
    EXPECT_FALSE(su.kartenModus());
    auto klick = [&](const QString& nr) {
        const auto items = su.Suchergebnis->findItems(nr, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(su.Suchergebnis->viewport(), Qt::LeftButton, {},
                          su.Suchergebnis->visualItemRect(items.first()).center());
    };
    klick("00100");
    EXPECT_TRUE(su.kartenModus());
    EXPECT_EQ(su.Label12->text(), "Kundenadresse:");
    EXPECT_EQ(su.KDName->text(), "Huber AG");
    EXPECT_FALSE(su.KDName->isEnabled());
    EXPECT_EQ(su.Freitext->toPlainText(), "erste\nzweite\ndritte");
    EXPECT_EQ(su.statusText(), "Kunde angelegt am: 01.02.2020");
    EXPECT_TRUE(su.Command5->isVisibleTo(&su));
    EXPECT_TRUE(su.Command11->isVisibleTo(&su));
    EXPECT_FALSE(su.Command6->isVisibleTo(&su));
    EXPECT_TRUE(su.Command8->isVisibleTo(&su));

    su.Command5->click();
    ASSERT_EQ(testsupport::recordingMail().messages().size(), 1u);
    EXPECT_EQ(testsupport::recordingMail().messages()[0].to, QStringList({"info@huber.de"}));
    su.Command11->click();
    EXPECT_EQ(testsupport::recordingShell().opened(), QStringList({"http://www.huber.de"}));

    // Up and Down page through the result list.
    su.Suchergebnis->setCurrentItem(su.Suchergebnis->topLevelItem(2));
    QTest::keyClick(su.Suchergebnis, Qt::Key_Down);
    EXPECT_EQ(su.KDNr->text(), "00103");
    EXPECT_EQ(su.Label12->text(), "Kundenadresse:");

    // A click beside the rows shows the card of the selected row, in either list.
    klick("00100");
    su.Suchergebnis->setCurrentItem(su.Suchergebnis->findItems("00103", Qt::MatchExactly, 0).first());
    QTest::mouseClick(su.Suchergebnis->viewport(), Qt::LeftButton, {}, daneben());
    EXPECT_EQ(su.KDNr->text(), "00103");
    EXPECT_EQ(su.KDName->text(), "Max Huber");
    su.Auswahl->addTopLevelItem(new QTreeWidgetItem(QStringList{"00104"}));
    su.Auswahl->setCurrentItem(su.Auswahl->topLevelItem(0));
    QTest::mouseClick(su.Auswahl->viewport(), Qt::LeftButton, {},
                      QPoint(20, su.Auswahl->viewport()->height() - 5));
    EXPECT_EQ(su.KDName->text(), "Fritz Otto Krause");

    // A customer deleted meanwhile never shows under the previous customer's card.
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    klick("00101");
    EXPECT_FALSE(su.kartenModus());
    EXPECT_FALSE(su.Straße->isVisibleTo(&su));
    EXPECT_EQ(su.statusText(), "Kunde 00101 ist nicht mehr in der Kundendatenbank vorhanden!");

    // "Neue Suche" from the card empties the result and keeps the selection.
    klick("00100");
    su.Command1->click();
    EXPECT_EQ(su.Command1->text(), "Suche");
    EXPECT_EQ(su.Suchergebnis->topLevelItemCount(), 0);
    EXPECT_TRUE(su.KDName->isEnabled());
}

// ---- The mail merge ----

TEST_F(GruppenTest, LettersArePrintedPerMemberAndCopyWithoutTestPrint) {
    auto& w = gruppeLaden("G.grp", "Serienbrief=1\r\nSerienEmail=0\r\nVorlage=" + vorlage +
                                       "\r\nKdNr=00104\r\nKdNr=00102\r\nKdNr=00104\r\n");
    dialogs().expectMsgBox("Probeausdruck mit nur einem Kunden?", MsgResult::No);
    dialogs().expectPrintDialog(drucker(2));
    w.Command5->click();
    const auto& docs = testsupport::laufWord().documents();
    ASSERT_EQ(docs.size(), 4u); // the template check, then three letters
    EXPECT_EQ(docs[1].path, vorlage);
    EXPECT_EQ(docs[1].field("KDNr"), "00104");
    EXPECT_EQ(docs[1].field("Nachname"), "Otto Krause");
    EXPECT_EQ(docs[1].field("Anrede"), "Herr");
    EXPECT_EQ(docs[1].prints.size(), 2u);
    EXPECT_EQ(docs[1].prints[0].printer, "buero");
    EXPECT_EQ(docs[2].field("KDName"), "Ziegler GmbH");
    EXPECT_EQ(docs[3].field("KDNr"), "00104");
    EXPECT_EQ(testsupport::laufWord().count("QuitWord"), 4);
    EXPECT_EQ(w.statusText(), "Seriendruck abgeschlossen: 3 Serienbriefe gedruckt.");
    EXPECT_FALSE(forms::isLoaded<Fortschritt>());
}

// A member stored with the hints left in its boxes: its letter fills those places with nothing,
// and the surname is not taken from a hint either.
TEST_F(GruppenTest, AMembersStoredHintsFillNothingInItsLetter) {
    auto k = beispiel::kunde("00105", "Firmenname / Vorname, Name", "Wohnort");
    k.Anrede = "Anrede";
    k.Straße = "Straße und Hausnummer";
    k.PLZ = "PLZ";
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden,
                               {beispiel::zeile(beispiel::maierKG()), beispiel::zeile(k)});
    auto& w =
        gruppeLaden("G.grp", "Serienbrief=1\r\nSerienEmail=0\r\nVorlage=" + vorlage + "\r\nKdNr=00105\r\n");
    dialogs().expectMsgBox("Probeausdruck mit nur einem Kunden?", MsgResult::No);
    dialogs().expectPrintDialog(drucker(1));
    w.Command5->click();
    const auto& docs = testsupport::laufWord().documents();
    ASSERT_EQ(docs.size(), 2u); // the template check, then the letter
    EXPECT_EQ(docs[1].field("KDNr"), "00105");
    for (const char* feld : {"KDName", "Straße", "PLZ", "Wohnort", "Nachname", "Anrede"}) {
        EXPECT_TRUE(docs[1].hasField(feld)) << feld;
        EXPECT_EQ(docs[1].field(feld), "") << feld;
    }
    EXPECT_EQ(w.statusText(), "Seriendruck abgeschlossen: 1 Serienbrief gedruckt.");
}

TEST_F(GruppenTest, TestPrintStopsAfterTheFirstLetterWhenRejected) {
    auto& w =
        gruppeLaden("G.grp", "Serienbrief=1\r\nVorlage=" + vorlage + "\r\nKdNr=00100\r\nKdNr=00102\r\n");
    dialogs().expectMsgBox("Probeausdruck mit nur einem Kunden?", MsgResult::Yes);
    dialogs().expectPrintDialog(drucker(1));
    dialogs().expectMsgBox("War der Probeausdruck in Ordnung?\nSollen die restlichen Kunden gedruckt werden?",
                           MsgResult::No);
    w.Command5->click();
    EXPECT_EQ(testsupport::laufWord().count("PrintDocument"), 1);
    EXPECT_EQ(w.statusText(), "Seriendruck wurde abgebrochen: 1 Serienbrief gedruckt.");
    EXPECT_EQ(testsupport::laufWord().ops().last(), "QuitWord");

    // Accepted, the rest follows without a further question.
    dialogs().expectMsgBox("Probeausdruck", MsgResult::Yes);
    dialogs().expectPrintDialog(drucker(1));
    dialogs().expectMsgBox("War der Probeausdruck in Ordnung?", MsgResult::Yes);
    w.Command5->click();
    EXPECT_EQ(testsupport::laufWord().count("PrintDocument"), 3);
    EXPECT_EQ(w.statusText(), "Seriendruck abgeschlossen: 2 Serienbriefe gedruckt.");
}

TEST_F(GruppenTest, MissingMembersAndFailedLettersAreReportedNeverPrintedWithOtherValues) {
    auto& w =
        gruppeLaden("G.grp", "Serienbrief=1\r\nVorlage=" + vorlage + "\r\nKdNr=00100\r\nKdNr=00102\r\n");
    // Ziegler leaves the table after the group was loaded.
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    dialogs().expectMsgBox("Probeausdruck", MsgResult::No);
    dialogs().expectPrintDialog(drucker(1));
    dialogs().expectMsgBox(
        "Diese Kunden stehen nicht mehr in der Kundendatenbank und wurden ausgelassen:\n00102");
    w.Command5->click();
    ASSERT_EQ(testsupport::laufWord().documents().size(), 2u);
    EXPECT_EQ(testsupport::laufWord().documents()[1].field("KDNr"), "00100");
    EXPECT_EQ(w.statusText(), "Seriendruck abgeschlossen: 1 Serienbrief gedruckt.");

    testsupport::laufWord().setPrintResult(false);
    dialogs().expectMsgBox("Probeausdruck", MsgResult::No);
    dialogs().expectPrintDialog(drucker(1));
    dialogs().expectMsgBox("Diese Serienbriefe wurden nicht gedruckt:\nHuber AG (00100)");
    w.Command5->click();
}

TEST_F(GruppenTest, TemplateOfficeAndPrinterAreCheckedBeforeAnyLetter) {
    auto& w = gruppeLaden("G.grp", "Serienbrief=1\r\nVorlage=\r\nKdNr=00100\r\n");
    dialogs().expectMsgBox("Bitte wählen Sie den zu druckenden Serienbrief aus!");
    w.Command5->click();

    w.Text1->setText(dataDir() + "fehlt.dot");
    testsupport::laufWord().setOpenResult(false);
    dialogs().expectMsgBox("kann nicht geöffnet werden");
    w.Command5->click();
    EXPECT_EQ(w.statusText(), "Seriendruck wurde abgebrochen.");
    testsupport::laufWord().setOpenResult(true);

    w.Text1->setText(vorlage);
    testsupport::recordingShell().setProgram("lp", "");
    dialogs().expectMsgBox("Probeausdruck", MsgResult::No);
    dialogs().expectPrintDialog(drucker(1));
    dialogs().expectMsgBox("lp (CUPS) ist nicht installiert");
    w.Command5->click();

    dialogs().expectMsgBox("Probeausdruck", MsgResult::No);
    dialogs().expectPrintDialog(platform::PrintChoice{});
    w.Command5->click();
    EXPECT_EQ(testsupport::laufWord().count("PrintDocument"), 0);
    EXPECT_EQ(w.statusText(), "Seriendruck wurde abgebrochen.");
}

// Presses "Abbrechen" of the progress window while the third letter prints.
class AbbrechenderDrucker : public testsupport::RecordingWord {
public:
    bool PrintDocument(const platform::PrintChoice& c) override {
        if (++drucke == 3)
            forms::get<Fortschritt>().CancelButton->click();
        return RecordingWord::PrintDocument(c);
    }
    int drucke = 0;
};

TEST_F(GruppenTest, CancelIsAskedBetweenLettersAndMayBeDeclined) {
    for (const MsgResult antwort : {MsgResult::No, MsgResult::Yes}) {
        auto eigen = std::make_unique<AbbrechenderDrucker>();
        AbbrechenderDrucker& word = *eigen;
        testsupport::laufWordSetzen(std::move(eigen));
        auto& w = gruppeLaden("G.grp", "Serienbrief=1\r\nVorlage=" + vorlage +
                                           "\r\nKdNr=00100\r\nKdNr=00101\r\nKdNr=00102\r\nKdNr=00103\r\n");
        dialogs().expectMsgBox("Probeausdruck", MsgResult::No);
        dialogs().expectPrintDialog(drucker(1));
        dialogs().expectMsgBox("Seriendruck wirklich abbrechen?", antwort);
        w.Command5->click();
        EXPECT_EQ(word.drucke, antwort == MsgResult::No ? 4 : 3);
        EXPECT_EQ(w.statusText(), antwort == MsgResult::No
                                      ? "Seriendruck abgeschlossen: 4 Serienbriefe gedruckt."
                                      : "Seriendruck wurde abgebrochen: 3 Serienbriefe gedruckt.");
    }
}

// Writes each letter it prints into the PDF file of the choice as the office program would make
// it: here the line naming the member the letter is to.
class PdfDrucker : public testsupport::RecordingWord {
public:
    bool PrintDocument(const platform::PrintChoice& c) override {
        const bool ok = RecordingWord::PrintDocument(c);
        if (ok && !c.pdfFile.isEmpty()) {
            QFile f(c.pdfFile);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(("Brief an " + documents().back().field("KDName") + "\n").toUtf8());
        }
        return ok;
    }
};

// Printed into a PDF file, every letter reaches the chosen file, in member order; with a test
// print the file holds the first letter when the person is asked about it.
TEST_F(GruppenTest, LettersPrintedIntoAPdfFileAllReachThatFileInOrder) {
    auto& shell = testsupport::recordingShell();
    shell.setProgram("pdfunite", "/usr/bin/pdfunite");
    shell.setRunHandler([](const testsupport::ProgramCall& call) {
        EXPECT_EQ(call.program, "/usr/bin/pdfunite");
        QByteArray gesamt;
        for (const QString& teil : call.args.mid(0, call.args.size() - 1)) {
            QFile t(teil);
            EXPECT_TRUE(t.open(QIODevice::ReadOnly)) << teil.toStdString();
            gesamt += t.readAll();
        }
        QFile ziel(call.args.last());
        EXPECT_TRUE(ziel.open(QIODevice::WriteOnly));
        ziel.write(gesamt);
        return platform::ProgramResult{true, true, 0, {}};
    });
    const QString pdf = dataDir() + "Serienbrief.pdf";
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.pdfFile = pdf;
    for (const bool probe : {false, true}) {
        SCOPED_TRACE(probe ? "Probeausdruck" : "ohne Probeausdruck");
        testsupport::laufWordSetzen(std::make_unique<PdfDrucker>());
        writeText(pdf, "alter Inhalt");
        auto& w = gruppeLaden("G.grp", "Serienbrief=1\r\nVorlage=" + vorlage +
                                           "\r\nKdNr=00104\r\nKdNr=00102\r\nKdNr=00100\r\n");
        dialogs().expectMsgBox("Probeausdruck mit nur einem Kunden?", probe ? MsgResult::Yes : MsgResult::No);
        dialogs().expectPrintDialog(wahl);
        QString probeInhalt;
        if (probe)
            dialogs().expectMsgBox("War der Probeausdruck in Ordnung?", MsgResult::Yes,
                                   [&] { probeInhalt = readText(pdf); });
        w.Command5->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(readText(pdf), "Brief an Fritz Otto Krause\nBrief an Ziegler GmbH\nBrief an Huber AG\n");
        if (probe) {
            EXPECT_EQ(probeInhalt, "Brief an Fritz Otto Krause\n");
        }
        EXPECT_EQ(w.statusText(),
                  "Seriendruck abgeschlossen: 3 Serienbriefe in die Datei Serienbrief.pdf geschrieben.");
    }
}

// The mail merge over the program's own Word control and shell. Stand-ins named like the office
// program and pdfunite come first on PATH: the office program's conversion of letter n marks
// "begonnen-n" in a folder of the test and ends only once the test puts "weiter-n" there, writing
// the letter's text as its PDF; pdfunite joins its parts one after the other.
class SeriendruckLaufTest : public GruppenTest {
protected:
    void SetUp() override {
        GruppenTest::SetUp();
        ASSERT_TRUE(bin_.isValid() && steuer_.isValid());
        skript("soffice", "#!/bin/sh\n"
                          "for a; do eingabe=\"$a\"; done\n"
                          "vorher=\n"
                          "for a; do [ \"$vorher\" = --outdir ] && ausgabe=\"$a\"; vorher=\"$a\"; done\n"
                          "n=$(( $(ls \"" +
                              steuer_.path() +
                              "\" | grep -c '^begonnen-') + 1 ))\n"
                              ": > \"" +
                              steuer_.path() +
                              "/begonnen-$n\"\n"
                              "i=0\n"
                              "while [ ! -e \"" +
                              steuer_.path() +
                              "/weiter-$n\" ]; do\n"
                              "  i=$((i + 1)); [ $i -gt 6000 ] && exit 1; sleep 0.01\n"
                              "done\n"
                              "name=$(basename \"$eingabe\")\n"
                              "unzip -p \"$eingabe\" word/document.xml | sed -e 's/<[^>]*>/ /g' "
                              "> \"$ausgabe/${name%.*}.pdf\"\n");
        skript("pdfunite",
               "#!/bin/sh\n"
               "for a; do ziel=\"$a\"; done\n"
               "i=0\n"
               "for a; do i=$((i + 1)); if [ $i -lt $# ]; then cat \"$a\"; fi; done > \"$ziel\"\n");
        pfadVorher_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin_.path()) + ":" + pfadVorher_);
        platform::setShell(platform::makeQtShell());
        // The run's own control over the office program; every other window's stays the recording one.
        platform::setWordSteuerungsFabrik([this] { return platform::makeOfficeWord(dataDir() + "profil"); });
        ASSERT_TRUE(wordtest::writeZip(vorlage, wordtest::templateEntries()));
    }
    void TearDown() override {
        // A conversion left waiting ends.
        for (int n = 1; n <= 3; ++n)
            weiter(n);
        qputenv("PATH", pfadVorher_);
        GruppenTest::TearDown();
    }
    bool begonnen(int n) const { return QFile::exists(steuer_.filePath(QString("begonnen-%1").arg(n))); }
    bool weiterGegeben(int n) const { return QFile::exists(steuer_.filePath(QString("weiter-%1").arg(n))); }
    void weiter(int n) {
        QFile f(steuer_.filePath(QString("weiter-%1").arg(n)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString steuerordner() const { return steuer_.path(); }

private:
    void skript(const QString& name, const QString& text) {
        QFile f(bin_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QTemporaryDir bin_, steuer_;
    QByteArray pfadVorher_;
};

// While the second letter is being made, "Abbrechen" is taken at once and another window takes its
// clicks, its letter made with the program's Word control beside the run's. The group window's own
// buttons and close box say why they are not taken. The question comes once that letter is
// finished, before the next, and "Ja" leaves the two letters made in the PDF file.
TEST_F(SeriendruckLaufTest, CancelAndOtherWindowsAreTakenWhileALetterIsMade) {
    auto& w = gruppeLaden("G.grp", "Serienbrief=1\r\nVorlage=" + vorlage +
                                       "\r\nKdNr=00104\r\nKdNr=00102\r\nKdNr=00100\r\n");
    const QString pdf = dataDir() + "Serienbrief.pdf";
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.pdfFile = pdf;
    const QString warten = "\nBitte warten Sie, bis er beendet ist, oder brechen Sie ihn im Fenster "
                           "„Seriendruck“ mit „Abbrechen“ ab.";
    const QString schliessen = "Das Fenster Gruppenaktionseinstellungen kann nicht geschlossen werden, "
                               "solange der Seriendruck läuft." +
                               warten;
    dialogs().expectMsgBox("Probeausdruck mit nur einem Kunden?", MsgResult::No);
    dialogs().expectPrintDialog(wahl);
    // "Beenden", the close box, "Serienbrief bearbeiten", another button, the program's end.
    dialogs().expectMsgBox(schliessen);
    dialogs().expectMsgBox(schliessen);
    dialogs().expectMsgBox(
        "Die Vorlage " + QDir::toNativeSeparators(vorlage) +
        " kann nicht bearbeitet werden, solange der Seriendruck läuft: Er erstellt seine "
        "Serienbriefe aus dieser Vorlage, eine Änderung käme nur in einen Teil von ihnen." +
        warten);
    dialogs().expectMsgBox(
        "Das Fenster Gruppenaktionseinstellungen nimmt keine Befehle an, solange der Seriendruck läuft." +
        warten);
    dialogs().expectMsgBox(schliessen);
    dialogs().expectMsgBox("Seriendruck wirklich abbrechen?", MsgResult::Yes, [&] {
        EXPECT_TRUE(weiterGegeben(2));
        EXPECT_FALSE(begonnen(3));
    });

    bool waehrendDesZweiten = false;
    QFileSystemWatcher wache({steuerordner()});
    QObject::connect(&wache, &QFileSystemWatcher::directoryChanged, [&] {
        if (begonnen(1) && !weiterGegeben(1))
            weiter(1);
        if (!begonnen(2) || weiterGegeben(2))
            return;
        waehrendDesZweiten = true;
        // Another window: a search clicked, a customer's row clicked.
        auto& kd = forms::get<KDsuchen>();
        kd.Show();
        kd.KDName->clear();
        QTest::mouseClick(kd.Command1, Qt::LeftButton);
        ASSERT_GT(kd.Suchergebnis->topLevelItemCount(), 0);
        testsupport::klickeZeile(kd.Suchergebnis, 0);
        EXPECT_EQ(kd.KDNr->text(), kd.Suchergebnis->topLevelItem(0)->text(0));
        // Its letter is made with the program's Word control, beside the letter under way.
        kd.kein_Ansprechpartner->trigger();
        ASSERT_EQ(testsupport::recordingWord().documents().size(), 1u);
        EXPECT_EQ(testsupport::recordingWord().documents()[0].shows, 1);
        // The group window's buttons and close box say why they are not taken.
        QTest::mouseClick(w.CancelButton, Qt::LeftButton);
        QCloseEvent schliessbox;
        QSpontaneKeyEvent::setSpontaneous(&schliessbox);
        qApp->notify(&w, &schliessbox);
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Gruppe->topLevelItemCount(), 3);
        EXPECT_FALSE(w.FreigabeEinholen());
        auto& fortschritt = forms::get<Fortschritt>();
        EXPECT_EQ(fortschritt.windowTitle(), "Seriendruck");
        QTest::mouseClick(fortschritt.CancelButton, Qt::LeftButton);
        EXPECT_TRUE(fortschritt.Abbruch);
        // The letter being made is finished first.
        EXPECT_FALSE(dialogs().boxTexts().join("\n").contains("wirklich abbrechen"));
        weiter(2);
    });
    w.Command5->click();

    EXPECT_TRUE(waehrendDesZweiten);
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(begonnen(3));
    EXPECT_FALSE(common::seriendruckLaeuft());
    const QString inhalt = readText(pdf);
    EXPECT_TRUE(inhalt.contains("Kunde 00104")) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains("Kunde 00102")) << inhalt.toStdString();
    EXPECT_FALSE(inhalt.contains("Kunde 00100")) << inhalt.toStdString();
    EXPECT_LT(inhalt.indexOf("Kunde 00104"), inhalt.indexOf("Kunde 00102"));
    EXPECT_EQ(w.statusText(),
              "Seriendruck wurde abgebrochen: 2 Serienbriefe in die Datei Serienbrief.pdf geschrieben.");
    EXPECT_FALSE(forms::isLoaded<Fortschritt>());
    EXPECT_FALSE(w.amArbeiten());
}

TEST_F(GruppenTest, GroupMailCarriesEveryAddressAsBlindCopyAndBothBoxesAsk) {
    auto& w = gruppeLaden("G.grp", "Serienbrief=1\r\nSerienEmail=1\r\nVorlage=" + vorlage +
                                       "\r\nKdNr=00100\r\nKdNr=00101\r\nKdNr=00104\r\n");
    waehleNachher(-1);
    w.Command5->click();
    EXPECT_EQ(w.statusText(), "Abbruch durch den Benutzer");
    EXPECT_TRUE(testsupport::recordingMail().messages().empty());

    waehleNachher(2);
    w.Command5->click();
    ASSERT_EQ(testsupport::recordingMail().messages().size(), 1u);
    const auto& m = testsupport::recordingMail().messages()[0];
    EXPECT_EQ(m.bcc, QStringList({"info@huber.de", "krause@example.de"}));
    EXPECT_TRUE(m.to.isEmpty());
    EXPECT_TRUE(m.subject.isEmpty());
    EXPECT_EQ(forms::get<LFRGForm>().windowTitle(), "Welche Aktion soll durchgeführt werden?");
    EXPECT_EQ(forms::get<LFRGForm>().Combo->itemText(1), "Serien-EMail generieren");

    // Only the e-mail box: no question; a failed hand-over is reported.
    w.Check1->setChecked(false);
    testsupport::recordingMail().setResult(false);
    dialogs().expectMsgBox("Die Serien-E-Mail konnte nicht an das E-Mail-Programm übergeben werden:");
    w.Command5->click();
    EXPECT_EQ(testsupport::recordingMail().messages().size(), 2u);
    EXPECT_EQ(testsupport::laufWord().count("PrintDocument"), 0);
}

} // namespace
