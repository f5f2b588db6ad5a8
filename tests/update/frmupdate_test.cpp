// The update check as the control centre runs it, against a server on 127.0.0.1, and the update
// window: filling, the switch, "Abbrechen", "Update starten" with the updater from its folder.
#include "app/app_fixture.h"
#include "auftraege/ui/auftragserfassung.h"
#include "belege/ui/notizform.h"
#include "common/schreibsperre.h"
#include "common/ui/fortschritt.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "support/fortschritt_klick.h"
#include "support/fremdesperre.h"
#include "support/mehrplatz.h"
#include "support/recording_shell.h"
#include "support/stand_ins.h"
#include "testserver.h"
#include "update/ui/frmupdate.h"
#include "update/updaterstart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

namespace B = Belegwerk_Ctrl;
using platform::MsgResult;
using updatetest::ServerUmgebung;
using updatetest::Testserver;

namespace {

// A version one step above or below the running one.
QString nachbarVersion(int schritt) {
    // Only the third part moves: a running 2.7.0 would give 2.7.1 for a step of 1. The installed
    // version has to split into its parts, because the result is dereferenced at once.
    const auto v = *update::versionsteile(update::installierteVersionText());
    return QStringLiteral("%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2] + schritt);
}

// Each test gets its own server, with the environment variable pointing at it, and its own updater
// folder. A test sets the server's answer first and then reaches the check either through
// starten(), as the program does when it starts, or through Updates_Click() on the hub. Expected
// message boxes are queued before the click that raises them.
class UpdateTest : public apptest::AppTest {
protected:
    // The server has to be listening before its address is read, since it takes whatever port is
    // free and adresse() contains that port. The updater folder is redirected as well, so cmdOK
    // finds no updater until stubUpdater() puts one into the temporary folder.
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(server.laeuft());
        umgebung = std::make_unique<ServerUmgebung>(server.adresse());
        ASSERT_TRUE(updaterOrdner.isValid());
        update::setUpdaterOrdnerFuerTests(updaterOrdner.path());
    }
    // The updater folder and the environment variable are put back while the base fixture is still
    // up. Two tests swap in the Qt shell to run the stub for real, which is why the shell has to
    // be replaced again at the end.
    void TearDown() override {
        update::setUpdaterOrdnerFuerTests(QString());
        umgebung.reset();
        AppTest::TearDown();
        // Back to the recording shell for tests without the fixture.
        testsupport::installStandIns();
    }
    // Unlike starten(), this does not switch on runStartupOnLoad; the tests that use it call the
    // check by hand. It may be called again while the hub is loaded, as fenster() does: forms::get
    // then returns the same form, so a reference kept earlier still holds.
    StartForm& hub() {
        useDataFolder();
        auto& h = forms::get<StartForm>();
        h.Show();
        return h;
    }
    QString updateCheck() const { return programDir() + "UpdateCheck.txt"; }
    // The start-up up to the update check: tables of this year, no question on the way.
    StartForm& starten() {
        writeDefaultConfig();
        for (const char* t :
             {"Rechnungendb.dbf", "Angebotedb.dbf", "Lieferscheinedb.dbf", "Gutschriftendb.dbf"})
            writeText(data(t), apptest::nummernsatz("0100/2026", "01.01.2026"));
        // On before the form is fetched and off again after Show(), so that loading falls inside,
        // whichever of the two calls causes it. Left on, a later hub() would run the start-up
        // check too and send a request the test did not ask for.
        StartForm::runStartupOnLoad = true;
        auto& h = forms::get<StartForm>();
        h.Show();
        StartForm::runStartupOnLoad = false;
        return h;
    }
    // An updater in the test's folder that leaves a mark when it runs: its line, written under
    // another name and then renamed, so that the mark appears only with its whole line.
    QString stubUpdater(bool ausfuehrbar = true) {
        // The stub carries the name the program looks for but is a shell script, run through its
        // #! line.
        const QString pfad = updaterOrdner.path() + "/BLW_Updater.exe";
        const QString marke = updaterOrdner.path() + "/gestartet";
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // $# is the number of arguments, so a start without any leaves the line "0". The && keeps
        // the rename from happening when the writing failed, and the quotes keep a path with
        // spaces in one piece.
        f.write(("#!/bin/sh\necho \"$#\" > '" + marke + ".neu' && mv '" + marke + ".neu' '" + marke + "'\n")
                    .toUtf8());
        f.close();
        // With false the file exists but lacks the execute bit, a case with its own message,
        // distinct from a missing updater.
        QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        (ausfuehrbar ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        return marke;
    }
    // Goes through the manual check, so neither the date nor the switch in UpdateCheck.txt can
    // keep the window from opening, and LastCheck stays as the test wrote it. After the window was
    // unloaded a further call gives a fresh one.
    frmUpdate& fenster() {
        hub();
        server.antworte(("Version=" + nachbarVersion(1) + "\n").toLatin1());
        forms::get<StartForm>().Updates_Click();
        EXPECT_TRUE(forms::isVisible<frmUpdate>());
        return forms::get<frmUpdate>();
    }
    // "Update starten" without a backup while a window holds typed work: the window asks `frage`,
    // answered `antwort` so that it stays; the update is not started, the program keeps running
    // and nothing is started.
    void updateVomFensterAufgehalten(frmUpdate& w, const char* frage, MsgResult antwort) {
        // "No" means an update without a backup, so the question of the open window follows
        // directly. All three boxes are queued beforehand because the whole exchange runs inside
        // click().
        dialogs().expectMsgBox("Backup und Update nun wirklich starten?", MsgResult::No);
        dialogs().expectMsgBox(frage, antwort);
        dialogs().expectMsgBox("Das Update wurde nicht gestartet");
        w.cmdOK->click();
        EXPECT_TRUE(forms::isLoaded<StartForm>());
        EXPECT_TRUE(testsupport::recordingShell().started().empty());
        EXPECT_FALSE(platform::programEnding());
    }

    Testserver server;
    // A pointer, so that SetUp can create it once the server listens and TearDown can restore the
    // variable at a fixed point, not only when the fixture is destroyed.
    std::unique_ptr<ServerUmgebung> umgebung;
    QTemporaryDir updaterOrdner;
};

// The test's date is 15.06.2026, as the rewritten LastCheck shows. A check is due from the seventh
// day on: 09.06. is six days back and sends nothing, 08.06. is seven days back and sends one
// request. A date in the future, or none at all, counts as due too.
TEST_F(UpdateTest, AutomaticCheckAtStartRunsOnlyWhenDueAndRewritesTheFileExactly) {
    const QString neu = nachbarVersion(1);
    struct Fall {
        const char* name;
        QStringList datei; // UpdateCheck.txt before; empty: none
        QByteArray antwort;
        int status;
        int anfragen;    // requests the server got
        QString nachher; // UpdateCheck.txt after
        bool fenster;    // the update window shown
    };
    // The expected files also pin the rewriting: a blank line drops out, an existing Check line is
    // kept, and none is added where there was none. An answer without a version still renews the
    // date, while a 404 leaves the old one, so that the next start tries again.
    const std::vector<Fall> faelle{
        {"due, newer",
         {"Check=True", "", "LastCheck=01.02.2008"},
         "Version=" + neu.toLatin1() + "\nNews=a*__*b\n",
         200,
         1,
         "Check=True\r\nLastCheck=15.06.2026\r\n",
         true},
        {"no file: on and due",
         {},
         "Version=" + neu.toLatin1() + "\n",
         200,
         1,
         "LastCheck=15.06.2026\r\n",
         true},
        {"six days ago",
         {"LastCheck=09.06.2026"},
         "Version=" + neu.toLatin1(),
         200,
         0,
         "LastCheck=09.06.2026\r\n",
         false},
        {"seven days ago, same version",
         {"LastCheck=08.06.2026"},
         "Version=" + update::installierteVersionText().toLatin1(),
         200,
         1,
         "LastCheck=15.06.2026\r\n",
         false},
        {"future date",
         {"LastCheck=01.01.2027"},
         "Version=" + neu.toLatin1(),
         200,
         1,
         "LastCheck=15.06.2026\r\n",
         true},
        {"switched off", {"Check=False"}, "Version=" + neu.toLatin1(), 200, 0, "Check=False\r\n", false},
        {"server error: nothing written",
         {"Check=True", "LastCheck=01.02.2008"},
         "",
         404,
         1,
         "Check=True\r\nLastCheck=01.02.2008\r\n",
         false},
        {"no version: a check all the same", {}, "<html></html>", 200, 1, "LastCheck=15.06.2026\r\n", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        forms::destroyAll(); // the hub's unload ends the program; the next start begins afresh
        // Destroying the hub leaves the program marked as ending, and a fetch in that state fails
        // at once. Without the reset the rows after the first would get no answer.
        platform::resetProgramEnd();
        // The file of the row before would otherwise still be there for the rows that start
        // without one.
        QFile::remove(updateCheck());
        if (!f.datei.isEmpty())
            writeLines(updateCheck(), f.datei);
        const QString vorher = QFile::exists(updateCheck()) ? readText(updateCheck()) : QString();
        server.antworte(f.antwort, f.status);
        // The server keeps its request lines across the rows, so a row's own count is the
        // difference from here.
        const qsizetype schon = server.anfragen().size();

        starten();
        EXPECT_TRUE(forms::isVisible<StartForm>());
        EXPECT_EQ(server.anfragen().size() - schon, f.anfragen);
        // Compared byte for byte, so that a lost carriage return or an extra blank line fails.
        EXPECT_EQ(QString::fromLatin1(readBytes(updateCheck())), f.nachher);
        EXPECT_EQ(forms::isVisible<frmUpdate>(), f.fenster);
        // Holds for the failed fetch and for the rows without a request just as for the successful
        // ones.
        EXPECT_FALSE(QFile::exists(programDir() + "download.tmp"));
        if (f.fenster) {
            auto& w = forms::get<frmUpdate>();
            EXPECT_EQ(w.akt_Version->text(), neu);
            EXPECT_EQ(w.inst_version->text(), update::installierteVersionText());
        }
    }
    // At start-up even the server error passes without a message; only the manual check reports
    // it.
    EXPECT_TRUE(dialogs().boxes().empty()) << dialogs().boxTexts().join('|').toStdString();
}

// By hand, a failure and an equal version are each told in a box, while an older version on the
// server and an answer without a version line pass silently. That makes two boxes for four checks.
TEST_F(UpdateTest, ManualCheckTellsFailureAndUpToDateAndWritesNothing) {
    auto& h = hub();
    h.Autoupdate->setChecked(false); // works with the automatic check off too
    // Written after the switch was changed, so the file starts with just this line, whatever the
    // change may have written.
    writeLines(updateCheck(), {"LastCheck=01.02.2008"});

    server.antworte("", 500);
    dialogs().expectMsgBox("Bei der Überprüfung der Updates ist ein Fehler aufgetreten!\n"
                           "Eventuell konnte die Verbindung zum Updateserver nicht hergestellt werden.\n"
                           "Bitte versuchen Sie es zu einem späteren Zeitpunkt erneut,\n"
                           "oder überprüfen Sie manuell die Version direkt auf der Webseite.");
    h.Updates_Click();

    server.antworte(("Version=" + update::installierteVersionText() + "\r\n").toLatin1());
    dialogs().expectMsgBox("Ihre Belegwerk-Version ist auf dem neuesten Stand!");
    h.Updates_Click();

    for (const QByteArray& ohneMeldung : {QByteArray("Version=0.0.1"), QByteArray("Versionsdatei fehlt")}) {
        server.antworte(ohneMeldung);
        h.Updates_Click();
    }
    EXPECT_EQ(dialogs().boxes().size(), 2u);
    for (const auto& b : dialogs().boxes()) {
        EXPECT_TRUE(b.title.isEmpty());
        EXPECT_EQ(b.buttons, platform::MsgButtons::OK);
    }
    EXPECT_FALSE(forms::isLoaded<frmUpdate>());
    // The old date is still there, so a manual check does not put off the next automatic one.
    EXPECT_EQ(readText(updateCheck()), "LastCheck=01.02.2008\r\n");
}

// In News the mark *__* becomes a line break, giving two lines, but in Kosten it is shown as it
// came. The <b> tags stay visible, so the text is not read as markup.
TEST_F(UpdateTest, WindowShowsEveryValueAsPlainTextAndRefillsWhenShownAgain) {
    hub();
    // Two of the keys contain umlauts, which have to arrive as single Windows-1252 bytes to be
    // recognised.
    server.antworte(platform::encode1252("Version=" + nachbarVersion(1) +
                                         "\nDatum=11.12.2008\nNews=<b>Neue Liste</b>*__*Neuer Druck\n"
                                         "Formulare=Rechnung\nManÄnderung=Kapitel 3\nPriorität=hoch\n"
                                         "Kosten=10 EUR*__*netto\n"));
    forms::get<StartForm>().Updates_Click();
    auto& w = forms::get<frmUpdate>();
    ASSERT_TRUE(forms::isVisible<frmUpdate>());
    EXPECT_EQ(w.windowTitle(), "Infos zum Belegwerk-Update");
    EXPECT_EQ(w.akt_Version->text(), nachbarVersion(1));
    EXPECT_EQ(w.akt_Datum->text(), "11.12.2008");
    EXPECT_EQ(w.Prioritaet->text(), "hoch");
    EXPECT_EQ(w.Kosten->text(), "10 EUR*__*netto");
    EXPECT_EQ(w.Kosten->textFormat(), Qt::PlainText);
    EXPECT_EQ(w.News->toPlainText(), "<b>Neue Liste</b>\nNeuer Druck");
    EXPECT_EQ(w.Newform->toPlainText(), "Rechnung");
    EXPECT_EQ(w.Aenderungen->toPlainText(), "Kapitel 3");

    // This answer names only a version, and the window is still loaded from the first one. The
    // empty date and news show that a refill clears what the new answer lacks and does not keep
    // the earlier values.
    server.antworte(("Version=" + nachbarVersion(2) + "\n").toLatin1());
    forms::get<StartForm>().Updates_Click();
    EXPECT_EQ(w.akt_Version->text(), nachbarVersion(2));
    EXPECT_EQ(w.akt_Datum->text(), "");
    EXPECT_EQ(w.News->toPlainText(), "");
}

// The first change appends a Check line, later ones rewrite that line where it stands; LastCheck
// is left alone throughout. The menu entry, the box and its label all have to end in the same file
// and the same mark.
TEST_F(UpdateTest, MenuEntryAndCheckBoxAreOneSwitchWrittenToTheFile) {
    auto& h = hub();
    writeLines(updateCheck(), {"LastCheck=01.12.2008"});
    ASSERT_TRUE(h.Autoupdate->isChecked()) << "no Check line reads as on";
    // trigger() acts like a choice from the menu. setChecked() would flip the mark without
    // emitting triggered().
    h.Autoupdate->trigger();
    EXPECT_FALSE(h.Autoupdate->isChecked());
    EXPECT_EQ(readText(updateCheck()), "LastCheck=01.12.2008\r\nCheck=False\r\n");
    h.Autoupdate->trigger();
    EXPECT_EQ(readText(updateCheck()), "LastCheck=01.12.2008\r\nCheck=True\r\n");

    auto& w = fenster();
    EXPECT_TRUE(w.Check1->isChecked()) << "loading takes the mark";
    w.Check1->click();
    EXPECT_FALSE(h.Autoupdate->isChecked());
    EXPECT_EQ(readText(updateCheck()), "LastCheck=01.12.2008\r\nCheck=False\r\n");
    // The signal is emitted by hand in place of a mouse press on the label.
    w.Label8->clicked(); // the label works the box
    EXPECT_TRUE(h.Autoupdate->isChecked());
    EXPECT_EQ(readText(updateCheck()), "LastCheck=01.12.2008\r\nCheck=True\r\n");

    // Loaded again with the mark off, the box starts cleared.
    w.Unload();
    // The mark was on after the label's click, so one trigger clears it. The window has to be
    // fetched anew below, because w belonged to the unloaded one.
    h.Autoupdate->trigger();
    forms::get<StartForm>().Updates_Click();
    EXPECT_FALSE(forms::get<frmUpdate>().Check1->isChecked());
}

// "Yes" takes the LastCheck line out, so no date holds back the next start; "No" leaves the file
// alone. With the box cleared there is no question and the file stays as it is.
TEST_F(UpdateTest, CancelAsksForAReminderOnlyWithTheBoxTicked) {
    writeLines(updateCheck(), {"Check=True", "LastCheck=15.06.2026"});
    auto& w = fenster();
    dialogs().expectMsgBox("Möchten Sie beim nächsten Start erneut an dieses Update erinnert werden?",
                           MsgResult::Yes);
    w.Command1->click();
    EXPECT_EQ(dialogs().boxes().back().title, "Beim nächsten Start Update anzeigen?");
    EXPECT_FALSE(forms::isLoaded<frmUpdate>());
    EXPECT_EQ(readText(updateCheck()), "Check=True\r\n");

    // The "Yes" above removed the date; it is put back so that "No" has something to keep.
    writeLines(updateCheck(), {"Check=True", "LastCheck=15.06.2026"});
    auto& w2 = fenster();
    // A part of the box's text is enough for a match, so the question is not repeated in full.
    dialogs().expectMsgBox("erinnert werden?", MsgResult::No);
    w2.Command1->click();
    EXPECT_EQ(readText(updateCheck()), "Check=True\r\nLastCheck=15.06.2026\r\n");

    auto& w3 = fenster();
    w3.Check1->setChecked(false);
    // Read after the box is cleared, since clearing it can itself rewrite the file and only the
    // effect of the cancel button is to be compared.
    const QString vorher = readText(updateCheck());
    const size_t boxen = dialogs().boxes().size();
    w3.Command1->click();
    EXPECT_EQ(dialogs().boxes().size(), boxen);
    EXPECT_EQ(readText(updateCheck()), vorher);
    EXPECT_FALSE(forms::isLoaded<frmUpdate>());
}

// Both cases are found at the click, before the question about the backup, for which no answer is
// queued here. The window stays open, so the second click works on the same w.
TEST_F(UpdateTest, MissingOrNotExecutableUpdaterIsReportedBeforeAnythingHappens) {
    auto& w = fenster();
    dialogs().expectMsgBox("Das Updateprogramm wurde nicht gefunden:");
    w.cmdOK->click();
    stubUpdater(false);
    dialogs().expectMsgBox("Das Updateprogramm kann nicht ausgeführt werden:");
    w.cmdOK->click();
    EXPECT_TRUE(forms::isVisible<frmUpdate>());
    EXPECT_TRUE(forms::isLoaded<StartForm>());
    EXPECT_FALSE(QDir(programDir() + "Datensicherung").exists());
    EXPECT_TRUE(testsupport::recordingShell().started().empty());
}

// Cancel hides the update window but does not unload it, while the hub stays visible. No folder
// for backups is created, since the question comes before the copying.
TEST_F(UpdateTest, CancelAtTheQuestionLeavesEverythingRunning) {
    auto& w = fenster();
    stubUpdater();
    dialogs().expectMsgBox("Backup und Update nun wirklich starten?", MsgResult::Cancel);
    w.cmdOK->click();
    const auto& frage = dialogs().boxes().back();
    EXPECT_EQ(frage.title, "Backup und Update wirklich starten?");
    EXPECT_EQ(frage.buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(frage.text.split('\n').size(), 6);
    EXPECT_TRUE(forms::isLoaded<frmUpdate>());
    EXPECT_FALSE(forms::isVisible<frmUpdate>());
    EXPECT_TRUE(forms::isVisible<StartForm>());
    EXPECT_FALSE(QDir(programDir() + "Datensicherung").exists());
    EXPECT_TRUE(testsupport::recordingShell().started().empty());
}

// "No" skips only the backup; the updater starts all the same, and by then the hub and the update
// window are both unloaded.
TEST_F(UpdateTest, NoStartsTheUpdaterFromItsFolderAfterEveryWindowIsGone) {
    auto& w = fenster();
    const QString marke = stubUpdater();
    // The recording shell only notes what would be started. For the stub to run, the Qt shell has
    // to be in place before the click.
    platform::setShell(platform::makeQtShell());
    dialogs().expectMsgBox("Backup und Update nun wirklich starten?", MsgResult::No);
    w.cmdOK->click();
    EXPECT_FALSE(forms::isLoaded<StartForm>());
    EXPECT_FALSE(forms::isLoaded<frmUpdate>());
    // The updater is a process of its own and may leave its mark after click() has returned, so
    // the file is awaited before it is read.
    ASSERT_TRUE(testsupport::warteAufDatei(marke));
    EXPECT_EQ(platform::readTextFile(marke).text.trimmed(), "0") << "started without arguments";
    EXPECT_FALSE(QDir(programDir() + "Datensicherung").exists());
}

// The folder's name follows from the test's clock, 15.06.2026 at 10:00:00. The message about the
// successful backup has to be answered before the updater starts.
TEST_F(UpdateTest, YesBacksUpIntoDatensicherungThenStartsTheUpdater) {
    writeText(data("Kundendb.dbf"), "'00001','Huber AG\r\n");
    auto& w = fenster();
    const QString marke = stubUpdater();
    platform::setShell(platform::makeQtShell());
    dialogs().expectMsgBox("Backup und Update nun wirklich starten?", MsgResult::Yes);
    dialogs().expectMsgBox("Backup war erfolgreich!\n"
                           "Bitte klicken Sie auf OK, damit das Updateprogramm starten kann.\n"
                           "\n"
                           "Achten Sie darauf, dass die Belegwerk ordnungsgemäß geschlossen wird!!! "
                           "(Dies passiert automatisch)");
    w.cmdOK->click();
    const QString ordner = programDir() + "Datensicherung/Backup_15.06.2026_10_00_00";
    EXPECT_EQ(readText(ordner + "/Datenbanken/Kundendb.dbf"), "'00001','Huber AG\r\n");
    EXPECT_TRUE(QFile::exists(ordner + "/Programmverzeichnis/config.txt"));
    // The first line names the final folder, not the working one, which bears a different name
    // while the copying goes on.
    EXPECT_EQ(platform::splitCrLf(readText(ordner + "/Backupdata.txt")).value(0), "BACKUPFOLDER=" + ordner);
    EXPECT_FALSE(forms::isLoaded<Fortschritt2>());
    EXPECT_FALSE(forms::isLoaded<StartForm>());
    EXPECT_TRUE(testsupport::warteAufDatei(marke));
}

TEST_F(UpdateTest, ACancelledBackupStartsNothing) {
    writeText(data("Kundendb.dbf"), "x");
    auto& w = fenster();
    stubUpdater();
    dialogs().expectMsgBox("Backup und Update nun wirklich starten?", MsgResult::Yes);
    dialogs().expectMsgBox("Wollen Sie wirklich abbrechen?", MsgResult::Yes);
    dialogs().expectMsgBox("Backup abgebrochen!\nDie unvollständige Datensicherung wurde entfernt.");
    // "Abbrechen" of the progress window, pressed as soon as it shows.
    QTimer::singleShot(0, [] { forms::get<Fortschritt2>().CancelButton->click(); });
    // The backup runs inside this call and lets events through, so the timer set above fires while
    // it is at work. Afterwards the update window is hidden and the hub is still there.
    w.cmdOK->click();
    EXPECT_FALSE(forms::isLoaded<Fortschritt2>());
    EXPECT_TRUE(forms::isVisible<StartForm>());
    EXPECT_FALSE(forms::isVisible<frmUpdate>());
    EXPECT_TRUE(testsupport::recordingShell().started().empty());
    EXPECT_TRUE(QDir(programDir() + "Datensicherung").isEmpty());
    // Nothing pending means that each of the three queued boxes was really shown.
    EXPECT_EQ(dialogs().pending(), 0);
}

// The backup before the update waits while another workstation holds the data folder; a click on
// "Abbrechen" meanwhile is asked about at once, and only once, and "Ja" ends the backup as soon as
// the wait is over (here the other workstation lets go right after the answer): nothing of the
// data folder is copied, no folder is left, and the update does not start.
TEST_F(UpdateTest, AbbrechenPressedWhileTheBackupWaitsForAnotherWorkstationEndsIt) {
    writeText(data("Kundendb.dbf"), "'00001','Huber AG\r\n");
    auto& w = fenster();
    stubUpdater();
    // Has to hold the data folder before the click, so that the backup runs into it. The answer
    // below ends the wait by deleting the lock file.
    testsupport::FremdeSperre sperre(dataDir());
    // Long enough that the backup is still waiting when the press is answered.
    common::Schreibsperre::setzeWartezeitMs(60000);
    // At the templates' stage, which waits for the data folder.
    bool gewartet = false;
    testsupport::AbbrechenKlick klick([](Fortschritt2& f) { return f.ProgressBar2->value() == 1; });
    dialogs().expectMsgBox("Backup und Update nun wirklich starten?", MsgResult::Yes);
    dialogs().expectMsgBox("Wollen Sie wirklich abbrechen?", MsgResult::Yes, [&] {
        // While it copies, the backup works in a folder named 15.06.2026_10.00.00; the Backup_
        // name comes only at the end. Programmverzeichnis without Datenbanken therefore means that
        // the first stage is done and no table has been copied yet.
        gewartet =
            QFileInfo::exists(programDir() + "Datensicherung/15.06.2026_10.00.00/Programmverzeichnis") &&
            !QFileInfo::exists(programDir() + "Datensicherung/15.06.2026_10.00.00/Datenbanken");
        QFile::remove(dataDir() + common::kSchreibsperreDatei); // the other workstation is done
    });
    dialogs().expectMsgBox("Backup abgebrochen!\nDie unvollständige Datensicherung wurde entfernt.");
    w.cmdOK->click();
    EXPECT_TRUE(klick.geklickt());
    EXPECT_TRUE(gewartet) << "asked while the backup waited for the data folder";
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(forms::isLoaded<Fortschritt2>());
    EXPECT_TRUE(forms::isVisible<StartForm>());
    EXPECT_TRUE(testsupport::recordingShell().started().empty());
    EXPECT_TRUE(QDir(programDir() + "Datensicherung").isEmpty());
}

TEST_F(UpdateTest, AnEditorThatStaysOpenStopsTheUpdate) {
    auto& w = fenster();
    stubUpdater();
    B::NotizBelegNr = "0150/2026";
    B::NotizKunde = "Kunde";
    auto& notiz = forms::get<Notizform>();
    notiz.Show();
    // Key events, as from a user, give the notes the unsaved change that makes them ask.
    QTest::keyClicks(notiz.Notiztext, "x");
    updateVomFensterAufgehalten(w, "Text wurde verändert, wirklich abbrechen ?", MsgResult::No);
    EXPECT_TRUE(forms::isLoaded<Notizform>());
    // The end of the test closes the notes, which ask once more.
    dialogs().expectMsgBox("Text wurde verändert, wirklich abbrechen ?", MsgResult::Yes);
}

// An order being typed is not lost to the update: its question comes before any window closes, and
// keeping it keeps every window and starts nothing.
TEST_F(UpdateTest, ATypedOrderAsksBeforeTheUpdateClosesAnyWindow) {
    auto& w = fenster();
    stubUpdater();
    auto& auftrag = forms::get<Auftragserfassung>();
    auftrag.Show();
    QTest::keyClicks(auftrag.Sonstiges, "Pumpe tropft");
    // For an order Cancel is the answer that keeps the window, for the notes it is No, hence the
    // answer as a parameter of the helper.
    updateVomFensterAufgehalten(w, "Auftrag wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
    EXPECT_TRUE(forms::isVisible<Auftragserfassung>());
    EXPECT_EQ(auftrag.Sonstiges->text(), "Pumpe tropft");
    EXPECT_TRUE(forms::isVisible<StartForm>());
    // No answer is queued for this, unlike for the notes above, which ask again when the test
    // ends.
    forms::unload<Auftragserfassung>();
}

} // namespace
