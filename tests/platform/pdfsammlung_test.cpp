// Several print jobs into one chosen PDF file: the parts in order, each copy, joined by pdfunite
// as the recording shell plays it; failures leave the chosen file as it was.
#include "platform/pdfsammlung.h"

#include "support/fixture.h"
#include "support/recording_shell.h"

#include <QFile>
#include <QFileInfo>

using testsupport::ProgramCall;

namespace {

class PdfSammlungTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        ziel_ = dataDir() + "Serienbrief.pdf";
        writeText(ziel_, "alt");
    }
    testsupport::RecordingShell& shell() { return testsupport::recordingShell(); }
    // pdfunite as it works: the inputs one after the other into the last argument.
    void pdfuniteInstallieren(int exitCode = 0) {
        shell().setProgram("pdfunite", "/usr/bin/pdfunite");
        shell().setRunHandler([exitCode](const ProgramCall& call) {
            if (exitCode != 0)
                return platform::ProgramResult{true, true, exitCode, "Syntax Error: kaputt"};
            QByteArray gesamt;
            for (const QString& teil : call.args.mid(0, call.args.size() - 1)) {
                QFile t(teil);
                EXPECT_TRUE(t.open(QIODevice::ReadOnly));
                gesamt += t.readAll();
            }
            QFile aus(call.args.last());
            EXPECT_TRUE(aus.open(QIODevice::WriteOnly));
            aus.write(gesamt);
            return platform::ProgramResult{true, true, 0, {}};
        });
    }
    // A job printed into the part the collection hands out; `schreiben` false: the job failed.
    void drucken(platform::PdfSammlung& s, const QByteArray& inhalt, bool schreiben = true) {
        platform::PrintChoice wahl;
        wahl.accepted = true;
        wahl.copies = 2;
        wahl.printer = "buero";
        wahl.pdfFile = ziel_;
        ASSERT_TRUE(s.naechsterTeil(wahl));
        EXPECT_NE(wahl.pdfFile, ziel_);
        EXPECT_EQ(wahl.copies, 1);
        EXPECT_TRUE(wahl.printer.isEmpty());
        if (schreiben) {
            QFile f(wahl.pdfFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
    }
    QString ziel_;
};

TEST_F(PdfSammlungTest, ThePartsWrittenGoIntoTheChosenFileInOrderEachCopyInARow) {
    pdfuniteInstallieren();
    platform::PdfSammlung s(ziel_, 2);
    EXPECT_TRUE(s.zusammenfuegen()); // nothing written yet: the file stays
    EXPECT_EQ(readText(ziel_), "alt");
    EXPECT_TRUE(shell().runs().empty());

    drucken(s, "A;");
    drucken(s, "B;", false); // a job that failed has no part
    drucken(s, "C;");
    ASSERT_TRUE(s.zusammenfuegen()) << s.fehler().toStdString();
    EXPECT_EQ(readText(ziel_), "A;A;C;C;");
    ASSERT_EQ(shell().runs().size(), 1u);
    EXPECT_EQ(shell().runs()[0].args.size(), 5);

    // Called again after a further part: the file holds every part so far, the first still first.
    drucken(s, "D;");
    ASSERT_TRUE(s.zusammenfuegen());
    EXPECT_EQ(readText(ziel_), "A;A;C;C;D;D;");
    EXPECT_EQ(s.geschriebeneTeile().size(), 3);
}

TEST_F(PdfSammlungTest, OnePartIsCopiedAndAFailedJoinLeavesTheFileAsItWas) {
    // One part of one copy needs no pdfunite.
    platform::PdfSammlung eins(ziel_, 1);
    EXPECT_FALSE(platform::PdfSammlung::hindernis().isEmpty());
    drucken(eins, "A;");
    ASSERT_TRUE(eins.zusammenfuegen()) << eins.fehler().toStdString();
    EXPECT_EQ(readText(ziel_), "A;");

    // Two parts without pdfunite, and with a pdfunite that fails.
    writeText(ziel_, "alt");
    platform::PdfSammlung zwei(ziel_, 1);
    drucken(zwei, "A;");
    drucken(zwei, "B;");
    EXPECT_FALSE(zwei.zusammenfuegen());
    EXPECT_EQ(zwei.fehler(), platform::PdfSammlung::hindernis());
    pdfuniteInstallieren(1);
    EXPECT_TRUE(platform::PdfSammlung::hindernis().isEmpty());
    EXPECT_FALSE(zwei.zusammenfuegen());
    EXPECT_TRUE(zwei.fehler().contains("Syntax Error: kaputt")) << zwei.fehler().toStdString();
    EXPECT_EQ(readText(ziel_), "alt");
}

} // namespace
