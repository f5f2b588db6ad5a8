// The start-up in the control centre's load handler, driven through its waits: the scripted
// message boxes answer at once, a small script acts in the windows the start-up waits for.
#include "app/startup.h"
#include "app/ui/abrgnewdialog.h"
#include "app_fixture.h"
#include "belege/buchen/druckbescheid.h"
#include "belege/buchen/faelligebuchung.h"
#include "belege/editor/ui/abrgform.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/ui/dialog_lizenz.h"
#include "common/ui/einstellungen.h"
#include "fensterskript.h"
#include "kunden/ui/kdsuchen.h"
#include "platform/datentraeger.h"
#include "platform/waituntil.h"
#include "support/beispieldaten.h"
#include "support/fremdesperre.h"
#include "support/mehrplatz.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace B = Belegwerk_Ctrl;
using apptest::nummernsatz;
using platform::MsgResult;

namespace {

using apptest::WindowScript;

class Startup : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartForm::runStartupOnLoad = true;
    }
    // As main() does it.
    StartForm& start() {
        auto& h = forms::get<StartForm>();
        h.Show();
        return h;
    }
    void tables(const QString& rg, const QString& ab, const QString& ls, const QString& gs) {
        const std::pair<const char*, QString> t[] = {{"Rechnungendb.dbf", rg},
                                                     {"Angebotedb.dbf", ab},
                                                     {"Lieferscheinedb.dbf", ls},
                                                     {"Gutschriftendb.dbf", gs}};
        for (const auto& [file, text] : t)
            if (!text.isNull())
                writeText(data(file), text);
    }
    QStringList dataFiles() { return QDir(dataDir()).entryList(QDir::Files, QDir::Name); }
    bool countersRan(StartForm& h) {
        return h.Command21 && h.Command21->text().endsWith("offene Belege") &&
               h.Command21->text() != "offene Belege";
    }
    void expectProgramEnded() {
        EXPECT_FALSE(forms::isLoaded<StartForm>());
        EXPECT_TRUE(platform::programEnding());
        EXPECT_TRUE(forms::loadedForms().empty());
    }
    WindowScript script;
};

TEST_F(Startup, FirstStartTermsSettingsGenerationThenHub) {
    script.when<Dialog_Lizenz>([](Dialog_Lizenz& d) {
        EXPECT_FALSE(forms::isVisible<StartForm>());
        apptest::lizenzAnnehmen(d);
    });
    script.when<Einstellungen>([this](Einstellungen& e) { apptest::ordnerSpeichern(e, dataDir()); });
    script.when<ABRGNewDialog>([](ABRGNewDialog& d) {
        EXPECT_FALSE(forms::isVisible<StartForm>());
        d.OKButton->click();
    });
    dialogs().expectMsgBox("keine Datenbanken gefunden!", MsgResult::Yes);
    dialogs().expectMsgBox("wurde generiert!");

    auto& h = start();
    EXPECT_TRUE(script.done());
    ASSERT_TRUE(forms::isVisible<StartForm>());
    EXPECT_FALSE(platform::programEnding());
    EXPECT_EQ(B::DBPath, dataDir());
    EXPECT_EQ(dataFiles(), QStringList({"Angebotedb.dbf", "Gutschriftendb.dbf", "Lieferscheinedb.dbf",
                                        "Rechnungendb.dbf"}));
    EXPECT_EQ(readText(data("Rechnungendb.dbf")), nummernsatz("0100/2026", "15.06.2026"));
    ASSERT_GE(dialogs().boxes().size(), 1u);
    EXPECT_EQ(dialogs().boxes()[0].title, "Keine Datenbanken gefunden!");
    EXPECT_EQ(dialogs().boxes()[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(B::AltesJahr, "0");
    EXPECT_TRUE(countersRan(h));
    EXPECT_TRUE(h.Daybold->isActive());
}

TEST_F(Startup, DeclinedTermsEndTheProgramWithoutAQuestion) {
    script.when<Dialog_Lizenz>([](Dialog_Lizenz& d) { d.CancelButton->click(); });
    start();
    EXPECT_TRUE(script.done());
    expectProgramEnded();
    EXPECT_EQ(B::DBPath, "NO");
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_FALSE(QFile::exists(programDir() + "config.txt"));
}

TEST_F(Startup, SettingsClosedWithoutSavingEndTheProgram) {
    script.when<Dialog_Lizenz>([](Dialog_Lizenz& d) {
        d.Check1->setChecked(true);
        d.OKButton->click();
    });
    script.when<Einstellungen>([](Einstellungen& e) { e.close(); });
    start();
    EXPECT_TRUE(script.done());
    expectProgramEnded();
    EXPECT_TRUE(dialogs().boxes().empty());
}

TEST_F(Startup, EmptyDataFolderAbbrechenEndsTheProgram) {
    writeDefaultConfig();
    dialogs().expectMsgBox("keine Datenbanken gefunden!", MsgResult::Cancel);
    start();
    expectProgramEnded();
    EXPECT_TRUE(dataFiles().isEmpty());
}

TEST_F(Startup, EmptyDataFolderNeinOpensSettingsAndAsksAgain) {
    writeDefaultConfig();
    script.when<Einstellungen>([](Einstellungen& e) {
        EXPECT_FALSE(forms::isVisible<StartForm>());
        EXPECT_TRUE(B::DBPath.isEmpty());
        e.CancelButton->click(); // closed without saving: the old folders stay
    });
    dialogs().expectMsgBox("keine Datenbanken gefunden!", MsgResult::No);
    dialogs().expectMsgBox("keine Datenbanken gefunden!", MsgResult::Cancel);
    start();
    EXPECT_TRUE(script.done());
    expectProgramEnded();
    EXPECT_EQ(B::DBPath, dataDir());
}

TEST_F(Startup, GenerationCancelledEndsTheProgram) {
    writeDefaultConfig();
    script.when<ABRGNewDialog>([](ABRGNewDialog& d) { d.CancelButton->click(); });
    dialogs().expectMsgBox("keine Datenbanken gefunden!", MsgResult::Yes);
    start();
    EXPECT_TRUE(script.done());
    expectProgramEnded();
    EXPECT_EQ(B::NeueDBOK, "0");
    EXPECT_TRUE(dataFiles().isEmpty());
}

TEST_F(Startup, TablesBeginningWithAnEmptyLineHaveNoNumberAndKeepTheirRecords) {
    writeDefaultConfig();
    tables("\r\n'RG','0150/2026\r\n", "\r\n'AB','0042/2026\r\n", "\r\n'LS','0007/2026\r\n",
           "\r\n'GS','0001/2026\r\n");
    script.when<ABRGNewDialog>([](ABRGNewDialog& d) { d.OKButton->click(); });
    dialogs().expectMsgBox("keine Datenbanken gefunden!", MsgResult::Yes);
    dialogs().expectMsgBox("wurde generiert!");
    auto& h = start();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(readText(data("Rechnungendb.dbf")),
              nummernsatz("0100/2026", "15.06.2026") + "\r\n'RG','0150/2026\r\n");
    EXPECT_EQ(readText(data("Gutschriftendb.dbf")),
              nummernsatz("0100/2026", "15.06.2026") + "\r\n'GS','0001/2026\r\n");
    EXPECT_TRUE(countersRan(h));
}

TEST_F(Startup, MissingCreditNoteTableIsCreated) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", QString());
    auto& h = start();
    EXPECT_EQ(readBytes(data("Gutschriftendb.dbf")), nummernsatz("0100/2026", "15.06.2026").toUtf8());
    EXPECT_EQ(readText(data("Rechnungendb.dbf")), "'RG','0150/2026\r\n");
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_EQ(B::AltesJahr, "0");
    EXPECT_TRUE(countersRan(h));
}

// A restore or a settings save killed while it wrote the program folder left its copy there, a
// print cut while it wrote a page its copy in the documents folder; the next start removes them
// once nobody writes them, and only names the program gives.
TEST_F(Startup, TheStartRemovesOnlyTheProgramsOwnCopiesLeftInTheProgramAndDocumentsFolders) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0001/2026\r\n");
    const QString rechnungen = QDir(dataDir() + "../Rechnungen/").absolutePath() + "/";
    const QString angebote = QDir(dataDir() + "../Angebote/").absolutePath() + "/";
    const QStringList reste{programDir() + "config.txt" + platform::kNeufassungZeichen + "Ab12Cd",
                            rechnungen + ".RG0150-2026_Maier KG.doc" + platform::kNeufassungZeichen +
                                "x7Yz01",
                            angebote + ".AB0042-2026_Maier KG.doc" + platform::kNeufassungZeichen + "Q0w9e8"};
    const QString frisch = programDir() + "Hinweise.txt" + platform::kNeufassungZeichen + "Em9fan";
    const QStringList eigene{programDir() + "config.txt.AbCdEf", programDir() + "Hinweise.txt.backup",
                             rechnungen + ".RG0150-2026_Maier KG.doc.1a2b3c4d.tmp"};
    for (const QString& p : reste + QStringList{frisch} + eigene)
        writeText(p, "x");
    for (const QString& p : reste + eigene) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                                                  QFileDevice::FileModificationTime));
    }
    auto& h = start();
    EXPECT_TRUE(countersRan(h));
    for (const QString& p : reste)
        EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    // One being written right now stays, and so does every name a person gives too.
    EXPECT_TRUE(QFileInfo::exists(frisch));
    for (const QString& p : eigene)
        EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
}

// A letter kept in the program folder's Briefe folder and stopped while it was written left its
// hidden copy there, and an earlier version the letter's name, empty: the next start removes both
// once nobody writes them. A letter with content stays, so do a person's own files, also an empty
// one, and a copy being written right now with the name beside it.
TEST_F(Startup, TheStartRemovesALettersLeftoversInBriefeAndNoLetterOrFileOfAPerson) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0001/2026\r\n");
    const QString briefe = programDir() + "Briefe/";
    QDir().mkpath(briefe);
    const QString mark = platform::kNeufassungZeichen;
    const QString leer = briefe + "Mahnung1vorlage 2026-06-14 09-00-00.docx";
    const QString brief = briefe + "Mahnung2vorlage 2026-06-14 09-30-00.docx";
    const QString frischerName = briefe + "Mahnung1vorlage 2026-06-15 09-59-59.docx";
    const QStringList reste{briefe + ".Mahnung1vorlage 2026-06-14 09-00-00.docx" + mark + "Ab12Cd",
                            briefe + ".Mahnung2vorlage 2026-06-14 09-30-00.docx" + mark + "x7Yz01",
                            briefe + "..Mahnung2vorlage 2026-06-14 09-30-00.docx" + mark + "x7Yz01" + mark +
                                "Q0w9e8"};
    const QString frisch = briefe + ".Mahnung1vorlage 2026-06-15 09-59-59.docx" + mark + "Em9fan";
    const QStringList eigene{briefe + "Notiz.docx", briefe + ".Entwurf.docx", briefe + "Brief.docx.backup"};
    for (const QString& p : reste + QStringList{frisch})
        writeText(p, "PK halb");
    writeText(brief, "PK ganz");
    writeText(eigene[1], "privat");
    writeText(eigene[2], "Sicherung");
    for (const QString& p : {leer, frischerName, eigene[0]})
        writeText(p, "");
    for (const QString& p : reste + eigene + QStringList{leer, brief}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                                                  QFileDevice::FileModificationTime));
    }
    auto& h = start();
    EXPECT_TRUE(countersRan(h));
    for (const QString& p : reste + QStringList{leer})
        EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_EQ(readBytes(brief), "PK ganz");
    for (const QString& p : eigene + QStringList{frisch, frischerName})
        EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
}

// A rate edited by hand into no rate: the settings the notice opens are the window in front, the
// cursor in the rate's box, not the control centre shown around them.
TEST_F(Startup, ARateThatIsNoneLeavesTheSettingsInFrontOfTheControlCentre) {
    writeDefaultConfig();
    writeText(programDir() + "config.txt",
              readText(programDir() + "config.txt").replace("MWSTSatz=19\r\n", "MWSTSatz=19.5\r\n"));
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0003/2026\r\n");
    dialogs().expectMsgBox("„Mehrwertsteuersatz“: „19.5“");
    auto& h = start();
    QCoreApplication::processEvents();
    ASSERT_TRUE(h.isVisible());
    ASSERT_TRUE(forms::isVisible<Einstellungen>());
    auto& e = forms::get<Einstellungen>();
    EXPECT_EQ(QApplication::activeWindow(), &e);
    EXPECT_EQ(QApplication::focusWidget(), e.MWSTSatz);
    EXPECT_EQ(e.MWSTSatz->text(), "19.5");
    EXPECT_TRUE(countersRan(h));
}

// A notice waiting for this workstation at a start whose rate is none: it is shown after the
// rate's notice and leaves its table only then; the settings still come to the front on the rate.
TEST_F(Startup, ANoticeWaitingAtAStartWhoseRateIsNoneIsShownBeforeItLeavesItsTable) {
    writeDefaultConfig();
    writeText(programDir() + "config.txt",
              readText(programDir() + "config.txt").replace("MWSTSatz=19\r\n", "MWSTSatz=19.5\r\n"));
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0003/2026\r\n");
    const QString bescheid = "Der Druck vom 14.06.2026 an diesem Arbeitsplatz wurde nicht gebucht.";
    common::RecordBuilder r;
    r.add(belege::arbeitsplatz(), "Arbeitsplatz")
        .add("14.06.2026", "Datum")
        .addMultiline(bescheid, "Bescheid");
    ASSERT_TRUE(r.ok());
    writeText(data(tabellen::Arbeitsplatzbescheide), r.line() + "\r\n");
    const auto zeilen = [this] {
        return common::Table::read(dataDir(), tabellen::Arbeitsplatzbescheide).records().size();
    };
    qsizetype beimZeigen = -1;
    dialogs().expectMsgBox("„Mehrwertsteuersatz“: „19.5“");
    dialogs().expectMsgBox(bescheid, platform::MsgResult::OK, [&] { beimZeigen = zeilen(); });
    auto& h = start();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(beimZeigen, 1);
    EXPECT_FALSE(QFile::exists(data(tabellen::Arbeitsplatzbescheide)));
    ASSERT_TRUE(h.isVisible());
    auto& e = forms::get<Einstellungen>();
    EXPECT_EQ(QApplication::activeWindow(), &e);
    EXPECT_EQ(QApplication::focusWidget(), e.MWSTSatz);
}

// config.txt with the second rate left empty is no first start: the rate's notice, and the
// settings it opens in front of the control centre on its box, never the terms dialog. "Neuer
// Beleg" tells it again and the control centre stays; the rate saved, the editor opened with it
// shows it and is the window in front again.
TEST_F(Startup, AnEmptySecondRateGivesTheRatesNoticeInFrontNotTheTerms) {
    writeDefaultConfig();
    writeText(programDir() + "config.txt",
              readText(programDir() + "config.txt").replace("MWSTSatz2=7\r\n", "MWSTSatz2=\r\n"));
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0003/2026\r\n");
    const QString meldung = "„Mehrwertsteuersatz 2“: kein Satz eingetragen";
    dialogs().expectMsgBox(meldung);
    auto& h = start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
    ASSERT_TRUE(h.isVisible());
    auto& e = forms::get<Einstellungen>();
    ASSERT_TRUE(e.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 1000));
    EXPECT_EQ(QApplication::focusWidget(), e.MWSTSatz2);
    EXPECT_TRUE(countersRan(h));

    dialogs().expectMsgBox(meldung);
    h.Command8->click(); // "Neuer Beleg"
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(h.isVisible());
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    ASSERT_TRUE(e.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 1000));

    QTest::keyClicks(e.MWSTSatz2, "7");
    e.OKButton->click(); // "Speichern"
    ASSERT_FALSE(forms::isLoaded<Einstellungen>());
    EXPECT_EQ(B::MWSTSatz2, "0,07");
    EXPECT_EQ(f.Label29->text(), "7%");
    // The editor, with the customer search "Neuer Beleg" opened for it, is where the person goes on.
    auto& suche = forms::get<KDsuchen>();
    EXPECT_TRUE(suche.isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == &f || QApplication::activeWindow() == &suche; }, 1000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_TRUE(h.isVisible());
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
}

// Another computer holds the data folder longer than a write waits at the start: nothing is
// caught up, and the person is told which posting still waits, read without the lock.
TEST_F(Startup, ALockHeldElsewhereAtTheStartTellsWhichPostingWaits) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0003/2026\r\n");
    belege::FaelligeBuchung fb;
    fb.kennung = "20260615-KASSE-2-1";
    fb.datum = "15.06.2026";
    fb.beleg.art = belege::kRechnung;
    fb.beleg.ABRGNR = "0150/2026";
    fb.beleg.KDName = "Maier KG";
    QString fehler;
    const QString faellig = belege::faelligeZeile(fb, &fehler) + "\r\n";
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    writeText(data(tabellen::FaelligeBuchungen), faellig);
    const testsupport::FremdeSperre fremd(dataDir());

    dialogs().expectMsgBox("Eine vorgemerkte Buchung (Beleg RG0150/2026) wartet noch; sie wird beim "
                           "nächsten Speichern an diesem oder einem anderen Arbeitsplatz oder beim "
                           "nächsten Programmstart gebucht.");
    auto& h = start();
    EXPECT_EQ(dialogs().pending(), 0);
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().title, "Vorgemerkte Buchung");
    EXPECT_EQ(readText(data(tabellen::FaelligeBuchungen)), faellig);
    EXPECT_TRUE(countersRan(h));
}

TEST_F(Startup, CreditNoteTableBeginningWithAnEmptyLineGetsItsRecordInFront) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "\r\n'GS','0003/2026\r\n");
    start();
    EXPECT_EQ(readText(data("Gutschriftendb.dbf")),
              nummernsatz("0100/2026", "15.06.2026") + "\r\n'GS','0003/2026\r\n");
}

TEST_F(Startup, UnreadableCreditNoteTableIsReportedAndLeftAlone) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", QString());
    QDir().mkpath(data("Gutschriftendb.dbf"));
    dialogs().expectMsgBox("Gutschriftendb.dbf konnte nicht gelesen werden");
    auto& h = start();
    EXPECT_TRUE(QFileInfo(data("Gutschriftendb.dbf")).isDir());
    EXPECT_TRUE(countersRan(h));
}

TEST_F(Startup, OnlyADeliveryNoteTableStopsBeforeTheCounters) {
    writeDefaultConfig();
    tables(QString(), QString(), "'LS','0007/2026\r\n", QString());
    auto& h = start();
    ASSERT_TRUE(forms::isVisible<StartForm>());
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_EQ(dataFiles(), QStringList({"Lieferscheinedb.dbf"}));
    EXPECT_FALSE(countersRan(h));
    EXPECT_FALSE(h.Daybold->isActive());
    EXPECT_TRUE(B::AltesJahr.isEmpty());
}

TEST_F(Startup, NewYearJaPrependsFourNumberRecords) {
    writeDefaultConfig();
    const QString rg = "'RG','0150/2025','30.12.2025\r\n'RG','0149/2025','29.12.2025\r\n";
    const QString ls = "'LS','0099/2025\r\n";
    const QString gs = "\r\n'GS','0003/2025\r\n";
    tables(rg, QString(), ls, gs); // no offer table yet
    dialogs().expectMsgBox("neuen Geschäftsjahr viel Erfolg!", MsgResult::Yes);
    dialogs().expectMsgBox("Die Belegenummern wurden wie folgt angelegt:");
    auto& h = start();
    const QString ns = nummernsatz("0100/2026", "15.06.2026");
    EXPECT_EQ(readBytes(data("Rechnungendb.dbf")), (ns + rg).toUtf8());
    EXPECT_EQ(readBytes(data("Angebotedb.dbf")), ns.toUtf8());
    EXPECT_EQ(readBytes(data("Lieferscheinedb.dbf")), (ns + ls).toUtf8());
    EXPECT_EQ(readBytes(data("Gutschriftendb.dbf")), (ns + gs).toUtf8());
    ASSERT_EQ(dialogs().boxes().size(), 2u);
    EXPECT_EQ(dialogs().boxes()[0].title, "Datenbank-Updaten?");
    EXPECT_EQ(dialogs().boxes()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_TRUE(dialogs().boxes()[1].text.contains("Erste Rechnungsnummer im Jahr 2026: 0101/2026"));
    EXPECT_EQ(B::AltesJahr, "0");
    EXPECT_TRUE(countersRan(h));
}

// Two installations started in the new year on one data folder both ask; the one answering last
// finds the tables moved into the new year by the other and puts no second number record in front.
// While a third computer writes, nothing is written and the notice names it.
TEST_F(Startup, NewYearOfAnotherInstallationIsNotDoneTwiceAndWaitsForItsLock) {
    writeDefaultConfig();
    const QString ns = nummernsatz("0100/2026", "15.06.2026");
    const QString rg = "'RG','0150/2025\r\n";
    tables(rg, "'AB','0042/2025\r\n", "'LS','0099/2025\r\n", "'GS','0003/2025\r\n");
    dialogs().expectMsgBox("Sollen die Belegnummern auf 0101/2026 gesetzt werden?", MsgResult::Yes, [&] {
        // The other installation's answer, given while this one's question is open.
        writeText(data("Rechnungendb.dbf"), ns + rg);
    });
    dialogs().expectMsgBox("Die Belegenummern wurden wie folgt angelegt:");
    start();
    EXPECT_EQ(readText(data("Rechnungendb.dbf")), ns + rg);
    EXPECT_EQ(readText(data("Angebotedb.dbf")), ns + "'AB','0042/2025\r\n");
    const QString vorher = readText(data("Gutschriftendb.dbf"));
    const testsupport::FremdeSperre fremd(dataDir());
    const QString fehler = startup::nummernsatzVoranstellen(dataDir(), "Gutschriftendb.dbf", ns);
    EXPECT_TRUE(fehler.contains("vom Computer 'KASSE-2'")) << fehler.toStdString();
    EXPECT_EQ(readText(data("Gutschriftendb.dbf")), vorher);
}

TEST_F(Startup, NewYearNeinKeepsTheOldYear) {
    writeDefaultConfig();
    tables("'RG','0150/2025\r\n", "'AB','0042/2025\r\n", "'LS','0099/2025\r\n", "'GS','0003/2025\r\n");
    dialogs().expectMsgBox("Sollen die Belegnummern auf 0101/2026 gesetzt werden?", MsgResult::No);
    auto& h = start();
    EXPECT_EQ(B::AltesJahr, "1");
    EXPECT_EQ(readText(data("Rechnungendb.dbf")), "'RG','0150/2025\r\n");
    EXPECT_EQ(readText(data("Gutschriftendb.dbf")), "'GS','0003/2025\r\n");
    EXPECT_TRUE(countersRan(h));
}

TEST_F(Startup, NewYearIsDecidedOnTheOfferWhenThereIsNoInvoice) {
    writeDefaultConfig();
    tables(QString(), "'AB','0042/2025\r\n", QString(), QString());
    dialogs().expectMsgBox("Sollen die Belegnummern auf 0101/2026 gesetzt werden?", MsgResult::No);
    start();
    EXPECT_EQ(B::AltesJahr, "1");
    EXPECT_EQ(dataFiles(), QStringList({"Angebotedb.dbf"}));
}

TEST_F(Startup, NumbersOfALaterYearRaiseTheConflictNotice) {
    writeDefaultConfig();
    tables("'RG','0003/2027\r\n", "'AB','0042/2026\r\n", "'LS','0099/2026\r\n", "'GS','0003/2026\r\n");
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0003/2027", "01.01.2026")});
    dialogs().expectMsgBox("Konflickt zwischen dem aktuellen Datum und der Rechnungsdatenbank");
    auto& h = start();
    EXPECT_EQ(B::AltesJahr, "0");
    EXPECT_EQ(h.Command21->text(), "1 offene Belege");
    EXPECT_FALSE(h.Label23->isHidden());
    EXPECT_TRUE(h.Daybold->isActive());
}

TEST_F(Startup, TheWindowAnswersWhileTheAlarmsAreCounted) {
    writeDefaultConfig();
    tables("'RG','0003/2026\r\n", "'AB','0042/2026\r\n", "'LS','0099/2026\r\n", "'GS','0003/2026\r\n");
    writeText(data("offeneBelegedb.dbf"), "'RG','0003/2026','01.01.2026\r\n");
    // The stock table is a pipe: the count gets its lines only when a timer on the GUI thread
    // writes them. Counting on the GUI thread, or waiting there without handling events, would
    // never get them.
    const QByteArray pfad = QFile::encodeName(data("LagerArtikeldb.dbf"));
    ASSERT_EQ(mkfifo(pfad.constData(), 0600), 0);
    const QByteArray lager = "'#01001','ABC00001','Artikel','2','5\r\n";
    bool geschrieben = false;
    std::function<void()> schreiben = [&] {
        // Not blocking: until the counting opens the pipe there is no reader, and the timer
        // tries again.
        const int fd = ::open(pfad.constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) {
            ASSERT_EQ(errno, ENXIO);
            QTimer::singleShot(5, schreiben);
            return;
        }
        EXPECT_EQ(::write(fd, lager.constData(), size_t(lager.size())), lager.size());
        ::close(fd);
        geschrieben = true;
    };
    QTimer::singleShot(0, schreiben);

    auto& h = start();
    EXPECT_TRUE(geschrieben);
    EXPECT_EQ(h.Label20->text(), "1 Artikel");
    EXPECT_FALSE(h.Label20->isHidden());
    EXPECT_EQ(h.Command21->text(), "1 offene Belege");
    EXPECT_TRUE(h.Daybold->isActive());
}

TEST_F(Startup, StripIsFilledByTheFirstDayboldRun) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0099/2026\r\n", "'GS','0003/2026\r\n");
    writeText(data("Termindb.dbf"), "'15.06.2026','09:00','10:00','Kunde Meier\r\n");
    auto& h = start();
    EXPECT_EQ(h.ListView->topLevelItemCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.ListView->topLevelItemCount() == 1; }, 2000));
}

// Another computer's run still writes the data folder as the program starts: the start's reads
// wait for it, and once it let the folder go the control centre shows its appointments and counts.
TEST_F(Startup, AStartThatWaitedForTheLockShowsAppointmentsAndCounts) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0003/2026\r\n");
    writeText(data("Termindb.dbf"), "'15.06.2026','09:00','10:00','Kunde Meier\r\n");
    writeText(data("offeneBelegedb.dbf"), "'RG','0003/2026','01.01.2026\r\n");
    writeText(data(common::kTabellenlaufJournal), "Rechnungendb.dbf\r\n");
    auto fremd = std::make_unique<testsupport::FremdeSperre>(dataDir());
    QTimer::singleShot(800, [&] { fremd.reset(); });
    auto& h = start();
    EXPECT_FALSE(fremd);
    EXPECT_FALSE(QFileInfo::exists(data(common::kTabellenlaufJournal)));
    EXPECT_EQ(h.Command21->text(), "1 offene Belege");
    EXPECT_TRUE(h.Daybold->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.ListView->topLevelItemCount() == 1; }, 2000));
}

// Killed while the pages of an invoice and its delivery note printed, a backup of before then
// played back, the due table gone with it: the restart tells the person at this workstation
// that both printed numbers are void, and its sign of life and the note of the print go.
TEST_F(Startup, APrintKilledHereWhoseDueLineWentIsToldAtTheRestart) {
    writeDefaultConfig();
    tables("'RG','0150/2026\r\n", "'AB','0042/2026\r\n", "'LS','0007/2026\r\n", "'GS','0003/2026\r\n");
    belege::Buchungsbeleg b = beispiel::buchungsbeleg(beispiel::rechnung());
    b.art = belege::kRechnung;
    b.ABRGNR = "0151/2026";
    b.LieferscheinNr = "0008/2026";
    b.gespeichert = belege::GelesenerSatz{belege::Belegtyp::Rechnung, "'RG','0151/2026','15.06.2026'"};
    ASSERT_TRUE(belege::druckvermerkSchreiben(dataDir(), {"k1", "14.06.2026", b}));
    QTemporaryDir anderswo;
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(anderswo.path(), "KASSE-2", 120));
    ASSERT_TRUE(QFile::rename(QDir(anderswo.path()).filePath(common::kSchreibsperreDatei),
                              data(belege::lebenszeichenName("k1"))));

    dialogs().expectMsgBox("Der Druck vom 14.06.2026 an diesem Arbeitsplatz wurde nicht gebucht");
    auto& h = start();
    const QString text = dialogs().boxes().back().text;
    EXPECT_TRUE(text.contains("Die gedruckten Belege RG0151/2026 und LS0008/2026 sind damit ungültig"))
        << text.toStdString();
    EXPECT_TRUE(QDir(dataDir()).entryList({"Buchung-*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(countersRan(h));
}

} // namespace
