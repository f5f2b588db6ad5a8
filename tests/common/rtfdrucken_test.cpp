// The data-sheet printout: template, placeholders, notes, printer dialog and copies.
#include "common/rtfdrucken.h"

#include "artikel/artikeldatenblatt.h"
#include "common/belegwerk_ctrl.h"
#include "kunden/kundendatenblatt.h"
#include "lager/lagerdatenblatt.h"
#include "lieferanten/lieferantenpost.h"
#include "mindestbestand/bestandsdruck.h"
#include "platform/richtext.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

#include <functional>

using common::RtfDrucken;
using testsupport::recordingPrinting;

namespace {

// The tests compare Listenergebnis::status with these words: the first comes back after a
// completed print, the second after a cancelled dialog.
const common::Drucktexte kTexte{"gedruckt", "abgebrochen", "nicht gedruckt"};

class RtfDruckenTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        // DBPath is not part of the fixture object. Load gets bare file names, so this path is
        // what leads it to the templates that the tests write into dataDir().
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        Belegwerk_Ctrl::resetAll();
        BelegwerkTest::TearDown();
    }
    // Wraps the body in the smallest RTF frame the tests need: one font, at \fs20, which is 10 pt
    // because RTF counts in half points. The body is RTF source itself, so \\par ends a paragraph
    // in it and braces open a group.
    void vorlage(const QString& body) {
        writeText(dataDir() + "Blatt.rtf",
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}");
    }
    // The answer of a person who confirms the dialog. A default PrintChoice{} is used for the
    // opposite, a cancelled dialog.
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
    // The first value contains RTF syntax on purpose: it must arrive as literal characters and
    // must not switch bold off.
    sheet.Replace({{"<<KDName>>", "Huber {\\b0 AG}"}, {"<<KDNr>>", "00123"}});
    // <<kdname>> stays because placeholders, unlike the file name, are matched with regard to
    // case. The last \par adds no line break at the end of the text.
    EXPECT_EQ(rich.text().toStdString(),
              "Name: Huber {\\b0 AG}\r\nNr 00123 und 00123\r\nklein <<kdname>>\r\nfett 00123");
    // The value takes the format of the placeholder.
    const int pos = rich.find("fett 00123", 0, true);
    ASSERT_GE(pos, 0);
    QTextCursor c(rich.document());
    // charFormat() reports the character before the cursor. "fett " takes 5 characters, so pos + 7
    // stands behind the second digit of "00123", inside the inserted value.
    c.setPosition(pos + 7);
    EXPECT_TRUE(c.charFormat().fontWeight() > QFont::Normal);
}

TEST_F(RtfDruckenTest, NotesGoLineByLineInFrontOfTheFirstNotesPlaceholder) {
    vorlage("Notizen:\\par <<Notizen>>\\par Ende <<Notizen>>\\par");
    RtfDrucken sheet(rich);
    ASSERT_TRUE(sheet.Load("Blatt.rtf"));
    sheet.Notes("eins\r\nzwei\r\ndrei");
    // Each note brings its own line break. The emptied placeholder's paragraph remains behind
    // them, hence the blank line after "drei". The second placeholder is removed without receiving
    // the notes.
    EXPECT_EQ(rich.text().toStdString(), "Notizen:\r\neins\r\nzwei\r\ndrei\r\n\r\nEnde ");

    // The first call used up the placeholders, so the template has to be loaded again.
    ASSERT_TRUE(sheet.Load("Blatt.rtf"));
    sheet.Notes("");
    // Empty notes still clear both placeholders and insert no line.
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
    common::Listenergebnis e = sheet.Print(kTexte);
    EXPECT_EQ(e.art, common::Listenergebnis::Art::Abgebrochen);
    EXPECT_EQ(e.status, "abgebrochen");
    // Cancelling must end the print before a job is even created.
    EXPECT_EQ(recordingPrinting().jobsCreated(), 0);

    // The same sheet is printed again without loading: a cancelled print keeps the filled text.
    dialogs().expectPrintDialog(gewaehlt(2));
    e = sheet.Print(kTexte);
    EXPECT_EQ(e.art, common::Listenergebnis::Art::Gedruckt);
    EXPECT_EQ(e.status, "gedruckt");
    EXPECT_EQ(e.gedruckteKopien, 2);
    ASSERT_EQ(recordingPrinting().jobsCreated(), 2);
    for (const auto& job : recordingPrinting().jobs()) {
        EXPECT_TRUE(job->begun && job->ended);
        // The copies are made by separate jobs, so each job must ask for one. Passing on the 2
        // from the dialog would give 2 × 2 = 4 sheets.
        EXPECT_EQ(job->choice.copies, 1);
        EXPECT_EQ(job->choice.printer, "Buero");
        EXPECT_EQ(job->texts(), QStringList({"Kopf 1", "Fuss"}));
    }
}

TEST_F(RtfDruckenTest, AMissingTemplateLeavesAnEmptyBoxAndAMessage) {
    // Earlier content makes the check below meaningful: a failed Load has to clear the text, so
    // that an old sheet cannot pass for the new one.
    rich.setPlainText("alter Inhalt");
    RtfDrucken sheet(rich);
    EXPECT_FALSE(sheet.Load("Adressdaten.rtf"));
    EXPECT_TRUE(rich.text().isEmpty());
    EXPECT_TRUE(sheet.fehler().contains("Adressdaten.rtf"));
}

// Every data sheet whose print job cannot begin says so in a message and in its status text, and
// never reports the sheet as printed.
TEST_F(RtfDruckenTest, ADataSheetThatDidNotPrintIsNotReportedAsPrinted) {
    // These two template files are all that the five cases below find in the folder.
    for (const char* datei : {"Artikeldaten.rtf", "Adressdaten.rtf"})
        writeText(dataDir() + datei, "{\\rtf1\\ansi <<KDName>> <<Bezeichnung>>\\par <<Notizen>>\\par}");
    kunden::Kunde kunde;
    kunde.KDName = "Huber AG";
    lieferanten::Lieferant lieferant;
    lieferant.LFName = "Nord Metall";
    artikel::Artikelblatt artikel;
    artikel.artikel.ArtNr = "NET00001";
    lager::Lagerblatt lager;
    lager.satz.LagerNr = "#01001";
    struct Fall {
        const char* name;
        bool fragtNachEK; // the sheet first asks whether suppliers and purchase prices are printed
        // Gives the five functions one signature, although their arguments differ and one of them
        // returns a result object instead of the status text.
        std::function<QString(platform::RichText&)> drucken;
        QString nichtGedruckt;
    };
    const Fall faelle[] = {
        {"article", true, [&](platform::RichText& t) { return artikel::ArtikeldatenDrucken(t, artikel); },
         "Artikeldaten wurden nicht gedruckt!"},
        {"customer", false, [&](platform::RichText& t) { return kunden::KundendatenDrucken(t, kunde); },
         "Kundendaten von Huber AG wurden nicht gedruckt!"},
        {"supplier", false,
         [&](platform::RichText& t) { return lieferanten::LieferantendatenDrucken(t, lieferant, false); },
         "Lieferantendaten von Nord Metall wurden nicht gedruckt!"},
        {"stock item", true, [&](platform::RichText& t) { return lager::LagerdatenDrucken(t, lager); },
         "Artikeldaten wurden nicht gedruckt!"},
        {"stock item of the minimum stock", true,
         [&](platform::RichText& t) { return mindestbestand::LagerdatenDrucken(t, lager).status; },
         "Artikeldaten wurden nicht gedruckt!"},
    };
    // From here on begin() fails for each job, as with a printer that cannot be opened.
    recordingPrinting().setBeginResult(false);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The expected dialogs are queued in the order they appear: this question, the printer
        // dialog, then the error message.
        if (f.fragtNachEK)
            dialogs().expectMsgBox("Bezugsquellen und EK-Preis", platform::MsgResult::No);
        // Two copies are asked for, so that a second attempt after the failed first one would show
        // in the job count.
        dialogs().expectPrintDialog(gewaehlt(2));
        dialogs().expectMsgBox("Der Drucker konnte nicht geöffnet werden.");
        // The recorder keeps counting across the cases, so only the difference tells what this
        // case did: 0 to 1 in the first, 1 to 2 in the second.
        const int jobsVorher = recordingPrinting().jobsCreated();
        const QString status = f.drucken(rich);
        EXPECT_EQ(status.toStdString(), f.nichtGedruckt.toStdString());
        EXPECT_FALSE(status.contains("wurden gedruckt"));
        // Nothing may be left over: a message that was expected but not shown would still be
        // pending.
        EXPECT_EQ(dialogs().pending(), 0);
        // The first copy failed: no second job was tried.
        ASSERT_EQ(recordingPrinting().jobsCreated(), jobsVorher + 1);
        EXPECT_FALSE(recordingPrinting().lastJob().begun);
    }
}
