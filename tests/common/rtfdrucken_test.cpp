// The data-sheet printout: template, placeholders, notes, printer dialog and copies.
#include "common/rtfdrucken.h"

#include "common/belegwerk_ctrl.h"
#include "platform/richtext.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

using common::RtfDrucken;
using testsupport::recordingPrinting;

namespace {

class RtfDruckenTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        Belegwerk_Ctrl::resetAll();
        BelegwerkTest::TearDown();
    }
    void vorlage(const QString& body) {
        writeText(dataDir() + "Blatt.rtf",
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}");
    }
    platform::PrintChoice gewaehlt(int copies) {
        platform::PrintChoice c;
        c.accepted = true;
        c.copies = copies;
        c.printer = "Buero";
        return c;
    }
    platform::RichText rich;
};

} // namespace

TEST_F(RtfDruckenTest, ReplacesEveryOccurrenceExactlyAsText) {
    vorlage("Name: <<KDName>>\\par Nr <<KDNr>> und <<KDNr>>\\par klein <<kdname>>\\par "
            "{\\b fett <<KDNr>>}\\par");
    RtfDrucken sheet(rich);
    ASSERT_TRUE(sheet.Load("blatt.RTF")); // the name is matched without regard to case
    sheet.Replace({{"<<KDName>>", "Huber {\\b0 AG}"}, {"<<KDNr>>", "00123"}});
    EXPECT_EQ(rich.text().toStdString(),
              "Name: Huber {\\b0 AG}\r\nNr 00123 und 00123\r\nklein <<kdname>>\r\nfett 00123");
    // The value takes the format of the placeholder.
    const int pos = rich.find("fett 00123", 0, true);
    ASSERT_GE(pos, 0);
    QTextCursor c(rich.document());
    c.setPosition(pos + 7);
    EXPECT_TRUE(c.charFormat().fontWeight() > QFont::Normal);
}

TEST_F(RtfDruckenTest, NotesGoLineByLineInFrontOfTheFirstNotesPlaceholder) {
    vorlage("Notizen:\\par <<Notizen>>\\par Ende <<Notizen>>\\par");
    RtfDrucken sheet(rich);
    ASSERT_TRUE(sheet.Load("Blatt.rtf"));
    sheet.Notes("eins\r\nzwei\r\ndrei");
    EXPECT_EQ(rich.text().toStdString(), "Notizen:\r\neins\r\nzwei\r\ndrei\r\n\r\nEnde ");

    ASSERT_TRUE(sheet.Load("Blatt.rtf"));
    sheet.Notes("");
    EXPECT_EQ(rich.text().toStdString(), "Notizen:\r\n\r\nEnde ");

    // Without the placeholder the notes have no place.
    vorlage("Nur Text\\par");
    ASSERT_TRUE(sheet.Load("Blatt.rtf"));
    sheet.Notes("eins");
    EXPECT_EQ(rich.text().toStdString(), "Nur Text");
}

TEST_F(RtfDruckenTest, PrintsOneJobPerCopyOrNothingWhenCancelled) {
    vorlage("Kopf <<A>>\\par Fuss\\par");
    RtfDrucken sheet(rich);
    ASSERT_TRUE(sheet.Load("Blatt.rtf"));
    sheet.Replace("<<A>>", "1");

    dialogs().expectPrintDialog(platform::PrintChoice{});
    EXPECT_EQ(sheet.Print("gedruckt", "abgebrochen"), "abgebrochen");
    EXPECT_EQ(recordingPrinting().jobsCreated(), 0);

    dialogs().expectPrintDialog(gewaehlt(2));
    EXPECT_EQ(sheet.Print("gedruckt", "abgebrochen"), "gedruckt");
    ASSERT_EQ(recordingPrinting().jobsCreated(), 2);
    for (const auto& job : recordingPrinting().jobs()) {
        EXPECT_TRUE(job->begun && job->ended);
        EXPECT_EQ(job->choice.copies, 1);
        EXPECT_EQ(job->choice.printer, "Buero");
        EXPECT_EQ(job->texts(), QStringList({"Kopf 1", "Fuss"}));
    }
}

TEST_F(RtfDruckenTest, AMissingTemplateLeavesAnEmptyBoxAndAMessage) {
    rich.setPlainText("alter Inhalt");
    RtfDrucken sheet(rich);
    EXPECT_FALSE(sheet.Load("Adressdaten.rtf"));
    EXPECT_TRUE(rich.text().isEmpty());
    EXPECT_TRUE(sheet.fehler().contains("Adressdaten.rtf"));
}
