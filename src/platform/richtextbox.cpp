/*
 * Shows RTF in a QTextEdit and lets callers search, fill and print it. Loading builds the edit's
 * own document through readRtf, and saving turns it back with writeRtf. Edits go through
 * insertPlain, which gives inserted text one explicit format and makes a paragraph of each line
 * break. Printing works on a copy: paintDocument draws it when the job has both a painter and a
 * device, otherwise printAsText hands it over line by line. Header and footer are documents of
 * their own beside the main one, so replaceAll runs over them separately.
 */
#include "platform/richtextbox.h"

#include "platform/printjob.h"
#include "platform/rtfreader.h"
#include "platform/rtfseiten.h"
#include "platform/rtfwriter.h"
#include "platform/textfile.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <memory>

namespace platform {

namespace {

// CR LF has to be folded first: replacing CR alone beforehand would turn "a\r\nb" into "a\n\nb",
// an extra empty paragraph.
QString normalizeBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Inserts plain text; every line break starts a new paragraph in the same format.
void insertPlain(QTextCursor& c, const QString& text, const QTextCharFormat& format) {
    // The split keeps empty parts, so "a\n\nb" gives three entries and an empty paragraph in the
    // middle; an empty text gives one empty entry and inserts nothing.
    const QStringList lines = normalizeBreaks(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            c.insertBlock(c.blockFormat(), format);
        if (!lines[i].isEmpty())
            c.insertText(lines[i], format);
    }
}

// Format of the character at pos (QTextCursor reports the one before its position).
QTextCharFormat formatAt(QTextDocument* doc, int pos) {
    QTextCursor c(doc);
    c.setPosition(pos);
    // At the end of a paragraph there is no character to step over; moving on would land in the
    // next paragraph, so the format before the position is taken.
    if (c.atBlockEnd())
        return c.charFormat();
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kMarginMm = 20;
constexpr double kSeitenAbstandMm = 4; // between header or footer and the body

// An unset family or size in the format reads as empty or 0 and is then taken from the fallback
// font.
PrintFont printFontOf(const QTextCharFormat& f, const QFont& fallback) {
    PrintFont pf;
    const QStringList families = f.fontFamilies().toStringList();
    pf.family = !families.isEmpty() && !families.first().isEmpty() ? families.first() : fallback.family();
    pf.size = f.fontPointSize() > 0 ? f.fontPointSize() : fallback.pointSizeF();
    pf.bold = f.fontWeight() > QFont::Normal;
    pf.italic = f.fontItalic();
    pf.underline = f.fontUnderline();
    return pf;
}

// Lines of a document for a job that only takes text: one per line of a paragraph, one per table
// row (cells separated by tabs), each in the format of its paragraph's first character.
struct TextLine {
    QString text;
    PrintFont font;
};

// An empty paragraph has no fragment; its block format still carries the font that decides the
// height of the empty line.
QTextCharFormat firstFormat(const QTextBlock& b) {
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            return it.fragment().charFormat();
    return b.charFormat();
}

// Walks the frame in document order. Frames that are no tables are entered recursively, so their
// lines land where the frame stands.
void collectLines(QTextFrame* frame, const QFont& base, std::vector<TextLine>& out) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) {
                collectLines(child, base, out);
                continue;
            }
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                QTextCharFormat fmt;
                bool haveFmt = false;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt returns the same cell for each position it spans: a cell over columns
                    // 0 and 1 is taken at column 0 and passed over at column 1.
                    if (cell.row() != r || cell.column() != c)
                        continue; // covered by a merged cell
                    QStringList parts;
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                        const QTextBlock b = ci.currentBlock();
                        // The iterator also stops at frames nested in the cell, which have no
                        // block.
                        if (!b.isValid())
                            continue;
                        // The row is printed in one font, that of its first paragraph with text;
                        // if all cells are empty, fmt stays unset and the base font applies.
                        if (!haveFmt && !b.text().isEmpty()) {
                            fmt = firstFormat(b);
                            haveFmt = true;
                        }
                        parts << b.text().replace(QChar::LineSeparator, QLatin1Char(' '));
                    }
                    cells << parts.join(QLatin1Char(' '));
                }
                out.push_back({cells.join(QLatin1Char('\t')), printFontOf(fmt, base)});
            }
        } else if (it.currentBlock().isValid()) {
            const QTextBlock b = it.currentBlock();
            const PrintFont font = printFontOf(firstFormat(b), base);
            // a picture has no text to print
            for (const QString& line :
                 b.text().remove(QChar::ObjectReplacementCharacter).split(QChar::LineSeparator))
                out.push_back({line, font});
        }
    }
}

// Breaks a line at spaces so that each piece fits the width (a single long word stays whole).
QStringList wrap(const QString& line, PrintJob& job, double widthMm) {
    // An empty line comes back as one empty piece, so that printAsText still moves down by a line
    // for it.
    if (line.isEmpty() || job.textWidthMm(line) <= widthMm)
        return {line};
    QStringList out;
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        // The check for an empty current keeps an overlong word from pushing an empty piece out
        // before itself.
        if (!current.isEmpty() && job.textWidthMm(candidate) > widthMm) {
            out << current;
            current = word;
        } else {
            current = candidate;
        }
    }
    out << current;
    return out;
}

// Measures in millimetres from the top left of the page; the text is 210 - 2 * 20 = 170 mm wide.
// The space for header and footer is taken off the body, not off the margins.
void printAsText(QTextDocument& doc, PrintJob& job) {
    std::vector<TextLine> lines;
    collectLines(doc.rootFrame(), doc.defaultFont(), lines);
    const double width = kPageWidthMm - 2 * kMarginMm;
    const SeitenText seiten(doc, job, width, kPageHeightMm - 2 * kMarginMm, kSeitenAbstandMm);
    const double top = kMarginMm + seiten.oben();
    const double bottom = kPageHeightMm - kMarginMm - seiten.unten();
    int page = 0;
    seiten.drucke(job, page, kMarginMm, kMarginMm, kPageHeightMm - kMarginMm);
    double y = top;
    for (const TextLine& l : lines) {
        job.setFont(l.font);
        // The height depends on the font just set. If the job cannot tell it, the size with 20 %
        // leading is used: 10 points give 10 * 25.4 / 72 * 1.2 = 4.23 mm.
        double h = job.textHeightMm();
        if (h <= 0)
            h = l.font.size * 25.4 / 72 * 1.2;
        for (const QString& piece : wrap(l.text, job, width)) {
            // Without y > top, a line taller than the body would leave a blank page before it; it
            // is printed at the top instead.
            if (y + h > bottom && y > top) {
                job.newPage();
                // page counts from 0, so it is raised before the new page's header and footer are
                // drawn.
                seiten.drucke(job, ++page, kMarginMm, kMarginMm, kPageHeightMm - kMarginMm);
                y = top;
            }
            if (!piece.isEmpty())
                job.text(kMarginMm, y, piece);
            y += h;
        }
    }
}

// Changes margin and page size of doc, so it must be given a copy and not the shown document.
void paintDocument(QTextDocument& doc, PrintJob& job, double layoutDpiX, double layoutDpiY) {
    QPainter* painter = job.painter();
    QPagedPaintDevice* device = job.device();
    // A device that reports no resolution or size is treated as A4 at 300 dpi, 210 / 25.4 * 300 =
    // 2480 pixels wide.
    const double devDpiX = device->logicalDpiX() > 0 ? device->logicalDpiX() : 300;
    const double devDpiY = device->logicalDpiY() > 0 ? device->logicalDpiY() : 300;
    const double pageW = device->width() > 0 ? device->width() : kPageWidthMm / 25.4 * devDpiX;
    const double pageH = device->height() > 0 ? device->height() : kPageHeightMm / 25.4 * devDpiY;

    // Lay out at screen resolution and scale onto the device, as the box shows it.
    const double sx = devDpiX / layoutDpiX;
    // With a layout at 96 dpi and a device of 1200 dpi the scale is 12.5, and the 20 mm margin is
    // 75.6 layout pixels.
    const double sy = devDpiY / layoutDpiY;
    const double marginX = kMarginMm / 25.4 * layoutDpiX;
    const double marginY = kMarginMm / 25.4 * layoutDpiY;
    // Dividing by the scale brings device pixels back to layout pixels. The lower bound of 10
    // keeps the page size positive on a tiny device, as the layout needs a real height to break
    // pages.
    const QRectF area(marginX, marginY, std::max(10.0, pageW / sx - 2 * marginX),
                      std::max(10.0, pageH / sy - 2 * marginY));
    const SeitenMaler seiten(doc, area.width(), area.height(), kSeitenAbstandMm / 25.4 * layoutDpiY);
    const QSizeF body(area.width(), std::max(10.0, area.height() - seiten.oben() - seiten.unten()));
    // The document's own margin would come on top of the page margins. Both settings must precede
    // pageCount, which depends on them.
    doc.setDocumentMargin(0);
    doc.setPageSize(body);
    const int pages = std::max(1, doc.pageCount());
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            job.newPage();
        // Scale, shift and clip add up on the painter, so each page starts from the saved state.
        painter->save();
        painter->scale(sx, sy);
        // Drawn before the shift and the clip below, which hold for the body alone.
        seiten.male(*painter, page, area);
        // The layout is one tall strip with page n starting at n * body height; for a body 900
        // high, page 2 is moved up by 1800.
        painter->translate(marginX, marginY + seiten.oben() - page * body.height());
        const QRectF clip(0, page * body.height(), body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        // Text without a colour of its own takes the palette's, which can be light under a dark
        // theme.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        // Keeps content of the neighbouring pages out of this page's margins.
        painter->setClipRect(clip);
        doc.documentLayout()->draw(painter, ctx);
        painter->restore();
    }
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {}

void RichTextBox::setTextRTF(const QString& rtf) {
    QTextDocument* doc = document();
    // Switching undo off empties its stack, so that undo cannot step back into the previous text
    // or a half-read one.
    doc->setUndoRedoEnabled(false);
    readRtf(rtf, *doc);
    doc->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

QString RichTextBox::textRTF() const {
    return writeRtf(*document());
}

void RichTextBox::setPlainText(const QString& text) {
    document()->clear(); // drops header, footer and pictures of an earlier RTF text
    QTextEdit::setPlainText(normalizeBreaks(text));
}

QString RichTextBox::text() const {
    return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

bool RichTextBox::loadFile(const QString& path) {
    const TextRead r = readTextFile(path);
    if (!r.ok())
        return false;
    // Reached after the whole file has been read, which is why a failed read leaves the content
    // alone.
    setTextRTF(r.text);
    return true;
}

bool RichTextBox::saveFile(const QString& path) const {
    return writeTextFile(path, textRTF());
}

int RichTextBox::find(const QString& text, int from, bool caseSensitive) const {
    if (text.isEmpty())
        return -1;
    const QTextCursor c =
        document()->find(text, std::max(0, from),
                         caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    // The found cursor has the match selected and stands at its end, so the start is asked for
    // explicitly.
    return c.isNull() ? -1 : c.selectionStart();
}

namespace {
int replaceIn(QTextDocument* doc, const QString& placeholder, const QString& value) {
    // An edit block counts for the whole document, so this cursor joins the edits made by the
    // others into one undo step.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int count = 0;
    int from = 0;
    for (;;) {
        QTextCursor m = doc->find(placeholder, from, QTextDocument::FindCaseSensitively);
        if (m.isNull())
            break;
        // Must be read before the removal, when the character is still there.
        const QTextCharFormat format = formatAt(doc, m.selectionStart());
        m.removeSelectedText();
        insertPlain(m, value, format);
        // Filling AB with xABx in "AB AB" gives "xABx AB"; the search goes on at 4 and finds the
        // next one at 5.
        from = m.position();
        ++count;
    }
    edit.endEditBlock();
    return count;
}
} // namespace

int RichTextBox::replaceAll(const QString& placeholder, const QString& value) {
    if (placeholder.isEmpty())
        return 0;
    int count = replaceIn(document(), placeholder, value);
    for (QTextDocument* part : seitenDokumente(*document()))
        count += replaceIn(part, placeholder, value);
    return count;
}

void RichTextBox::insertAtCaret(const QString& text) {
    QTextCursor c = textCursor();
    // Typed over a selection, the text looks like the selection's first character; otherwise like
    // the text before the caret.
    const QTextCharFormat format =
        c.hasSelection() ? formatAt(document(), c.selectionStart()) : c.charFormat();
    c.beginEditBlock();
    c.removeSelectedText();
    insertPlain(c, text, format);
    c.endEditBlock();
    // textCursor returned a copy, so the shown caret moves only with this call.
    setTextCursor(c);
}

int RichTextBox::selStart() const {
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int pos) {
    QTextCursor c = textCursor();
    // characterCount includes the final paragraph mark: "abc" counts 4, and its last caret
    // position is 3.
    c.setPosition(std::clamp(pos, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

int RichTextBox::selLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::setSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The anchor stays at start. In "abc" with start 1, a length of 10 is cut to position 3 and
    // selects two characters.
    c.setPosition(std::clamp(start + std::max(0, length), 0, document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichTextBox::print(PrintJob& job, bool selectionOnly) const {
    std::unique_ptr<QTextDocument> doc;
    if (selectionOnly && textCursor().hasSelection()) {
        doc = std::make_unique<QTextDocument>();
        // A new document would start with the application's font, and text without a font of its
        // own would print differently.
        doc->setDefaultFont(document()->defaultFont());
        QTextCursor(doc.get()).insertFragment(textCursor().selection());
        uebernehmeSeitenUndBilder(*document(), *doc);
    } else {
        doc.reset(document()->clone());
    }
    if (job.painter() && job.device())
        paintDocument(*doc, job, logicalDpiX(), logicalDpiY());
    else
        printAsText(*doc, job);
}

} // namespace platform
