/*
 * Builds RTF text from a QTextDocument and escapes plain strings for use inside RTF. A Writer
 * walks the frame tree from the root, sending paragraphs and tables to their own methods, and
 * document text ends up in appendChar, which rtfEscape uses too. Fonts and colours get their
 * numbers the moment a text run first uses them. The body is therefore written into a string of
 * its own before the font and colour tables, which must precede it in the output.
 */
#include "platform/rtfwriter.h"

#include "platform/textfile.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Appends one character in RTF notation.
void appendChar(QString& out, QChar c) {
    const char16_t u = c.unicode();
    switch (u) {
    case '\\':
    case '{':
    case '}':
        out += QLatin1Char('\\');
        out += c;
        return;
    case '\t':
        // The space ends the control word; without it a following letter would be read as part of
        // the word. \~ and \_ are control symbols and need none.
        out += QLatin1String("\\tab ");
        return;
    case 0x00A0:
        out += QLatin1String("\\~");
        return;
    case 0x2011:
        out += QLatin1String("\\_");
        return;
    case QChar::LineSeparator:
        out += QLatin1String("\\line ");
        return;
    default:
        break;
    }
    if (u >= 0x20 && u < 0x80) {
        out += c;
        return;
    }
    if (u < 0x20)
        return; // other control characters have no place in the text
    const QByteArray b = encode1252(QString(c));
    if (b.size() == 1 && b.at(0) != '?') {
        out += QStringLiteral("\\'%1").arg(uchar(b.at(0)), 2, 16, QLatin1Char('0'));
        return;
    }
    // \uN takes a signed 16-bit number; "?" is what readers without Unicode show.
    out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
}

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc) {
        defaultFamily_ = doc.defaultFont().family();
        // A font sized in pixels reports a point size of -1; 12 points stand in for it.
        defaultSize_ = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 12;
        // The default family must stay at index 0, because the header names it with \deff0.
        fonts_.push_back(defaultFamily_);
        colors_.push_back(QColor()); // index 0: automatic
    }

    QString run() {
        QString body;
        writeFrame(body, doc_.rootFrame());
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        for (int i = 0; i < int(fonts_.size()); ++i) {
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
            // Family names are escaped like text, since a brace or backslash in one would upset
            // the group structure of the font table.
            for (QChar c : fonts_[i])
                appendChar(out, c);
            out += QLatin1String(";}");
        }
        out += QLatin1String("}\r\n{\\colortbl ;");
        // Entry 0 is already written as the lone ";" after \colortbl, so the loop starts at 1 and
        // the positions match the \cf and \highlight numbers.
        for (size_t i = 1; i < colors_.size(); ++i)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg(colors_[i].red())
                       .arg(colors_[i].green())
                       .arg(colors_[i].blue());
        out += QLatin1String("}\r\n\\viewkind4\\uc1\r\n");
        out += body;
        out += QLatin1String("}\r\n");
        return out;
    }

private:
    const QTextDocument& doc_;
    QString defaultFamily_;
    double defaultSize_ = 12;
    std::vector<QString> fonts_;
    std::vector<QColor> colors_;

    // Returns the family's position in the font table, appending it when new. Numbers already
    // written into the body refer to these positions, so entries may only be added at the end.
    int fontIndex(const QString& family) {
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == family)
                return int(i);
        fonts_.push_back(family);
        return int(fonts_.size() - 1);
    }

    // Compares without alpha, so colours differing only in transparency share an entry. The search
    // skips index 0: its invalid QColor also has the RGB value of black, and black text would
    // otherwise become "automatic".
    int colorIndex(const QColor& c) {
        const QRgb rgb = c.rgb();
        for (size_t i = 1; i < colors_.size(); ++i)
            if (colors_[i].rgb() == rgb)
                return int(i);
        colors_.push_back(c);
        return int(colors_.size() - 1);
    }

    // Visits blocks and child frames in document order. Frames other than tables are flattened:
    // their paragraphs are written, but not the frame's own format.
    void writeFrame(QString& out, QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    writeTable(out, table);
                else
                    writeFrame(out, child);
            } else if (it.currentBlock().isValid()) {
                writeParagraphFormat(out, it.currentBlock(), false);
                writeBlockText(out, it.currentBlock());
                out += QLatin1String("\\par\r\n");
            }
        }
    }

    void writeTable(QString& out, QTextTable* table) {
        const int cols = table->columns();
        // cell borders in twips, spread over 9000 twips (about 16 cm) unless widths are given
        const QList<QTextLength> constraints = table->format().columnWidthConstraints();
        // \cellx takes the right edge of a cell, not its width, so the widths are summed up. Three
        // columns without given widths end at 3000, 6000 and 9000.
        std::vector<int> rights;
        int x = 0;
        for (int c = 0; c < cols; ++c) {
            // The equal share stays for columns of variable length. Fixed widths count 15 twips
            // per pixel, percentages 90 twips per percent of the 9000: 25 % gives 2250.
            int w = 9000 / std::max(1, cols);
            if (c < constraints.size()) {
                const QTextLength& l = constraints[c];
                if (l.type() == QTextLength::FixedLength)
                    w = int(std::lround(l.rawValue() * 15));
                else if (l.type() == QTextLength::PercentageLength)
                    w = int(std::lround(l.rawValue() * 90));
            }
            // At least one twip per column keeps the right edges rising even for a width of zero.
            x += std::max(1, w);
            rights.push_back(x);
        }
        for (int r = 0; r < table->rows(); ++r) {
            out += QLatin1String("\\trowd\\trgaph70");
            for (int c = 0; c < cols; ++c)
                out += QStringLiteral(
                           "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1")
                           .arg(rights[c]);
            out += QLatin1String("\r\n");
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // For a merged cell, cellAt returns the same cell at every grid position it
                // covers. Its text is written only at its top left position; the others get a bare
                // \cell, so that each row has as many cells as \cellx entries.
                if (cell.row() == r && cell.column() == c) {
                    bool first = true;
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (!it.currentBlock().isValid())
                            continue; // nested frames are not written
                        // \par only separates paragraphs here, as \cell ends the last one.
                        if (!first)
                            out += QLatin1String("\\par ");
                        first = false;
                        writeParagraphFormat(out, it.currentBlock(), true);
                        writeBlockText(out, it.currentBlock());
                    }
                    if (first)
                        out += QLatin1String("\\pard\\intbl ");
                }
                out += QLatin1String("\\cell ");
            }
            out += QLatin1String("\\row\r\n");
        }
        // Resets the paragraph format, so that what follows does not inherit \intbl and count as
        // part of the table.
        out += QLatin1String("\\pard\r\n");
    }

    // Pixels are taken at 96 per inch: 1440 / 96 = 15 twips each, so 40 px become 600.
    static int twips(double px) { return int(std::lround(px * 15)); }

    // A picture of the document goes back as PNG at the size it is shown.
    void writePicture(QString& out, const QTextImageFormat& f) {
        const QVariant res = doc_.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage image;
        if (res.canConvert<QImage>())
            image = res.value<QImage>();
        else if (res.canConvert<QPixmap>())
            image = res.value<QPixmap>().toImage();
        // A picture that cannot be found or converted is left out without a substitute; the text
        // around it is still written.
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return;
        // The size in the format wins over the image's own pixels. A 200 pixel wide image shown at
        // 100 gets \picw200 and \picwgoal1500.
        const double w = f.width() > 0 ? f.width() : image.width();
        const double h = f.height() > 0 ? f.height() : image.height();
        out += QStringLiteral("{\\pict\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\\pngblip\r\n")
                   .arg(image.width())
                   .arg(image.height())
                   .arg(twips(w))
                   .arg(twips(h));
        const QByteArray hex = png.toHex();
        // Breaks the hex digits into lines of 128, which is 64 bytes each, so no byte is split
        // across two lines.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += QString::fromLatin1(hex.mid(i, 128)) + QLatin1String("\r\n");
        out += QLatin1Char('}');
    }

    // \pard first drops the settings of the previous paragraph, so only values that differ from
    // RTF's defaults need writing: left alignment and zero distances produce no output. Negative
    // values are kept, so a hanging indent of -20 px becomes \fi-300.
    void writeParagraphFormat(QString& out, const QTextBlock& block, bool inTable) {
        const QTextBlockFormat f = block.blockFormat();
        out += QLatin1String("\\pard");
        if (inTable)
            out += QLatin1String("\\intbl");
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += QLatin1String("\\qc");
        else if (a & Qt::AlignJustify)
            out += QLatin1String("\\qj");
        else if (a & Qt::AlignRight)
            out += QLatin1String("\\qr");
        if (const int v = twips(f.leftMargin()))
            out += QStringLiteral("\\li%1").arg(v);
        if (const int v = twips(f.rightMargin()))
            out += QStringLiteral("\\ri%1").arg(v);
        if (const int v = twips(f.textIndent()))
            out += QStringLiteral("\\fi%1").arg(v);
        if (const int v = twips(f.topMargin()))
            out += QStringLiteral("\\sb%1").arg(v);
        if (const int v = twips(f.bottomMargin()))
            out += QStringLiteral("\\sa%1").arg(v);
        out += QLatin1Char(' ');
    }

    // Puts each text fragment in a group of its own. Its formatting ends with the closing brace,
    // so nothing has to be switched off before the next fragment.
    void writeBlockText(QString& out, const QTextBlock& block) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                writePicture(out, f.toImageFormat());
                continue;
            }
            out += QLatin1Char('{');
            const QStringList families = f.fontFamilies().toStringList();
            const QString family =
                !families.isEmpty() && !families.first().isEmpty() ? families.first() : defaultFamily_;
            out += QStringLiteral("\\f%1").arg(fontIndex(family));
            const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize_;
            // \fs counts half points: 10.5 pt becomes \fs21.
            out += QStringLiteral("\\fs%1").arg(std::lround(pt * 2));
            // RTF's \b has no degrees, so every weight above normal, medium included, comes out as
            // bold.
            if (f.fontWeight() > QFont::Normal)
                out += QLatin1String("\\b");
            if (f.fontItalic())
                out += QLatin1String("\\i");
            if (f.fontUnderline())
                out += QLatin1String("\\ul");
            if (f.fontStrikeOut())
                out += QLatin1String("\\strike");
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                out += QLatin1String("\\super");
            else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                out += QLatin1String("\\sub");
            // Without a colour of its own the text gets no \cf and keeps the automatic colour.
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                out += QStringLiteral("\\cf%1").arg(colorIndex(f.foreground().color()));
            if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
                out += QStringLiteral("\\highlight%1").arg(colorIndex(f.background().color()));
            out += QLatin1Char(' ');
            // The object replacement character only marks the place of an embedded object and is
            // not text.
            for (QChar c : frag.text())
                if (c != QChar::ObjectReplacementCharacter)
                    appendChar(out, c);
            out += QLatin1Char('}');
        }
    }
};

} // namespace

QString writeRtf(const QTextDocument& doc) {
    return Writer(doc).run();
}

QString rtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Line breaks must be caught before appendChar, which drops control characters. CR LF
        // counts as one break: "a", CR, LF, "b" gives "a\par b".
        if (c == '\r' || c == '\n' || c == QChar::ParagraphSeparator) {
            if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
            out += QLatin1String("\\par ");
            continue;
        }
        appendChar(out, c);
    }
    return out;
}

} // namespace platform
