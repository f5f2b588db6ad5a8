/*
 * Sets up and runs a mail merge of two letters through the real group window, so that a test can
 * act while the first letter is being printed. seriendruckBereit() writes a group file with two
 * customer numbers and loads it through the widgets. waehrendEinesSerienbriefs() first installs a
 * WartenderBrief as the run's Word control, then queues the dialog answers and clicks the start
 * button; all of this must be in place before the click.
 */
#include "support/seriendruck.h"

#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "gruppen/ui/gruppenaktion.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "support/beispieldaten.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"
#include "support/scripted_dialogs.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Makes its first letter's page only after the test's step has run in its wait, as the office
// program takes its time.
class WartenderBrief : public RecordingWord {
public:
    explicit WartenderBrief(std::function<void()> tun) : tun_(std::move(tun)) {}
    bool PrintDocument(const platform::PrintChoice& c) override {
        if (tun_) {
            // Emptied before the wait, so the step runs once and a later or nested print goes
            // straight to the base class.
            const auto tun = std::exchange(tun_, {});
            // Taken before the base class logs this call, so it is 0 for the first letter.
            druckeVorher = count("PrintDocument");
            bool fertig = false;
            // The zero timer fires only once the wait below processes events. The lambda refers to
            // local variables, so this function must not return before the step has run.
            QTimer::singleShot(0, [&] {
                tun();
                fertig = true;
                platform::notifyStateChanged();
            });
            platform::waitForWork([&] { return fertig; }, -1);
            gelaufen = fertig;
        }
        return RecordingWord::PrintDocument(c);
    }
    int druckeVorher = -1;
    bool gelaufen = false;

private:
    std::function<void()> tun_;
};

QStringList kundennummern() {
    namespace B = Belegwerk_Ctrl;
    QStringList nummern;
    const platform::TextRead t = platform::readTextFile(platform::findFile(B::DBPath, tabellen::Kunden));
    // Takes the first two non-empty numbers and does not check them for duplicates.
    if (t.ok())
        for (const QString& z : platform::splitCrLf(t.text))
            if (const QString nr = common::feldAnsicht(z, 1).toString(); !nr.isEmpty() && nummern.size() < 2)
                nummern << nr;
    if (nummern.size() == 2)
        return nummern;
    // Reached with fewer than two numbers: a single one found is dropped, and both sample
    // customers are used instead.
    beispiel::tabelleSchreiben(B::DBPath, tabellen::Kunden,
                               {beispiel::zeile(beispiel::huberAG()), beispiel::zeile(beispiel::maierKG())});
    return {beispiel::huberAG().KDNr, beispiel::maierKG().KDNr};
}

} // namespace

Gruppenaktion& seriendruckBereit(const QString& briefvorlage) {
    namespace B = Belegwerk_Ctrl;
    const QStringList nummern = kundennummern();
    const QString vorlage = briefvorlage.isEmpty() ? B::DBPath + "Rundbrief Test.dot" : briefvorlage;
    if (!QFileInfo::exists(vorlage)) {
        EXPECT_TRUE(platform::writeTextFile(vorlage, "Vorlage"));
    }
    // The literal prefix serves the first number and the separator the second: 17 and 23 give the
    // lines KdNr=17 and KdNr=23.
    EXPECT_TRUE(platform::writeTextFile(B::DBPath + "Seriendruck Test.grp",
                                        "Serienbrief=1\r\nSerienEmail=0\r\nVorlage=" + vorlage +
                                            "\r\nKdNr=" + nummern.join("\r\nKdNr=") + "\r\n"));
    // Program paths the test has already set are kept.
    auto& shell = recordingShell();
    if (shell.findProgram("soffice").isEmpty())
        shell.setProgram("soffice", "/usr/bin/soffice");
    if (shell.findProgram("lp").isEmpty())
        shell.setProgram("lp", "/usr/bin/lp");

    auto& g = forms::get<Gruppenaktion>();
    g.Show();
    g.Command2->click();
    const int eintrag = g.Gruppencombo->findText("Seriendruck Test.grp");
    // findText() gives -1 for a missing entry; index 0 is not accepted either.
    EXPECT_GT(eintrag, 0);
    g.Gruppencombo->showPopup();
    QAbstractItemView* liste = g.Gruppencombo->view();
    liste->setCurrentIndex(g.Gruppencombo->model()->index(eintrag, 0));
    // Return in the open popup chooses as a user does and emits activated(), which setting the
    // combo box index in code would not.
    QTest::keyClick(liste, Qt::Key_Return);
    EXPECT_EQ(g.Gruppe->topLevelItemCount(), 2);
    return g;
}

void waehrendEinesSerienbriefs(const std::function<void()>& tun, const QString& vorlage) {
    // The cast holds because laufWordSetzen() returns the very object passed in, which stays alive
    // until the next replacement.
    auto& brief = static_cast<WartenderBrief&>(laufWordSetzen(std::make_unique<WartenderBrief>(tun)));
    auto& g = seriendruckBereit(vorlage);
    ASSERT_EQ(g.Gruppe->topLevelItemCount(), 2);
    // Answers queued before this function is called would come ahead of these two, so `tun` has to
    // queue its own when it runs.
    scriptedDialogs().expectMsgBox("Probeausdruck mit nur einem Kunden?", platform::MsgResult::No);
    platform::PrintChoice drucker;
    drucker.accepted = true;
    drucker.printer = "buero";
    scriptedDialogs().expectPrintDialog(drucker);
    g.Command5->click();

    EXPECT_TRUE(brief.gelaufen);
    EXPECT_EQ(brief.druckeVorher, 0); // during the first letter
    EXPECT_EQ(brief.count("PrintDocument"), 2);
    EXPECT_EQ(g.statusText(), "Seriendruck abgeschlossen: 2 Serienbriefe gedruckt.");
}

} // namespace testsupport
