// "Mahnung drucken" on a real desktop as ./test.sh sets it up (an X server with a window manager,
// the word processor installed with its desktop entry): the word processor's window comes up with
// the filled letter, and the dunning date is entered. Runs under tests/app/mit_fensterverwalter.sh;
// on the offscreen test screen, or without the word processor, it skips.
#include "app/ui/startform.h"
#include "belege/editor/editor_fixture.h"
#include "offeneposten/ui/obsuche.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/desktop_umgebung.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

// What a tool prints, trimmed; empty when it cannot run.
QString ausgabe(const QString& programm, const QStringList& args) {
    QProcess p;
    p.start(programm, args);
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class MahnungDesktop : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "Kein X-Server: der Test läuft unter tests/app/mit_fensterverwalter.sh.";
        if (QStandardPaths::findExecutable("soffice").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "LibreOffice oder xdotool ist nicht installiert: Test übersprungen.";
        if (ausgabe("xdg-mime", {"query", "default",
                                 "application/vnd.openxmlformats-officedocument.wordprocessingml.document"})
                .isEmpty())
            GTEST_SKIP() << "Der Desktop nennt kein Programm für Word-Dateien: Test übersprungen.";
        // The word processor's own settings, fresh for this test and without its first-start tips,
        // so that no dialog of an earlier run stands in front of the letter.
        ASSERT_TRUE(konfig_.isValid());
        altKonfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? std::optional(qgetenv("XDG_CONFIG_HOME"))
                                                                  : std::nullopt;
        qputenv("XDG_CONFIG_HOME", konfig_.path().toLocal8Bit());
        QDir().mkpath(konfig_.path() + "/libreoffice/4/user");
        QFile xcu(konfig_.path() + "/libreoffice/4/user/registrymodifications.xcu");
        ASSERT_TRUE(xcu.open(QIODevice::WriteOnly));
        xcu.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
)");
    }
    void TearDown() override {
        // A word processor this test started and could not close goes with it.
        if (!pid_.isEmpty() && QFileInfo::exists("/proc/" + pid_))
            QProcess::execute("kill", {pid_});
        if (altKonfig_)
            qputenv("XDG_CONFIG_HOME", *altKonfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EditorTest::TearDown();
    }

    QTemporaryDir konfig_;
    std::optional<QByteArray> altKonfig_;
    QString pid_;
};

} // namespace

TEST_F(MahnungDesktop, DerBriefErscheintImTextprogrammUndDasDatumWirdEingetragen) {
    platform::setShell(platform::makeQtShell());
    platform::setWord(platform::makeOfficeWord(konfig_.path() + "/umwandlung"));
    ASSERT_TRUE(platform::populateProgramFolder(dataDir()));
    beispiel::tabelleSchreiben(dataDir(), {beispiel::teilbezahlteRechnung()}); // reminder 1 sent

    forms::get<StartForm>().Command21->click();
    auto& l = forms::get<OBsuche>();
    ASSERT_EQ(l.Suchergebnis->topLevelItemCount(), 1);
    QTreeWidgetItem* zeile = l.Suchergebnis->topLevelItem(0);
    l.Suchergebnis->setCurrentItem(zeile);
    zeile->setCheckState(0, Qt::Checked);
    l.Suchergebnis_Click();
    l.Command2->click();
    auto& z = forms::get<Zahlungseingang>();
    z.Command5->click(); // "Mahnung drucken": no box expected
    EXPECT_EQ(z.MD2->text(), "15.06.2026");
    const QStringList behalten = testsupport::behalteneBriefe(programDir());
    ASSERT_EQ(behalten.size(), 1);
    EXPECT_TRUE(testsupport::wordText(behalten[0]).contains("Huber AG"));

    // The word processor's window with that letter, and the file its process opened.
    QString fenster;
    (void)QTest::qWaitFor(
        [&] {
            fenster = ausgabe("xdotool",
                              {"search", "--onlyvisible", "--name", "Mahnung2vorlage 2026-06-15 10-00-00"})
                          .section('\n', 0, 0);
            return !fenster.isEmpty();
        },
        120000);
    ASSERT_FALSE(fenster.isEmpty()) << "Kein Fenster der Textverarbeitung mit der Mahnung erschienen.";
    EXPECT_TRUE(ausgabe("xdotool", {"getwindowname", fenster}).contains("LibreOffice Writer"));
    pid_ = ausgabe("xdotool", {"getwindowpid", fenster});
    ASSERT_FALSE(pid_.isEmpty());
    QFile cmdline("/proc/" + pid_ + "/cmdline");
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(cmdline.readAll()).split(QChar(0)).contains(behalten[0]));

    // Closed as a person closes it: the window active, Ctrl+Q.
    ausgabe("xdotool", {"windowactivate", "--sync", fenster});
    ausgabe("xdotool", {"key", "--window", fenster, "ctrl+q"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists("/proc/" + pid_); }, 30000));
}
