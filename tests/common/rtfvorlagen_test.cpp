// RTF templates as office programs write them: a text frame inside a SHAPE field, headers and
// footers with a first-page variant, a PNG logo, a placeholder split by formatting and umlauts
// written both ways. Filled and printed as a data sheet, and shown in the terms dialog.
#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/rtfdrucken.h"
#include "common/ui/dialog_lizenz.h"
#include "platform/printjob.h"
#include "platform/richtext.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/printjob_qt.h"
#include "platform/widgets/richtextbox.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>

using common::RtfDrucken;
using testsupport::recordingPrinting;

namespace {

// A small opaque PNG, hex-encoded as RTF holds it.
QString pngHex() {
    // The size matches \picw16\pich8 in the template, and the red lies within the colour limits by
    // which BoxShowsTheLogoAtItsSize counts logo pixels.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toHex());
}

// A data sheet saved by an office program: frame in a SHAPE field (with the drawing fallback
// that repeats its text), \titlepg with first-page header and footer, a logo with its metafile
// fallback, "<<{\b W}ohnort>>", and umlauts as \'hh and \uN.
QString officeTemplate() {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
           "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator Office;}"
           "\\paperw11906\\paperh16838\\margl1134\\margr1134\\sectd\\titlepg\r\n"
           "{\\headerf \\pard\\plain\\f0\\fs20 Erste Seite <<Firma>>\\par}\r\n"
           "{\\header \\pard\\plain\\f0\\fs20 Datenblatt <<KDName>>\\par}\r\n"
           "{\\footer \\pard\\plain\\f0\\fs16 Fu\\'dfzeile <<Firma>>\\par}\r\n"
           "{\\footerf \\pard\\plain\\f0\\fs16 Erster Fu\\u223?\\par}\r\n"
           "\\pard\\plain\\f0\\fs20 {\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Logo}}}"
           "\\picscalex100\\picscaley100\\picw16\\pich8\\picwgoal1440\\pichgoal720\\pngblip\r\n" +
           pngHex() +
           "}}{\\nonshppict{\\pict\\wmetafile8\\picw16\\pich8 0102030405}}\\par\r\n"
           "Kunde: <<KDName>>\\par\r\n"
           "Ort: <<{\\b W}ohnort>>\\par\r\n"
           "{\\field{\\*\\fldinst { SHAPE  \\\\* MERGEFORMAT }}{\\fldrslt "
           "{\\shp{\\*\\shpinst\\shpleft0\\shptop0"
           "\\shpright3000\\shpbottom800{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fFilled}{\\sv 0}}"
           "{\\shptxt \\pard\\plain\\f0\\fs20 Kunde seit <<Erfassdatum>>\\par}}"
           "{\\shprslt{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext\\pard Kunde seit "
           "<<Erfassdatum>>\\par}}}}}}\r\n"
           "Stra\\u223?e und \\'c4nderung\\par\r\n"
           "Notizen:\\par <<Notizen>>\\par Ende\\par}";
}

// <<Wohnort>> is given in one piece although the template splits it by a bold group; the
// replacement has to work on the text, not on the RTF source. <<Notizen>> is missing because Notes
// fills it.
const std::vector<std::pair<QString, QString>> kWerte = {{"<<Firma>>", "Muster GmbH"},
                                                         {"<<KDName>>", QStringLiteral("Müller & Söhne")},
                                                         {"<<Wohnort>>", "Berlin"},
                                                         {"<<Erfassdatum>>", "01.02.2020"}};

// Numbers the lines from 1 and puts the break only between them: notizen(2) gives "Notiz
// 1\r\nNotiz 2". The last line is therefore "Notiz" plus the count, which the print test looks for
// as "Notiz 150".
QString notizen(int lines) {
    QStringList l;
    for (int i = 1; i <= lines; ++i)
        l << QStringLiteral("Notiz %1").arg(i);
    return l.join("\r\n");
}

class RtfVorlagenTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        // Set after resetAll, so that the reset cannot undo it.
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        Belegwerk_Ctrl::resetAll();
        BelegwerkTest::TearDown();
    }
    // Loads the template, fills it and puts in enough notes for three pages.
    void fuelle(RtfDrucken& sheet) {
        writeText(dataDir() + "Adressdaten.rtf", officeTemplate());
        ASSERT_TRUE(sheet.Load("Adressdaten.rtf"));
        sheet.Replace(kWerte);
        sheet.Notes(notizen(150));
    }
    // Prints the filled sheet into a PDF: header and footer on every page, the logo on page 1.
    void pruefePdf(const platform::RichText& blatt) {
        // Goes through the real Qt printing instead of the recorder and reads the finished file
        // back with the command line tools pdftotext and pdfimages, which must be installed.
        platform::PrintChoice c;
        c.accepted = true;
        c.pdfFile = dataDir() + "blatt.pdf";
        // The loop in the PDF test uses this path twice. Without the removal, a second print that
        // wrote nothing would be checked against the first one's file.
        QFile::remove(c.pdfFile);
        auto job = platform::makeQtPrinting()->createJob(c);
        ASSERT_TRUE(job && job->begin("Datenblatt"));
        blatt.print(*job);
        // The file is complete only after end(), so it must come before the tools read it.
        ASSERT_TRUE(job->end());

        QProcess text;
        text.start("pdftotext", {"-layout", c.pdfFile, "-"});
        ASSERT_TRUE(text.waitForFinished(30000));
        // pdftotext ends each page with a form feed, so splitting leaves an empty piece behind the
        // last page. It is dropped below, as it would otherwise count as a page without header and
        // footer.
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split('\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        // At least two pages are needed to see both the first-page pair and the ordinary one.
        ASSERT_GE(pages.size(), 2);
        for (int i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const QString kopf =
                i == 0 ? "Erste Seite Muster GmbH" : QStringLiteral("Datenblatt Müller & Söhne");
            const QString fuss =
                i == 0 ? QStringLiteral("Erster Fuß") : QStringLiteral("Fußzeile Muster GmbH");
            const QStringList lines = pages[i].split('\n', Qt::SkipEmptyParts);
            // Header, footer and at least one line of body. The check also protects first() and
            // last() from an empty list.
            ASSERT_GE(lines.size(), 3);
            // -layout keeps the arrangement on the page, so the header is the first line and the
            // footer the last. It also indents with blanks, hence trimmed().
            EXPECT_EQ(lines.first().trimmed(), kopf);
            EXPECT_EQ(lines.last().trimmed(), fuss);
        }
        EXPECT_TRUE(pages[0].contains("Kunde seit 01.02.2020"));
        EXPECT_TRUE(pages[0].contains("Ort: Berlin"));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Straße und Änderung")));

        // The logo is an image on page 1, drawn at 1 × 0.5 inch.
        QProcess images;
        images.start("pdfimages", {"-list", c.pdfFile});
        ASSERT_TRUE(images.waitForFinished(30000));
        const QStringList rows =
            QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Exactly one image means that the metafile fallback was not drawn as a second one and
        // that the logo does not return on later pages. The check also covers the access to
        // rows[2].
        ASSERT_EQ(rows.size(), 3) << rows.join('\n').toStdString(); // two heading lines, one image
        // The columns are padded with blanks; simplified() reduces them to one each, so that the
        // indexes below hit the right column.
        const QStringList cols = rows[2].simplified().split(' ');
        EXPECT_EQ(cols[0], "1");  // page
        EXPECT_EQ(cols[3], "16"); // width in pixels
        EXPECT_EQ(cols[4], "8");
        // 1440 twips are one inch, so 16 pixels across it give 16 ppi; a logo printed at half the
        // width would show 32.
        EXPECT_NEAR(cols[12].toDouble(), 16, 1) << "16 pixels over one inch"; // x-ppi
    }
    platform::RichText rich;
};

} // namespace

TEST_F(RtfVorlagenTest, FilledSheetPrintsFrameHeaderAndFooterOnEveryPage) {
    RtfDrucken sheet(rich);
    fuelle(sheet);
    EXPECT_FALSE(rich.text().contains("<<")) << rich.text().toStdString();

    platform::PrintChoice c;
    c.accepted = true;
    c.copies = 1;
    dialogs().expectPrintDialog(c);
    // The status comes from the first of the three texts, so "gedruckt" proves that the job went
    // through to the end.
    ASSERT_EQ(sheet.Print({"gedruckt", "abgebrochen", "nicht gedruckt"}).status, "gedruckt");
    const auto& job = *recordingPrinting().jobs().at(0);
    ASSERT_GE(job.pages, 3);

    // The body: every text of the template once, filled, the frame at its anchor.
    const QStringList all = job.texts();
    // A count of 2 for "Kunde seit 01.02.2020" would mean that the frame's fallback was printed
    // too, a count of 0 that the frame was lost.
    for (const QString& text :
         {QStringLiteral("Kunde: Müller & Söhne"), QStringLiteral("Ort: Berlin"),
          QStringLiteral("Kunde seit 01.02.2020"), QStringLiteral("Straße und Änderung"),
          QStringLiteral("Notiz 150"), QStringLiteral("Ende")})
        EXPECT_EQ(all.count(text), 1) << text.toStdString();
    // The frame is anchored in the paragraph after "Ort:", so its text must follow as the very
    // next item.
    EXPECT_EQ(all.indexOf("Ort: Berlin") + 1, all.indexOf("Kunde seit 01.02.2020"));
    for (const QString& text : all) {
        // U+FFFC is the character that stands for an embedded object, such as the logo, in a
        // QTextDocument. It must not reach the paper as text, nor may the field's instruction.
        EXPECT_FALSE(text.contains("<<") || text.contains("SHAPE") || text.contains(QChar(0xFFFC)))
            << text.toStdString();
    }

    // Header at the top, footer at the bottom of each page; page 1 has its own pair.
    for (int page = 1; page <= job.pages; ++page) {
        const QString kopf =
            page == 1 ? "Erste Seite Muster GmbH" : QStringLiteral("Datenblatt Müller & Söhne");
        const QString fuss =
            page == 1 ? QStringLiteral("Erster Fuß") : QStringLiteral("Fußzeile Muster GmbH");
        const QStringList texts = job.texts(page);
        SCOPED_TRACE(page);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.count(kopf), 1);
        EXPECT_EQ(texts.count(fuss), 1);
        // Start values for the minimum and maximum search: 1e9 lies below any real position on the
        // page, so the first body item replaces it.
        double kopfUnten = 0, fussOben = 0, bodyOben = 1e9, bodyUnten = 0;
        for (const auto& item : job.items) {
            if (item.page != page)
                continue;
            // y is the top edge of an item in millimetres; adding the line height of its font
            // gives the bottom edge.
            const double h = testsupport::RecordingPrintJob::lineHeightMm(item.font);
            if (item.text == kopf)
                kopfUnten = item.y + h;
            else if (item.text == fuss)
                fussOben = item.y;
            else {
                // Whatever is neither header nor footer counts as body, so these two values span
                // the whole text area used on the page.
                bodyOben = std::min(bodyOben, item.y);
                bodyUnten = std::max(bodyUnten, item.y + h);
            }
        }
        // Takes the header's own line height off again, which leaves its top edge: 20 mm. The
        // header is set in \fs20, thus 10 pt.
        EXPECT_DOUBLE_EQ(kopfUnten - testsupport::RecordingPrintJob::lineHeightMm({"Arial", 10}), 20);
        // The footer is set in \fs16, thus 8 pt. On A4 paper, 297 mm high, a limit of 277 leaves
        // 20 mm free below it; 1e-9 allows for rounding.
        EXPECT_LE(fussOben + testsupport::RecordingPrintJob::lineHeightMm({"Arial", 8}), 277 + 1e-9);
        // Together with the next line this rules out any overlap: header, body and footer follow
        // each other down the page.
        EXPECT_LT(kopfUnten, bodyOben);
        EXPECT_LT(bodyUnten, fussOben);
    }
}

TEST_F(RtfVorlagenTest, PdfPrintoutHasLogoHeaderAndFooterOnEveryPage) {
    // The same from a document of its own and from the box's shown one.
    platform::RichTextBox box;
    // Both passes write the same template and the same PDF path, so each one has to fill and print
    // anew.
    for (platform::RichText* text : {&rich, &box.richText()}) {
        SCOPED_TRACE(text == &rich ? "RichText" : "RichTextBox");
        RtfDrucken sheet(*text);
        fuelle(sheet);
        pruefePdf(*text);
    }
}

TEST_F(RtfVorlagenTest, TermsDialogShowsTheFramesText) {
    // The terms are read from the program folder, not from the data folder that the other tests
    // use.
    writeText(
        programDir() + "Hinweise.txt",
        "{\\rtf1\\ansi\\ansicpg1252 {\\header Kopfzeile\\par}Bedingungen f\\'fcr alle\\par "
        "{\\field{\\*\\fldinst SHAPE \\\\* MERGEFORMAT}{\\fldrslt{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}"
        "{\\sv 202}}{\\shptxt Im Rahmen: Gew\\u228?hrleistung\\par}}}}}"
        "Schluss\\par}");
    forms::get<StartForm>().ensureLoaded();
    auto& d = forms::get<Dialog_Lizenz>();
    d.Show();
    // The header's "Kopfzeile" must not appear among the terms, while the frame's text stands as a
    // paragraph at the place of its field. toPlainText() separates paragraphs with \n, unlike the
    // \r\n of RichText::text().
    EXPECT_EQ(d.Lizenztext->toPlainText(),
              QStringLiteral("Bedingungen für alle\nIm Rahmen: Gewährleistung\nSchluss"));
}

TEST_F(RtfVorlagenTest, BoxShowsTheLogoAtItsSize) {
    writeText(dataDir() + "Adressdaten.rtf", officeTemplate());
    platform::RichTextBox box;
    ASSERT_TRUE(box.loadFile(dataDir() + "Adressdaten.rtf"));
    // Large enough for the 96 × 48 pixel logo at the top of the text to be visible without
    // scrolling.
    box.resize(500, 400);
    QImage shot(box.viewport()->size(), QImage::Format_RGB32);
    // A new QImage has undefined content; white makes sure that leftover memory is not counted as
    // red.
    shot.fill(Qt::white);
    box.viewport()->render(&shot);
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Adds 1 for each pixel close to the logo's colour (200, 0, 0). A pixel blended half
            // with white, about (227, 127, 127), does not count.
            red += c.red() > 150 && c.green() < 60 && c.blue() < 60;
        }
    // 96 × 48 is 4608 pixels. The tolerance of 300 covers a rim one pixel wide, 2 × (96 + 48) =
    // 288, where smoothing may change the colour.
    EXPECT_NEAR(red, 96 * 48, 300) << "one inch by half an inch at 96 pixels per inch";
}

TEST_F(RtfVorlagenTest, SelectionPrintKeepsHeaderAndFooter) {
    platform::RichTextBox box;
    for (platform::RichText* text : {&rich, &box.richText()}) {
        SCOPED_TRACE(text == &rich ? "RichText" : "RichTextBox");
        RtfDrucken sheet(*text);
        fuelle(sheet);
        text->setSelStart(text->find("Ort: Berlin"));
        // "Ort: Berlin" has 11 characters, so the selection ends before the paragraph break and
        // leaves out the frame that follows.
        text->setSelLength(11);
        // The job writes into this shared record, which the test reads afterwards.
        auto record = std::make_shared<testsupport::RecordedPrintJob>();
        testsupport::RecordingPrintJob job(record, true);
        ASSERT_TRUE(job.begin("Datenblatt"));
        text->print(job, true);
        QStringList texts = record->texts();
        // Sorted because the order in which header, footer and body are drawn does not matter
        // here.
        texts.sort();
        // The selected line lands on page 1 of its own printout and so gets the first-page pair.
        // An exact list also shows that nothing else of the sheet was printed.
        EXPECT_EQ(texts,
                  QStringList({"Erste Seite Muster GmbH", QStringLiteral("Erster Fuß"), "Ort: Berlin"}));
    }
}
