// First, so that QPainter and QPagedPaintDevice are declared before printjob.h names them.
#include "platform/widgets/richtextbox.h"

#include "platform/printjob.h"
#include "platform/rtfreader.h"
#include "platform/rtfseiten.h"
#include "support/fixture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::RichTextBox;

namespace {

// Gives each test an empty box and ways to look up the format of a character, by position or by
// the text it starts.
class RichTextBoxTest : public testsupport::BelegwerkTest {
protected:
    RichTextBox box;

    std::string text() const { return box.text().toStdString(); }

    // A cursor reports the format of the character in front of it, so it is placed one behind: the
    // format of character 0 is read at position 1.
    QTextCharFormat formatAt(int pos) {
        QTextCursor c(box.document());
        c.setPosition(pos + 1);
        return c.charFormat();
    }
    // Looks at the first match, so a word that occurs twice needs a longer search text or formatAt
    // with a position. A word not found fails the test but does not stop it.
    QTextCharFormat formatOf(const QString& s) {
        const QTextCursor found = box.document()->find(s, 0, QTextDocument::FindCaseSensitively);
        EXPECT_FALSE(found.isNull()) << s.toStdString();
        return formatAt(found.selectionStart());
    }
};

// A template as Word writes it, with placeholders split up by control words.
const char* const kTemplate = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                              "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
                              "{\\b Kundeninformationen}\\par "
                              "Name: <<KD{\\b Name}>>\\par "
                              "Ort: <<\\plain\\f0\\fs20 Wohnort>> / {\\i <<Wohnort>>}\\par "
                              "{\\b <<Fett>>}\\par "
                              "Notizen:\\par "
                              "{\\i <<Notizen>>}\\par "
                              "Ende\\par }";

} // namespace

TEST_F(RichTextBoxTest, LoadFileReadsRtfAndPlainText) {
    writeText(dataDir() + "Vorlage.rtf",
              QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Gr\\'fc\\'dfe \\u8364? "
                             "{\\b fett}\\par Zeile 2\\par}"));
    ASSERT_TRUE(box.loadFile(dataDir() + "Vorlage.rtf"));
    // Paragraphs are joined by CR LF, and the closing \par opens no further paragraph, so the text
    // has no line end after "Zeile 2".
    EXPECT_EQ(text(), "Grüße € fett\r\nZeile 2");
    EXPECT_EQ(formatOf("fett").fontWeight(), QFont::Bold);

    writeText(dataDir() + "Hinweise.txt", QStringLiteral("Erste Zeile mit Ä\r\n{\\b kein RTF}\r\n"));
    // The content does not start with {\rtf, so its braces and control words stay text. Unlike the
    // last \par of an RTF, the last line end is kept here.
    ASSERT_TRUE(box.loadFile(dataDir() + "Hinweise.txt"));
    EXPECT_EQ(text(), "Erste Zeile mit Ä\r\n{\\b kein RTF}\r\n");

    // a missing file leaves the content as it was
    EXPECT_FALSE(box.loadFile(dataDir() + "fehlt.rtf"));
    EXPECT_EQ(text(), "Erste Zeile mit Ä\r\n{\\b kein RTF}\r\n");
}

TEST_F(RichTextBoxTest, SaveFileWritesRtfThatLoadsBack) {
    // \pard ends the centring, so the title is centred and the second paragraph is not; the braces
    // and the backslash are escaped and must survive writing and reading.
    box.setTextRTF(
        QStringLiteral("{\\rtf1 \\qc {\\b Titel \\{1\\}}\\par\\pard M\\'fcller \\\\ \\u8364?\\par}"));
    ASSERT_TRUE(box.saveFile(dataDir() + "Kopie.rtf"));
    EXPECT_TRUE(readBytes(dataDir() + "Kopie.rtf").startsWith("{\\rtf1"));

    RichTextBox other;
    ASSERT_TRUE(other.loadFile(dataDir() + "Kopie.rtf"));
    EXPECT_EQ(other.text().toStdString(), "Titel {1}\r\nMüller \\ €");
    // An alignment value can carry vertical flags too, so these are masked out before the
    // comparison.
    EXPECT_EQ(other.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST_F(RichTextBoxTest, ReplaceAllFindsPlaceholdersSplitByControlWords) {
    box.setTextRTF(kTemplate);
    // In the document the two runs <<KD and Name>> are adjacent text, so the search sees the
    // placeholder whole. Braces and backslash in the value are text, not RTF.
    EXPECT_EQ(box.replaceAll("<<KDName>>", QStringLiteral("Müller {GmbH} \\ Co")), 1);
    EXPECT_EQ(box.replaceAll("<<Wohnort>>", QStringLiteral("Köln")), 2);
    EXPECT_EQ(box.replaceAll("<<Fett>>", "Fett"), 1);
    EXPECT_EQ(box.replaceAll("<<fehlt>>", "x"), 0);
    EXPECT_EQ(text(), "Kundeninformationen\r\nName: Müller {GmbH} \\ Co\r\nOrt: Köln / Köln\r\nFett\r\n"
                      "Notizen:\r\n<<Notizen>>\r\nEnde");

    // the value takes the format of the placeholder's first character
    EXPECT_NE(formatOf("Müller").fontWeight(), QFont::Bold);
    // \fs counts half points, so \fs20 in the template is 10 pt.
    EXPECT_DOUBLE_EQ(formatOf("Müller").fontPointSize(), 10);
    EXPECT_EQ(formatOf("Fett").fontWeight(), QFont::Bold);
    // The slash in the search text picks the first of the two places, the one outside the italic
    // group.
    EXPECT_FALSE(formatOf(QStringLiteral("Köln /")).fontItalic());
    // The inner search finds the slash and the outer one starts there, which leads to the second,
    // italic place.
    EXPECT_TRUE(formatAt(box.find(QStringLiteral("Köln"), box.find("/"))).fontItalic());
}

TEST_F(RichTextBoxTest, ReplaceAllIsOnePassAndExact) {
    box.setTextRTF("{\\rtf1 <<X>> und <<X>>, <<x>>\\par}");
    // The value contains the placeholder itself: the search must go on behind the inserted text,
    // or it would find its own insertions without end. <<x>> stays because case counts.
    EXPECT_EQ(box.replaceAll("<<X>>", "a<<X>>b"), 2);
    EXPECT_EQ(text(), "a<<X>>b und a<<X>>b, <<x>>");
    // An empty search text would match at each position; it replaces nothing and returns 0.
    EXPECT_EQ(box.replaceAll("", "y"), 0);
    EXPECT_EQ(box.replaceAll("<<X>>", ""), 2);
    EXPECT_EQ(text(), "ab und ab, <<x>>");
}

TEST_F(RichTextBoxTest, MultiLineValueBecomesParagraphs) {
    box.setTextRTF(kTemplate);
    // CR LF and a lone LF both separate paragraphs, and CR LF counts once, so three lines give
    // three paragraphs.
    EXPECT_EQ(box.replaceAll("<<Notizen>>", "Zeile 1\r\nZeile 2\nZeile 3"), 1);
    EXPECT_EQ(text(),
              "Kundeninformationen\r\nName: <<KDName>>\r\nOrt: <<Wohnort>> / <<Wohnort>>\r\n<<Fett>>\r\n"
              "Notizen:\r\nZeile 1\r\nZeile 2\r\nZeile 3\r\nEnde");
    EXPECT_TRUE(formatOf("Zeile 3").fontItalic());
}

TEST_F(RichTextBoxTest, NotesInsertedLineByLineAtTheCaret) {
    box.setTextRTF(kTemplate);
    const int at = box.find("<<notizen>>"); // case-insensitive unless asked
    ASSERT_GE(at, 0);
    EXPECT_EQ(box.find("<<notizen>>", 0, true), -1);
    // There is one such placeholder, so a search that starts one character behind its beginning
    // finds nothing more.
    EXPECT_EQ(box.find("<<Notizen>>", at + 1), -1);
    // Positions count a paragraph break as one character, as in toPlainText, whereas text() has
    // two for it. An offset taken from text() would be wrong after the first paragraph.
    EXPECT_EQ(box.find("Notizen"), box.toPlainText().indexOf("Notizen"));

    box.setSelStart(at);
    EXPECT_EQ(box.selStart(), at);
    // The caret moves behind what was inserted, so the lines keep their order and push the
    // placeholder down. Each brings its own line end, so the placeholder finally stands alone in a
    // paragraph, which remains empty once it is removed.
    for (const QString& line : {QStringLiteral("Erste"), QStringLiteral(""), QStringLiteral("Dritte")})
        box.insertAtCaret(line + "\r\n");
    EXPECT_EQ(box.replaceAll("<<Notizen>>", ""), 1);
    EXPECT_EQ(text(),
              "Kundeninformationen\r\nName: <<KDName>>\r\nOrt: <<Wohnort>> / <<Wohnort>>\r\n<<Fett>>\r\n"
              "Notizen:\r\nErste\r\n\r\nDritte\r\n\r\nEnde");
    EXPECT_TRUE(formatOf("Erste").fontItalic()) << "notes take the format found at the placeholder";
}

TEST_F(RichTextBoxTest, InsertAtCaretReplacesTheSelection) {
    box.setPlainText("Hallo Welt\r\nzweite Zeile");
    EXPECT_EQ(text(), "Hallo Welt\r\nzweite Zeile");
    box.setSelStart(6);
    // Positions 6 to 9 hold "Welt". The five letters of "Leute" take their place, so the caret
    // ends at 6 + 5 = 11 with nothing selected.
    box.setSelLength(4);
    EXPECT_EQ(box.selLength(), 4);
    box.insertAtCaret("Leute");
    EXPECT_EQ(text(), "Hallo Leute\r\nzweite Zeile");
    EXPECT_EQ(box.selStart(), 11);
    EXPECT_EQ(box.selLength(), 0);
    box.setSelStart(100000); // clamped to the end
    box.insertAtCaret("!");
    EXPECT_EQ(text(), "Hallo Leute\r\nzweite Zeile!");
}

TEST_F(RichTextBoxTest, SetTextIsNeverHtml) {
    // QTextEdit::setText guesses whether it was given HTML; the box must show such markup as plain
    // characters.
    box.setText("<b>kein</b> HTML");
    EXPECT_EQ(text(), "<b>kein</b> HTML");
}

TEST_F(RichTextBoxTest, PlainTextTakesTheFormatAtTheCaretAsAQTextEditDoes) {
    // The box once left this to QTextEdit::setPlainText; the document must still come out the same.
    const QString rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs28{\\b fett} normal\\par}";
    // A plain QTextEdit is the reference: it reads the same RTF, and its result gives the expected
    // values.
    QTextEdit edit;
    platform::readRtf(rtf, *edit.document());
    // With the caret at the start, the bold 14 pt word supplies the format for the new text.
    edit.moveCursor(QTextCursor::Start);
    edit.setPlainText("a\nb");
    const QTextCharFormat expected = QTextCursor(edit.document()->lastBlock()).charFormat();
    // Stops the test if the reference itself is not bold, since the comparisons below would then
    // not show whether the format was taken over.
    ASSERT_EQ(expected.fontWeight(), QFont::Bold);

    platform::RichText rich;
    box.setTextRTF(rtf);
    rich.setTextRTF(rtf);
    box.setPlainText("a\r\nb");
    // A lone CR must separate paragraphs just as CR LF does for the box and LF for the reference.
    rich.setPlainText("a\rb");
    for (QTextDocument* doc : {box.document(), rich.document()}) {
        EXPECT_EQ(doc->toPlainText(), edit.toPlainText());
        // The last paragraph is looked at because the format has to reach beyond the first one.
        const QTextCharFormat f = QTextCursor(doc->lastBlock()).charFormat();
        EXPECT_EQ(f.fontWeight(), expected.fontWeight());
        EXPECT_DOUBLE_EQ(f.fontPointSize(), expected.fontPointSize());
        EXPECT_FALSE(doc->isUndoAvailable());
    }
}

// ---- printing

namespace {

// One call of text(): the page and the position in millimetres, with the font set at that moment.
struct Printed {
    int page;
    double x, y;
    QString text;
    platform::PrintFont font;
};

// Records what is printed; the optional PDF writer gives it a painter like a real printer.
class FakeJob : public platform::PrintJob {
public:
    // Without a writer painter() is null and print hands over single lines through text(); with
    // one, the rich text is drawn by the painter. The writer is not owned and must outlive the
    // job, as the painter draws on it.
    explicit FakeJob(QPdfWriter* pdf = nullptr) : pdf_(pdf) {
        if (pdf_)
            painter_ = std::make_unique<QPainter>(pdf_);
    }
    bool begin(const QString&) override { return true; }
    void setFont(const platform::PrintFont& f) override { font_ = f; }
    void text(double x, double y, const QString& t) override { lines.push_back({page, x, y, t, font_}); }
    double textWidthMm(const QString& t) override { return t.size() * font_.size * 0.2; }
    double textHeightMm() override { return font_.size * 0.5; }
    void newPage() override {
        ++page;
        if (pdf_)
            pdf_->newPage();
    }
    // Ending the painter completes the PDF, so this has to come before the file is read.
    bool end() override { return painter_ ? painter_->end() : true; }
    QPagedPaintDevice* device() override { return pdf_; }
    QPainter* painter() override { return painter_.get(); }

    int page = 1;
    std::vector<Printed> lines;

private:
    QPdfWriter* pdf_;
    std::unique_ptr<QPainter> painter_;
    platform::PrintFont font_;
};

// Gives four printed lines before the numbered ones: the 14 pt heading, two lines from a paragraph
// split by \line, and one table row. The numbered lines are in a second font.
QString longDocument(int lines) {
    QString rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs20 "
                  "\\qc{\\b\\fs28 Datenblatt}\\par\\pard Name:\\tab M\\'fcller\\line zweite Zeile\\par"
                  "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row\\pard ";
    for (int i = 1; i <= lines; ++i)
        rtf += QStringLiteral("{\\f1 Zeile %1}\\par ").arg(i);
    return rtf + "}";
}

} // namespace

TEST_F(RichTextBoxTest, PlainTextDropsHeaderFooterAndPicturesOfTheEarlierRtf) {
    QImage logo(8, 4, QImage::Format_RGB32);
    // The memory of a new QImage is uninitialised, so it gets a colour before it is saved.
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The logo comes first, so the caret stands in front of it.
    const QString rtf = "{\\rtf1{\\header Kopf\\par}{\\footer Fuss\\par}{\\pict\\pngblip " +
                        QString::fromLatin1(png.toHex()) + "}Text\\par}";
    // A picture is one object replacement character in the text; it is taken out so that the words
    // alone are compared.
    const auto saved = [](const platform::RichText& t) { // the text as written and read back
        QTextDocument back;
        platform::readRtf(t.textRTF(), back);
        return back.toPlainText().remove(QChar::ObjectReplacementCharacter).toStdString();
    };
    platform::RichText rich;
    for (platform::RichText* t : {&rich, &box.richText()}) {
        SCOPED_TRACE(t == &rich ? "RichText" : "RichTextBox");
        t->setTextRTF(rtf);
        // The header and the footer, each as a document of its own.
        ASSERT_EQ(platform::seitenDokumente(*t->document()).size(), 2u);
        // Text typed in front of the picture stays text.
        t->insertAtCaret("Vor ");
        // The caret stands beside a character with an image format, which the typed words must not
        // take over: picture and words both have to be in the RTF.
        EXPECT_TRUE(t->textRTF().contains("\\pngblip"));
        EXPECT_EQ(saved(*t), "Vor Text");
        t->setPlainText("neu\r\nzwei");
        EXPECT_TRUE(platform::seitenDokumente(*t->document()).empty());
        EXPECT_EQ(t->text(), "neu\r\nzwei");
        EXPECT_FALSE(t->textRTF().contains("\\pict"));
        EXPECT_EQ(saved(*t), "neu\nzwei");
        FakeJob job;
        t->print(job);
        std::vector<QString> printed;
        for (const Printed& p : job.lines)
            printed.push_back(p.text);
        EXPECT_EQ(printed, std::vector<QString>({"neu", "zwei"}));
    }
}

TEST_F(RichTextBoxTest, PrintWithoutPainterWritesLinesInOrder) {
    box.setTextRTF(longDocument(60));
    FakeJob job;
    box.print(job);

    ASSERT_EQ(job.lines.size(), 4u + 60u);
    EXPECT_EQ(job.lines[0].text, "Datenblatt");
    EXPECT_TRUE(job.lines[0].font.bold);
    EXPECT_DOUBLE_EQ(job.lines[0].font.size, 14);
    EXPECT_EQ(job.lines[1].text, QStringLiteral("Name:\tMüller"));
    EXPECT_FALSE(job.lines[1].font.bold);
    EXPECT_EQ(job.lines[2].text, "zweite Zeile");
    // The cells of a row are printed as one line with a tab between them.
    EXPECT_EQ(job.lines[3].text, "A\tB");
    EXPECT_EQ(job.lines[4].text, "Zeile 1");
    EXPECT_EQ(job.lines[4].font.family, "Courier New");
    EXPECT_EQ(job.lines.back().text, "Zeile 60");

    // 20 mm margins, lines advance by the font height, a new page starts at the top again
    EXPECT_DOUBLE_EQ(job.lines[0].x, 20);
    EXPECT_DOUBLE_EQ(job.lines[0].y, 20);
    EXPECT_DOUBLE_EQ(job.lines[1].y, 20 + 7);
    EXPECT_DOUBLE_EQ(job.lines[2].y, 20 + 7 + 5);
    // Page one has room for the heading and 50 lines of 5 mm: 20 + 7 + 50 * 5 = 277, which leaves
    // 20 mm at the foot of an A4 page. The rest of the 64 lines goes to page two.
    EXPECT_EQ(job.page, 2);
    for (size_t i = 1; i < job.lines.size(); ++i) {
        const Printed& a = job.lines[i - 1];
        const Printed& b = job.lines[i];
        EXPECT_DOUBLE_EQ(b.x, 20);
        // A line may end exactly at 277 mm, so the small tolerance absorbs rounding in the sum.
        EXPECT_LE(b.y + 5, 277 + 1e-9) << b.text.toStdString();
        if (b.page == a.page)
            EXPECT_GT(b.y, a.y);
        else
            EXPECT_DOUBLE_EQ(b.y, 20);
    }
}

TEST_F(RichTextBoxTest, PrintWrapsLongLinesAndPrintsOnlyTheSelection) {
    const QString longLine = QString("wort ").repeated(60).trimmed();
    box.setPlainText(longLine + "\r\nnicht gedruckt");
    FakeJob all;
    box.print(all);
    ASSERT_GT(all.lines.size(), 2u);
    QStringList pieces;
    for (const Printed& p : all.lines) {
        // 170 mm is the width of A4 less two margins of 20 mm.
        EXPECT_LE(p.text.size() * p.font.size * 0.2, 170.0) << p.text.toStdString();
        pieces << p.text;
    }
    EXPECT_EQ(pieces.last(), "nicht gedruckt");
    pieces.removeLast();
    // Lines break at spaces, and the space at a break is dropped; joining with one space must give
    // the paragraph back without a lost or doubled word.
    EXPECT_EQ(pieces.join(' '), longLine);

    box.setSelStart(0);
    box.setSelLength(9);
    FakeJob selection;
    box.print(selection, true);
    ASSERT_EQ(selection.lines.size(), 1u);
    EXPECT_EQ(selection.lines[0].text, "wort wort");
}

TEST_F(RichTextBoxTest, PrintWithPainterDrawsPageByPage) {
    box.setTextRTF(longDocument(150));
    QPdfWriter pdf(dataDir() + "druck.pdf");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    FakeJob job(&pdf);
    box.print(job);
    ASSERT_TRUE(job.end());

    EXPECT_TRUE(job.lines.empty()) << "a painter gets the rich text, not single lines";
    // With a real painter the height of a line depends on the installed fonts, so the number of
    // pages is a range.
    EXPECT_GE(job.page, 3);
    EXPECT_LE(job.page, 6);
    const QByteArray bytes = readBytes(dataDir() + "druck.pdf");
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The line end behind the name keeps the "/Type /Pages" nodes out of the count. The PDF must
    // have as many pages as the job was told to start.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), job.page);
    // A font is embedded when glyphs are drawn with it, so this tells a printed text from blank
    // pages.
    EXPECT_TRUE(bytes.contains("/FontFile")) << "the text was drawn";
}

// ---- the document without a widget

TEST_F(RichTextBoxTest, RichTextFillsAndPrintsATemplateAsTheBoxDoes) {
    // Rules fill templates without any widget; the outcome must be the box's, byte for byte.
    platform::RichText rich;
    // Runs the same steps on both objects: a value with braces, one that splits its paragraph, and
    // a line inserted in front of a placeholder that is then removed.
    const auto fill = [](platform::RichText& t) {
        t.setTextRTF(kTemplate);
        t.replaceAll("<<KDName>>", QStringLiteral("Müller {GmbH}"));
        t.replaceAll("<<Wohnort>>", QStringLiteral("Köln\r\nPorz"));
        t.setSelStart(t.find("<<Notizen>>", 0, true));
        t.insertAtCaret("Erste\r\n");
        t.replaceAll("<<Notizen>>", "");
    };
    fill(rich);
    fill(box.richText());
    EXPECT_EQ(rich.textRTF().toStdString(), box.textRTF().toStdString());
    EXPECT_EQ(rich.text().toStdString(), text());
    EXPECT_EQ(rich.selStart(), box.selStart());

    FakeJob fromRich;
    FakeJob fromBox;
    rich.print(fromRich);
    box.print(fromBox);
    ASSERT_EQ(fromRich.lines.size(), fromBox.lines.size());
    for (size_t i = 0; i < fromBox.lines.size(); ++i) {
        EXPECT_EQ(fromRich.lines[i].text, fromBox.lines[i].text);
        EXPECT_DOUBLE_EQ(fromRich.lines[i].y, fromBox.lines[i].y);
        EXPECT_EQ(fromRich.lines[i].font.bold, fromBox.lines[i].font.bold);
    }

    // Only the selection is printed; clear empties the document and drops the selection.
    rich.setSelStart(rich.find("Erste"));
    rich.setSelLength(5);
    EXPECT_TRUE(rich.hasSelection());
    FakeJob selection;
    rich.print(selection, true);
    ASSERT_EQ(selection.lines.size(), 1u);
    EXPECT_EQ(selection.lines[0].text, "Erste");
    rich.clear();
    EXPECT_TRUE(rich.text().isEmpty());
    EXPECT_FALSE(rich.hasSelection());
}

TEST_F(RichTextBoxTest, TheBoxAndItsRichTextShareCaretAndSelection) {
    box.setPlainText("Hallo Welt");
    box.richText().setSelStart(6);
    // Changes are made on one side and read on the other, in both directions, so a caret kept
    // twice would show up here.
    box.richText().setSelLength(4);
    EXPECT_EQ(box.textCursor().selectedText(), "Welt");
    box.setSelStart(2);
    EXPECT_EQ(box.richText().selStart(), 2);
    EXPECT_FALSE(box.richText().hasSelection());
    box.richText().insertAtCaret("-");
    EXPECT_EQ(box.toPlainText(), "Ha-llo Welt");
    // One character inserted at position 2 moves the caret to 3, in the widget's cursor as well.
    EXPECT_EQ(box.textCursor().position(), 3);
}
