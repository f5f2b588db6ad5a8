/*
 * Drives the platform services through their ordinary accessors, as program code does, and then
 * reads back what the recording objects noted. Both sides must reach the same objects, so the
 * first test compares addresses before anything else relies on it. The exact counts expected here,
 * such as one started program or one print job, need records that are empty when a test begins.
 * The later tests cover configured answers, the record of a finished print job and printing at the
 * wrong time.
 */
#include "platform/dialogs.h"
#include "platform/mail.h"
#include "platform/printjob.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "support/fixture.h"
#include "support/recording_mail.h"
#include "support/recording_printing.h"
#include "support/recording_shell.h"
#include "support/recording_sound.h"

#include <gtest/gtest-spi.h>

using namespace platform;

namespace {

class StandInsTest : public testsupport::BelegwerkTest {};

// A job outside the test body, for the failure checks below.
std::unique_ptr<PrintJob> g_job;

} // namespace

TEST_F(StandInsTest, EveryServiceIsARecordingOne) {
    // Nothing a test does may open a browser, start a program, print or play.
    EXPECT_EQ(&platform::dialogs(), &testsupport::scriptedDialogs());
    EXPECT_EQ(&printing(), &testsupport::recordingPrinting());
    EXPECT_EQ(&shell(), &testsupport::recordingShell());
    EXPECT_EQ(&sound(), &testsupport::recordingSound());
    EXPECT_EQ(&mail(), &testsupport::recordingMail());

    EXPECT_TRUE(shell().open("https://example.com"));
    EXPECT_TRUE(shell().startDetached("lp", {"-d", "Buero", "/tmp/a.pdf"}));
    // A program that was not registered with setProgram is reported as not found, by an empty
    // path.
    EXPECT_EQ(shell().findProgram("soffice"), QString());
    sound().play(programDir() + "kasse.wav");
    MailMessage m;
    m.subject = "Betreff";
    EXPECT_TRUE(mail().compose(m));

    auto& sh = testsupport::recordingShell();
    EXPECT_EQ(sh.opened(), QStringList{"https://example.com"});
    // ASSERT rather than EXPECT, since indexing an empty list in the next lines would be
    // undefined.
    ASSERT_EQ(sh.started().size(), 1u);
    EXPECT_EQ(sh.started()[0].program, "lp");
    EXPECT_EQ(sh.started()[0].args, (QStringList{"-d", "Buero", "/tmp/a.pdf"}));
    EXPECT_EQ(testsupport::recordingSound().played(), QStringList{programDir() + "kasse.wav"});
    ASSERT_EQ(testsupport::recordingMail().messages().size(), 1u);
    EXPECT_EQ(testsupport::recordingMail().messages()[0].subject, "Betreff");
}

TEST_F(StandInsTest, RecordingShellRunsAnswerAsConfigured) {
    auto& sh = testsupport::recordingShell();
    sh.setProgram("soffice", "/usr/bin/soffice");
    EXPECT_EQ(shell().findProgram("soffice"), "/usr/bin/soffice");

    // With no handler set, a run counts as started and finished with exit code 0.
    const ProgramResult ok = shell().run("/usr/bin/soffice", {"--headless"}, 1000);
    EXPECT_TRUE(ok.started && ok.finished);
    EXPECT_EQ(ok.exitCode, 0);

    // A handler takes over the answer and sees the call itself: here the exit code is the number
    // of arguments, so {"a", "b"} gives 2.
    sh.setRunHandler([](const testsupport::ProgramCall& c) {
        return ProgramResult{true, true, int(c.args.size()), "fertig"};
    });
    const ProgramResult handled = shell().run("lp", {"a", "b"}, 500);
    EXPECT_EQ(handled.exitCode, 2);
    EXPECT_EQ(handled.output, "fertig");
    // Runs are recorded with and without a handler, so index 1 is the second call, the one with
    // the 500 ms limit.
    ASSERT_EQ(sh.runs().size(), 2u);
    EXPECT_EQ(sh.runs()[1].timeoutMs, 500);
}

TEST_F(StandInsTest, RecordingPrintJobKeepsPagesPositionsAndFonts) {
    PrintChoice choice{true, 3, "Buero", {}};
    {
        auto job = printing().createJob(choice);
        ASSERT_TRUE(job->begin("Rechnung"));
        job->text(20, 30, "Kopf");
        job->setFont({"Arial", 20, true});
        EXPECT_DOUBLE_EQ(job->textWidthMm("abcd"), 4.0); // 0.5 mm × 20/10 × 4
        EXPECT_DOUBLE_EQ(job->textHeightMm(), 8.0);
        job->newPage();
        job->text(25, 40, "Seite zwei");
        EXPECT_TRUE(job->end());
    } // the record outlives the job

    auto& rec = testsupport::recordingPrinting();
    ASSERT_EQ(rec.jobsCreated(), 1);
    const auto& j = rec.lastJob();
    EXPECT_EQ(j.choice.copies, 3);
    EXPECT_EQ(j.choice.printer, "Buero");
    EXPECT_EQ(j.documentName, "Rechnung");
    EXPECT_TRUE(j.begun && j.ended);
    // begin() opens page 1 and the single newPage() adds the second, so pages count from 1.
    EXPECT_EQ(j.pages, 2);
    EXPECT_EQ(j.texts(1), QStringList{"Kopf"});
    EXPECT_EQ(j.texts(2), QStringList{"Seite zwei"});
    const auto* second = j.find("zwei");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->page, 2);
    EXPECT_DOUBLE_EQ(second->x, 25);
    EXPECT_DOUBLE_EQ(second->y, 40);
    // The font was set on page 1 and still applies to text after newPage().
    EXPECT_TRUE(second->font.bold);
    EXPECT_DOUBLE_EQ(second->font.size, 20);

    rec.setBeginResult(false);
    EXPECT_FALSE(printing().createJob(choice)->begin("x"));
    // The job counts as created although its begin() failed.
    EXPECT_EQ(rec.jobsCreated(), 2);
}

TEST_F(StandInsTest, PrintingOutsideAJobFailsTheTest) {
    g_job = printing().createJob(PrintChoice{true, 1, {}, {}});
    EXPECT_NONFATAL_FAILURE(g_job->text(10, 10, "zu früh"), "außerhalb");
    ASSERT_TRUE(g_job->begin("x"));
    ASSERT_TRUE(g_job->end());
    // end() closes the job for good: from here newPage() and text() fail just as text() did before
    // begin().
    EXPECT_NONFATAL_FAILURE(g_job->newPage(), "außerhalb");
    EXPECT_NONFATAL_FAILURE(g_job->text(10, 10, "zu spät"), "außerhalb");
    g_job.reset();
    // Neither refused text was recorded, and the record can still be read after the job is gone.
    EXPECT_TRUE(testsupport::recordingPrinting().lastJob().items.empty());
}
