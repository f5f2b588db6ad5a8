// One invoice page through the real Word layer: the shipped template filled, saved in the
// invoice folder and printed into a PDF by LibreOffice, whose text pdftotext reads back.
#include "belege/speichern/speicherlauf.h"
#include "platform/ooxml.h"
#include "platform/shell.h"
#include "platform/wordxchange.h"
#include "saving_fixture.h"

#include <QTemporaryDir>

using namespace belege;
using testsupport::SavingTest;

// Runs one invoice through storing, filling, saving and printing with real programs in place of
// the recorder. The fixture installs the real shell first, because the search for soffice and
// pdftotext goes through it, and skips the test if either is absent. Only then is the
// LibreOffice-backed Word installed, with a temporary profile directory. The test then checks the
// result twice, in the saved package and in the text of the printed PDF.
class EndToEndTest : public SavingTest {
protected:
    void SetUp() override {
        SavingTest::SetUp();
        platform::setShell(platform::makeQtShell());
        if (platform::shell().findProgram("soffice").isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) ist nicht installiert: Ende-zu-Ende-Druck übersprungen.";
        if (platform::shell().findProgram("pdftotext").isEmpty())
            GTEST_SKIP()
                << "pdftotext (poppler-utils) ist nicht installiert: Ende-zu-Ende-Druck übersprungen.";
        ASSERT_TRUE(profil_.isValid());
        platform::setWord(platform::makeOfficeWord(profil_.path()));
    }
    // Held as a member so that the directory outlives the test body; QTemporaryDir deletes it with
    // the fixture.
    QTemporaryDir profil_;
};

TEST_F(EndToEndTest, AnInvoicePageIsFilledSavedAndPrinted) {
    // The last number on record is 0100/2026, so the new invoice becomes 0101/2026.
    fuellen(Belegtyp::Rechnung,
            {"'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    Editorstand e = stand(0);
    e.LFRGNr = "2";
    e.Zeilen[1].mwst2 = true;
    // These characters have a meaning in XML, so they reach the page intact only if they are
    // escaped on filling.
    e.Zeilen[2].B = "Brötchen & <Laugen>";
    platform::PrintChoice drucker;
    drucker.accepted = true;
    drucker.copies = 1;
    drucker.pdfFile = dataDir() + "Rechnung.pdf";
    dialogs().expectPrintDialog(drucker);

    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
    EXPECT_EQ(e.status.last(), "Rechnung drucken - fertig!");

    // The saved page: an OOXML package under the document's name, its placeholders filled.
    const QString datei = rechnungen() + "RG0101-2026_Bäckerei Sonne.doc";
    platform::ooxml::Package seite;
    ASSERT_TRUE(seite.load(datei)) << seite.errorString().toStdString();
    const QString koerper = platform::ooxml::paragraphTexts(seite.data("word/document.xml")).join('\n');
    EXPECT_TRUE(koerper.contains("0101/2026")) << koerper.toStdString();
    EXPECT_FALSE(koerper.contains("[KDNr]"));

    // The final "-" sends the text to standard output, and -layout keeps what stands side by side
    // on the page together in a line.
    const auto r = platform::shell().run(platform::shell().findProgram("pdftotext"),
                                         {"-layout", drucker.pdfFile, "-"}, 30000);
    const QString text = QString::fromUtf8(r.output);
    for (const char* erwartet :
         {"Rechnung", "0101/2026", "Bäckerei Sonne", "Frau Sonne", "Hauptstraße 5", "50667 Köln",
          "15.06.2026", "Seite 1 von 1", "Artikel 1", "Brötchen & <Laugen>", "*10,00", "30,00", "35,70",
          "Zahlbar sofort", "Liefer-/Leistungszeitpunkt entspricht dem Rechnungsdatum", "Muster GmbH",
          "Steuernummer: 123/456/78901", "UStIdNr: DE123456789"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(erwartet))) << erwartet << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('[')) << text.toStdString(); // no placeholder left unfilled
}
