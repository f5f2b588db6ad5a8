/*
 * Checks the conversion between RTF and QTextDocument in both directions, from a Word document
 * down to broken input. Reader tests compare the paragraphs as text and look up formats at the
 * first match of a search word, so that word must occur first where it is meant. The writer is
 * checked partly on its RTF and partly by reading that back, so a change in the reader can fail
 * writer tests too. Headers and footers are looked up by page, apart from the body, and pictures
 * go through reading, writing and reading again.
 */
#include "platform/rtfreader.h"
#include "platform/rtfseiten.h"
#include "platform/rtfwriter.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using platform::readRtf;
using platform::writeRtf;

namespace {

// Paragraph texts joined by "\n", with tabs, line separators and special spaces kept as they are.
QString blocksText(const QTextDocument& doc) {
    // toPlainText would turn U+2028 into a newline and the no-break space into a plain one, which
    // would hide whether the reader produced them. Table cells are blocks too: a table at the
    // start of a document gives an empty block and then one block for each cell.
    QStringList parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        parts << b.text();
    return parts.join(QLatin1Char('\n'));
}

QString read(const QString& rtf) {
    QTextDocument doc;
    readRtf(rtf, doc);
    return blocksText(doc);
}

// Format of the first character of the first occurrence of text.
QTextCharFormat formatOf(QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text, 0, QTextDocument::FindCaseSensitively);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor c(&doc);
    // charFormat reports the character in front of the cursor, so the cursor goes one behind the
    // first character of the match.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

Qt::Alignment alignmentOf(QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text, 0, QTextDocument::FindCaseSensitively);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    // The alignment belongs to the paragraph, so any word in it will do; vertical flags are masked
    // out.
    return found.block().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

bool isBold(const QTextCharFormat& f) {
    return f.fontWeight() > QFont::Normal;
}

} // namespace

TEST(RtfReader, WordDocumentWithTablesAndSkippedGroups) {
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031"
        "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman"
        "{\\*\\falt Times};}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
        "{\\stylesheet{\\s0\\snext0 Normal;}{\\s1 heading 1;}}\r\n"
        "{\\info{\\title Geheim}{\\author Jemand}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Gr\\'fc\\'dfe: \\'e4\\'f6\\'fc\\'df "
        "\\u8364?\\par\r\n"
        "{\\f1\\fs28\\cf1 Rot und gro\\'df}\\cf2  blau\\cf0  normal\\par\r\n"
        "}");
    QTextDocument doc;
    readRtf(rtf, doc);
    // Font, colour and style tables, the info group and the generator leave no text. The line ends
    // of the source are dropped as well, so the two \par alone decide the paragraphs.
    EXPECT_EQ(blocksText(doc), QStringLiteral("Grüße: äöüß €\nRot und groß blau normal"));

    const QTextCharFormat red = formatOf(doc, "Rot");
    // The group with the alternative name is nested inside the font entry; its text must not
    // become part of the family name.
    EXPECT_EQ(red.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    // \fs28 is in half points: 28 / 2 = 14.
    EXPECT_DOUBLE_EQ(red.fontPointSize(), 14);
    // The lone semicolon at the start of the colour table is entry 0, the automatic colour, so
    // \cf1 means the red entry behind it.
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));

    const QTextCharFormat grus = formatOf(doc, "Grüße");
    EXPECT_EQ(grus.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_DOUBLE_EQ(grus.fontPointSize(), 11);
    // \cf2 stands behind the closing brace and so applies outside the group that was red.
    EXPECT_EQ(formatOf(doc, "blau").foreground().color(), QColor(0, 0, 128));
    // \cf0 is the automatic colour: no colour of its own
    EXPECT_FALSE(formatOf(doc, "normal").hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfReader, NestedGroupsRestoreCharacterFormat) {
    QTextDocument doc;
    readRtf("{\\rtf1 a{\\b b{\\i c}d{\\plain e}f}g\\b h\\b0 i{\\ul j\\ulnone k}}", doc);
    EXPECT_EQ(blocksText(doc), "abcdefghijk");
    struct Expect {
        const char* ch;
        bool bold, italic, underline;
    };
    for (const Expect& e :
         {Expect{"a", false, false, false}, Expect{"b", true, false, false}, Expect{"c", true, true, false},
          Expect{"d", true, false, false}, Expect{"e", false, false, false}, Expect{"f", true, false, false},
          Expect{"g", false, false, false}, Expect{"h", true, false, false}, Expect{"i", false, false, false},
          Expect{"j", false, false, true}, Expect{"k", false, false, false}}) {
        const QTextCharFormat f = formatOf(doc, e.ch);
        EXPECT_EQ(isBold(f), e.bold) << e.ch;
        EXPECT_EQ(f.fontItalic(), e.italic) << e.ch;
        EXPECT_EQ(f.fontUnderline(), e.underline) << e.ch;
    }
}

TEST(RtfReader, ParagraphAlignmentFollowsPard) {
    QTextDocument doc;
    // Alignment lasts over \par until \pard or another alignment word, so "Auch" is still centred.
    // The group centres the paragraph that ends within it, and after its brace the justified
    // setting from before holds again.
    readRtf("{\\rtf1 \\qc Mitte\\par Auch\\par\\pard Links\\par\\qr Rechts\\par\\pard\\qj Block\\par "
            "{\\qc Gruppe\\par}Danach}",
            doc);
    EXPECT_EQ(blocksText(doc), "Mitte\nAuch\nLinks\nRechts\nBlock\nGruppe\nDanach");
    EXPECT_EQ(alignmentOf(doc, "Mitte"), Qt::AlignHCenter);
    EXPECT_EQ(alignmentOf(doc, "Auch"), Qt::AlignHCenter);
    EXPECT_EQ(alignmentOf(doc, "Links"), Qt::AlignLeft);
    EXPECT_EQ(alignmentOf(doc, "Rechts"), Qt::AlignRight);
    EXPECT_EQ(alignmentOf(doc, "Block"), Qt::AlignJustify);
    EXPECT_EQ(alignmentOf(doc, "Gruppe"), Qt::AlignHCenter);
    EXPECT_EQ(alignmentOf(doc, "Danach"), Qt::AlignJustify);
}

// One RTF input and the text expected from it; the name becomes part of the test's name.
struct TextCase {
    const char* name;
    QString rtf;
    QString expected;
};

// GoogleTest calls this to show the parameter; without it a failure would list the raw bytes of
// the struct. It is found by argument type, so it has to stay in the namespace of TextCase.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.rtf.toStdString();
}

class RtfReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, ReadsText) {
    EXPECT_EQ(read(GetParam().rtf).toStdString(), GetParam().expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderText,
    ::testing::Values(
        TextCase{"Paragraphs", "{\\rtf1 a\\par b\\par\\par c\\par}", "a\nb\n\nc"},
        TextCase{"LastParOpensNoParagraph", "{\\rtf1 a\\par }", "a"},
        TextCase{"SourceLineEndsIgnored", "{\\rtf1 a\r\nb\nc}", "abc"},
        TextCase{"EscapedNewlineIsPar", "{\\rtf1 a\\\nb}", "a\nb"},
        TextCase{"TabAndLine", "{\\rtf1 a\\tab b\\line c}", QStringLiteral("a\tb\u2028c")},
        TextCase{"Escapes", "{\\rtf1 \\{x\\}\\\\y}", "{x}\\y"},
        TextCase{"SpecialSymbols", "{\\rtf1 a\\~b\\-c\\_d}", QStringLiteral("a\u00a0bc\u2011d")},
        TextCase{"Punctuation", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
                 QStringLiteral("—–•‘’“”")},
        TextCase{"DelimiterSpaceEaten", "{\\rtf1 \\b  x}", " x"},
        TextCase{"HexWindows1252",
                 "{\\rtf1\\ansi\\ansicpg1252 \\'e4\\'f6\\'fc\\'c4\\'d6\\'dc\\'df\\'80\\'84}",
                 QStringLiteral("äöüÄÖÜß€„")},
        TextCase{"OtherAnsiCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", QStringLiteral("Аб")},
        TextCase{"FontCharset",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\'e4\\f1 \\'b9}",
                 QStringLiteral("äą")},
        TextCase{"UnicodeWithFallback", "{\\rtf1 \\u8364?x}", QStringLiteral("€x")},
        TextCase{"UnicodeTwoFallbackChars", "{\\rtf1 \\uc2\\u8364\\'80\\'80x}", QStringLiteral("€x")},
        TextCase{"UnicodeNoFallback", "{\\rtf1 \\uc0\\u8364 x}", QStringLiteral("€x")},
        TextCase{"UnicodeNegative", "{\\rtf1 \\u-4064?}", QString(QChar(0xF020))},
        TextCase{"UnicodeSurrogates", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("😀")},
        TextCase{"FallbackEndsWithGroup", "{\\rtf1 {\\u8364}x}", QStringLiteral("€x")},
        TextCase{"UnknownWordsIgnored", "{\\rtf1 \\foo123 x\\barbaz y\\lang1031 z}", "xyz"},
        TextCase{"StarGroupSkipped", "{\\rtf1 {\\*\\unknown verborgen {inner}}sichtbar}", "sichtbar"},
        TextCase{"HiddenText", "{\\rtf1 {\\v verborgen}sichtbar}", "sichtbar"},
        TextCase{"FieldResultOnly",
                 "{\\rtf1 {\\field{\\*\\fldinst {HYPERLINK \"http://x\"}}{\\fldrslt {\\ul Link}}} "
                 "{\\field{\\fldinst PAGE}{\\fldrslt 1}}}",
                 "Link 1"},
        TextCase{"ObjectAndPicture",
                 "{\\rtf1 a{\\object\\objemb{\\*\\objclass Excel.Sheet}{\\*\\objdata 0102}"
                 "{\\result {\\pict\\wmetafile8 abcdef}}}b{\\pict\\pngblip 89504e47}c"
                 "{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 11}}d}",
                 "abcd"},
        TextCase{"BinaryDataWithBraces", "{\\rtf1 a{\\pict\\bin3 }{}}b}", "ab"},
        TextCase{"HeaderFooterNotInBody", "{\\rtf1 {\\header Kopf}{\\footer Fuss}{\\footerl x}Text}", "Text"},
        // Text frames are read at their anchor, in paragraphs of their own; shape properties,
        // the drawing fallback and field instructions stay out.
        TextCase{"FrameInShapeField",
                 "{\\rtf1 Vor{\\field{\\*\\fldinst SHAPE \\\\* MERGEFORMAT}{\\fldrslt "
                 "{\\shp{\\*\\shpinst\\shpleft0"
                 "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard Kunde seit <<Erfass{\\b datum}>>\\par}}"
                 "{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbx{\\dptxbxtext Kunde seit}}}}}}}nach\\par}",
                 "Vor\nKunde seit <<Erfassdatum>>\nnach"},
        TextCase{"FrameInInstructionReadOnce",
                 "{\\rtf1 {\\field{\\*\\fldinst {\\shp{\\*\\shpinst{\\shptxt Rahmen\\par}}} SHAPE}"
                 "{\\fldrslt {\\shp{\\*\\shpinst{\\shptxt Rahmen\\par}}}}}Text}",
                 "Rahmen\nText"},
        TextCase{"FrameAloneInItsParagraph",
                 "{\\rtf1 a\\par {\\shp{\\*\\shpinst{\\shptxt R\\par}}}\\par b\\par}", "a\nR\nb"},
        TextCase{"FrameWithoutField", "{\\rtf1 {\\shp{\\*\\shpinst{\\shptxt A\\par B}}}}", "A\nB"},
        TextCase{"ShapeWithoutText",
                 "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}"
                 "{\\shprslt x}}b}",
                 "ab"},
        TextCase{"FrameInTableCell",
                 "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl A{\\shp{\\*\\shpinst{\\shptxt "
                 "\\pard R\\par}}}\\cell B\\cell\\row\\pard Ende}",
                 "\nA\nR\nB\nEnde"}, // one table, the frame in the first cell
        TextCase{"UnknownPictureKeepsText", "{\\rtf1 vor {\\pict\\emfblip\\picwgoal100 0102}nach}",
                 "vor nach"},
        TextCase{"PlainTextLines", "Zeile 1\r\nZeile 2\rZeile 3\n{\\b x}",
                 "Zeile 1\nZeile 2\nZeile 3\n{\\b x}"},
        TextCase{"LeadingWhitespaceStillRtf", "  \r\n{\\rtf1 {\\b x}}", "x"},
        TextCase{"TextAfterDocumentEnd", "{\\rtf1 a}b", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, TableBecomesTextTable) {
    QTextDocument doc;
    // Both rows define the same cell edges and follow each other directly, so they must end up in
    // one table. The \par inside the last cell starts a second paragraph there, not a new row.
    readRtf("{\\rtf1 Vorher\\par"
            "\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl Name\\cell Wert\\cell\\row"
            "\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl KDName\\cell {\\b M\\'fcller}\\par "
            "GmbH\\cell\\row"
            "\\pard Danach\\par}",
            doc);
    QTextCursor c = doc.find("Name");
    // A search without a match gives a null cursor, and a cursor outside a table has no current
    // table, so both are checked before the table is used.
    ASSERT_FALSE(c.isNull());
    QTextTable* table = c.currentTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 2);
    // Selects from the first to the last position of a cell. Paragraph breaks in a selection are
    // U+2029 and are shown as "|", so a cell with two paragraphs reads "Müller|GmbH".
    auto cellText = [&](int r, int col) {
        QTextCursor cc = table->cellAt(r, col).firstCursorPosition();
        cc.setPosition(table->cellAt(r, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cc.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('|'));
    };
    EXPECT_EQ(cellText(0, 0), "Name");
    EXPECT_EQ(cellText(0, 1), "Wert");
    EXPECT_EQ(cellText(1, 0), "KDName");
    EXPECT_EQ(cellText(1, 1), QStringLiteral("Müller|GmbH"));
    EXPECT_TRUE(isBold(formatOf(doc, QStringLiteral("Müller"))));

    // the table follows "Vorher" directly, "Danach" comes after it and outside it
    EXPECT_EQ(doc.begin().text(), "Vorher");
    // An empty paragraph between the text and the table would show up here.
    EXPECT_EQ(doc.begin().next().text(), "Name");
    EXPECT_EQ(doc.lastBlock().text(), "Danach");
    EXPECT_EQ(QTextCursor(doc.lastBlock()).currentTable(), nullptr);
}

TEST(RtfReader, MalformedInputDoesNotCrash) {
    // A reader that called itself for each opening brace could run out of stack with 100000 of
    // them; the text behind them must still arrive.
    const QString deep = "{\\rtf1 " + QString(100000, QLatin1Char('{')) + "tief";
    const std::vector<std::pair<QString, QString>> cases = {
        {"{\\rtf1 offen", "offen"},
        {"{\\rtf1 a}}}}b", "a"},
        {"{\\rtf1 x\\'", "x"},
        {"{\\rtf1 x\\'4", "x"},
        {"{\\rtf1 x\\'4g}", "xg"},
        {"{\\rtf1 x\\u", "x"},
        {"{\\rtf1 x\\u-", "x"},
        {"{\\rtf1 x\\", "x"},
        {"{\\rtf1 x\\bin999999999999999 yz}", "x"},
        {"{\\rtf1 x\\u99999999999999999999 yz}", "xz"},
        {"{\\rtf1 \\fs-99999999999 x\\fs0 y\\fs99999999999 z}", "xyz"},
        {"{\\rtf1 {\\fonttbl{\\f0 Arial", ""},
        {"{\\rtf1 {\\colortbl;\\red300\\green-5\\blue99999999999;}\\cf1 x\\cf99 y\\cf-3 w\\f77 z}", "xywz"},
        {"{\\rtf1 \\uc99999 \\u8364 abc}", QStringLiteral("€")},
        {"{\\rtf1 \\pard\\intbl a\\cell b\\row c}", "c"},
        {"{\\rtf1 \\trowd\\cellx100 \\intbl a\\cell b\\cell c\\cell\\row}", "c"},
        {"{\\rtf1 \\row\\row\\cell\\cell\\intbl\\row x}", "x"},
        {deep, "tief"},
        {"{\\rtf1 a{\\header Kopf{\\pict\\pngblip 8950", "a"},
        {"{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt R", "R"},
        {"{\\rtf1 a{\\field{\\*\\fldinst {\\shp{\\*\\shpinst{\\shptxt R}}}}}b", "R\nb"},
        {"{\\rtf1 {\\header {\\header x}}{\\sv {\\pict\\pngblip 00}}{\\sn pib}b", "b"},
        {QString("{\\rtf1 ") + QChar(0) + "a" + QChar(0xFFFF) + "}", "a"},
    };
    for (const auto& [rtf, contained] : cases) {
        const QString text = read(rtf);
        // Contained, not equal: how much of a broken document survives is left open, as long as
        // the readable part does.
        EXPECT_TRUE(text.contains(contained)) << rtf.left(60).toStdString() << " -> " << text.toStdString();
    }
}

TEST(RtfReader, CellsBeyondTheRowDefinitionAddColumns) {
    QTextDocument doc;
    readRtf("{\\rtf1 \\trowd\\cellx1000 \\pard\\intbl a\\cell b\\cell c\\cell\\row}", doc);
    QTextTable* table = doc.find("a").currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 1);
    // The row defines one cell edge but has three cells, so the table grows to three columns and
    // no text is lost.
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(doc.find("c").currentTable(), table);
}

// ---- writer

namespace {

// Builds a document with something of each kind the writer handles: characters that need escaping,
// inside and outside Windows-1252 and beyond 16 bits, two alignments besides the default, fonts, a
// colour, an empty paragraph and a table.
QTextDocument* buildSample(QTextDocument& doc) {
    QTextCursor c(&doc);
    QTextBlockFormat center;
    center.setAlignment(Qt::AlignHCenter);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    bold.setFontFamilies(QStringList{"Arial"});
    // A new document already has one empty block, so the first paragraph formats that one; a block
    // inserted here would leave an empty paragraph in front.
    c.setBlockFormat(center);
    c.insertText(QStringLiteral("Grüße {x} \\ € Ω 😀"), bold);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setFontUnderline(true);
    italic.setFontPointSize(9);
    italic.setFontFamilies(QStringList{"Courier New"});
    italic.setForeground(QColor(200, 10, 20));
    // The character format is given to the block as well as to the text, so the paragraph has it
    // even where it holds no characters.
    c.insertBlock(right, italic);
    c.insertText(QStringLiteral("rechts\tmit Tab\u2028neue Zeile\u00a0ß"), italic);

    QTextCharFormat plain;
    plain.setFontPointSize(10);
    // Two blocks in a row: the first stays empty and must come through writing and reading as a
    // blank line.
    c.insertBlock(QTextBlockFormat(), plain);
    c.insertBlock(QTextBlockFormat(), plain);
    c.insertText("nach Leerzeile", plain);
    QTextTable* t = c.insertTable(2, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText("A1", plain);
    t->cellAt(0, 1).firstCursorPosition().insertText("B1", plain);
    t->cellAt(1, 0).firstCursorPosition().insertText("A2", plain);
    t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("B2 {ä}"), bold);
    // The last position is still inside the final cell; the step to the next block leaves the
    // table, so "Ende" becomes a paragraph behind it.
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertText("Ende", plain);
    return &doc;
}

} // namespace

TEST(RtfWriter, RoundTripKeepsTextAndFormat) {
    QTextDocument original;
    buildSample(original);
    const QString rtf = writeRtf(original);

    // Pure ASCII gives the same bytes in the usual encodings, so the RTF does not depend on how it
    // is saved.
    for (QChar ch : rtf)
        ASSERT_LT(ch.unicode(), 128) << "RTF must be plain ASCII";
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // The byte form is used where Windows-1252 has the character.
    EXPECT_TRUE(rtf.contains("\\'fc")) << "ü as a Windows-1252 escape";
    EXPECT_TRUE(rtf.contains("\\'80")) << "€ is in Windows-1252";
    EXPECT_TRUE(rtf.contains("\\u937?")) << "Ω is not";

    QTextDocument copy;
    readRtf(rtf, copy);
    EXPECT_EQ(blocksText(copy), blocksText(original));
    // Cells count as blocks: four paragraphs, four cells and the closing line make nine. A
    // paragraph added or lost around the table would change the number.
    EXPECT_EQ(copy.blockCount(), original.blockCount());

    const QTextCharFormat title = formatOf(copy, QStringLiteral("Grüße"));
    EXPECT_TRUE(isBold(title));
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 14);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(alignmentOf(copy, QStringLiteral("Grüße")), Qt::AlignHCenter);

    const QTextCharFormat second = formatOf(copy, "rechts");
    // The bold of the first paragraph must not run on into the second.
    EXPECT_FALSE(isBold(second));
    EXPECT_TRUE(second.fontItalic());
    EXPECT_TRUE(second.fontUnderline());
    EXPECT_DOUBLE_EQ(second.fontPointSize(), 9);
    EXPECT_EQ(second.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(second.foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(alignmentOf(copy, "rechts"), Qt::AlignRight);
    // The paragraph before was right-aligned, so the writer has to reset the alignment and not
    // just leave it out.
    EXPECT_EQ(alignmentOf(copy, "nach Leerzeile"), Qt::AlignLeft);

    QTextTable* table = copy.find("A1").currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(copy.find(QStringLiteral("B2 {ä}")).currentTable(), table);
    EXPECT_TRUE(isBold(formatOf(copy, "B2")));
    // The text behind the table must not be drawn into its last cell.
    EXPECT_EQ(QTextCursor(copy.lastBlock()).currentTable(), nullptr);
    EXPECT_EQ(copy.lastBlock().text(), "Ende");

    // a second round changes nothing
    EXPECT_EQ(writeRtf(copy), rtf);
}

TEST(RtfWriter, EmptyDocumentStaysEmpty) {
    QTextDocument empty;
    QTextDocument copy;
    // The target starts with old text, so the test also shows that reading replaces the content
    // and does not append to it.
    copy.setPlainText("alt");
    readRtf(writeRtf(empty), copy);
    EXPECT_TRUE(copy.isEmpty());
    // A QTextDocument has at least one block, so 1 is the count of an empty one.
    EXPECT_EQ(copy.blockCount(), 1);
}

TEST(RtfEscape, EscapesAndReadsBack) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"plain", "plain"},
        {"a\\b", "a\\\\b"},
        {"{x}", "\\{x\\}"},
        {QStringLiteral("äß€"), "\\'e4\\'df\\'80"},
        {QStringLiteral("Ω"), "\\u937?"},
        {QStringLiteral("😀"), "\\u-10179?\\u-8704?"},
        {"a\tb", "a\\tab b"},
        {"a\r\nb\nc\rd", "a\\par b\\par c\\par d"},
    };
    for (const auto& [value, escaped] : cases)
        EXPECT_EQ(platform::rtfEscape(value), escaped) << value.toStdString();

    // spliced into a document, the value reads back unchanged
    for (const QString& value :
         {QStringLiteral("M\\ü{ll}er } { \\par \\b"), QStringLiteral("1 € – Ω 😀 \\'e4")}) {
        // The "!" directly behind the value shows that its last escape does not swallow the next
        // character, and the closing brace that the value has not ended the group early.
        const QString rtf = "{\\rtf1\\ansi\\ansicpg1252 Wert: " + platform::rtfEscape(value) + "!}";
        EXPECT_EQ(read(rtf), "Wert: " + value + "!");
    }
}

// ---- headers, footers and pictures

namespace {

// A page without a header gives a null pointer, shown as "-", so it can be told from a header that
// is there but empty.
QString plain(const QTextDocument* d) {
    return d ? d->toPlainText() : QStringLiteral("-");
}

// The groups go in front of a fixed body; the four texts are what page one and the later pages
// must show at top and bottom.
struct PageCase {
    const char* name;
    QString groups;                     // header and footer groups and section words in front of the body
    QString kopf1, kopfN, fuss1, fussN; // "-" where the page has none
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.groups.toStdString();
}

class RtfReaderPages : public ::testing::TestWithParam<PageCase> {};

} // namespace

TEST_P(RtfReaderPages, KeepsHeaderAndFooterApartFromTheBody) {
    const PageCase& c = GetParam();
    QTextDocument doc;
    readRtf("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}" + c.groups + "\\pard Text\\par}", doc);
    // The body must stay the same in each case, so no header or footer text may leak into it.
    EXPECT_EQ(doc.toPlainText(), "Text");
    const platform::Seitenteile t = platform::seitenteile(doc);
    // Pages count from 0: index 0 is the first page, and 1 and 5 stand for later ones.
    EXPECT_EQ(plain(t.kopfVon(0)), c.kopf1);
    EXPECT_EQ(plain(t.kopfVon(1)), c.kopfN);
    EXPECT_EQ(plain(t.fussVon(0)), c.fuss1);
    EXPECT_EQ(plain(t.fussVon(5)), c.fussN);
}

// The cases fix an order of choice. With \titlepg the first page takes its own variant or none at
// all; the other pages take the plain one. Where there is no plain one the right variant is used
// before the left: R wins over L in the header, while the footer has just a left one and shows FL.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderPages,
    ::testing::Values(
        PageCase{"None", "", "-", "-", "-", "-"},
        PageCase{"HeaderAndFooter", "{\\header \\pard K\\'f6pfe\\par}{\\footer \\pard Fu\\u223?\\par}",
                 "Köpfe", "Köpfe", "Fuß", "Fuß"},
        PageCase{"FirstPageWithTitlepg", "\\titlepg{\\headerf \\pard Erste\\par}{\\header \\pard Alle\\par}",
                 "Erste", "Alle", "-", "-"},
        // Without \titlepg the first-page header is not used; with it and no first-page
        // footer, page 1 has none.
        PageCase{"FirstPageWithoutTitlepg", "{\\headerf \\pard Erste\\par}{\\header \\pard Alle\\par}",
                 "Alle", "Alle", "-", "-"},
        PageCase{"TitlepgWithoutFirstFooter", "\\titlepg{\\footer \\pard Fuss\\par}", "-", "-", "-", "Fuss"},
        PageCase{"LeftAndRightArePlainVariants",
                 "{\\headerl \\pard L\\par}{\\headerr \\pard R\\par}"
                 "{\\footerl \\pard FL\\par}",
                 "R", "R", "FL", "FL"},
        PageCase{"PlainBeatsLeftRight", "{\\headerr \\pard R\\par}{\\header \\pard H\\par}", "H", "H", "-",
                 "-"},
        PageCase{"TableAndFrameInHeader",
                 "{\\header \\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\pard "
                 "{\\shp{\\*\\shpinst{\\shptxt Rahmen\\par}}}\\par}",
                 "\nA\nB\nRahmen", "\nA\nB\nRahmen", "-", "-"},
        PageCase{"FieldInFooter", "{\\footer \\pard Seite {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}",
                 "-", "-", "Seite 1", "Seite 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, PngAndJpegPicturesAtTheirSizeOthersSkipped) {
    // Encodes a real 40 by 20 image and returns its bytes in hex, the form in which RTF carries
    // picture data.
    auto hexOf = [](const char* format) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return QString::fromLatin1(bytes.toHex());
    };
    struct Case {
        QString pict;
        double width, height; // document pixels; 0: no picture
    };
    // \picwgoal and \pichgoal are in twips, 1440 to the inch, which is 15 for each pixel at 96
    // dpi: 1500 / 15 = 100 and 600 / 15 = 40. The scale words are percentages on top: 600 / 15 =
    // 40 at 50 % gives 20, and 300 / 15 = 20 at 200 % gives 40. Without these words the image's
    // own 40 by 20 pixels apply.
    const std::vector<Case> cases = {
        {"{\\pict\\pngblip " + hexOf("PNG") + "}", 40, 20},
        {"{\\*\\shppict{\\pict\\picwgoal1500\\pichgoal600\\pngblip " + hexOf("PNG") +
             "}}{\\nonshppict{\\pict\\wmetafile8 0102}}",
         100, 40},
        {"{\\pict\\jpegblip\\picwgoal600\\pichgoal300\\picscalex50\\picscaley200\n" + hexOf("JPEG") + "}", 20,
         40},
        // a floating picture is the shape's "pib" property; a fill picture is not shown
        {"{\\shp{\\*\\shpinst{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip " + hexOf("PNG") +
             "}}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + hexOf("PNG") + "}}}}}",
         40, 20},
        {"{\\pict\\wmetafile8\\picwgoal600 0102}", 0, 0},
        {"{\\pict\\pngblip 89504e470d0a1a0a00}", 0, 0}, // broken data
        {"{\\pict\\pngblip\\bin4 \x89PNG}", 0, 0},
        {"{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict\\pngblip " + hexOf("PNG") + "}}}", 0, 0},
    };
    for (const Case& c : cases) {
        // The hex data is long, so the trace shows the first 60 characters, which hold the control
        // words that tell the cases apart.
        SCOPED_TRACE(c.pict.left(60).toStdString());
        QTextDocument doc;
        readRtf("{\\rtf1\\ansi vor " + c.pict + " nach\\par}", doc);
        // The writer keeps the picture, at its size, and the text around it.
        QTextDocument back;
        readRtf(writeRtf(doc), back);
        // The same checks run on the document as read and on the one that went through the writer,
        // so a failure in the second round alone points to the writing.
        for (QTextDocument* d : {&doc, &back}) {
            EXPECT_EQ(d->toPlainText().remove(QChar::ObjectReplacementCharacter), "vor  nach");
            // A picture is a text fragment with an image format, so the fragments of each block
            // are searched for it.
            std::vector<QTextImageFormat> images;
            for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        images.push_back(it.fragment().charFormat().toImageFormat());
            // Width 0 marks a picture that must be skipped; the text around it has been checked by
            // then.
            if (c.width == 0) {
                EXPECT_TRUE(images.empty());
                continue;
            }
            ASSERT_EQ(images.size(), 1u);
            EXPECT_NEAR(images[0].width(), c.width, 0.1);
            EXPECT_NEAR(images[0].height(), c.height, 0.1);
            // The image format holds a name and a display size; the pixels are a resource of the
            // document under that name. Without the resource the place would be there but nothing
            // could be drawn.
            const QVariant res = d->resource(QTextDocument::ImageResource, QUrl(images[0].name()));
            ASSERT_TRUE(res.canConvert<QImage>());
            // Scaling changes the display size alone: the stored image keeps its 40 by 20 pixels,
            // even where it is shown at 100 by 40.
            EXPECT_EQ(res.value<QImage>().size(), QSize(40, 20));
        }
    }
}
