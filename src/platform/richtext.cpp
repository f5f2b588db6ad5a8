/*
 * Keeps formatted text in a QTextDocument, converts it from and to RTF, edits it through a caret
 * and prints it. The document is either owned or supplied by the caller, and both work through
 * doc_. Editing methods take a copy of the caret, change it and store it again with setCaret.
 * Printing works on a separate document and takes one of two routes: painting the laid-out pages
 * when the job offers a painter and a device, otherwise sending single lines of text with
 * millimetre positions.
 */
#include "platform/richtext.h"

#include "platform/printjob.h"
#include "platform/rtfreader.h"
#include "platform/rtfseiten.h"
#include "platform/rtfwriter.h"
#include "platform/textfile.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

namespace platform {

namespace {

// The pair must be replaced first, otherwise "a\r\nb" would end up with two breaks instead of one.
QString normalizeBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Inserts plain text; every line break starts a new paragraph in the same format.
void insertPlain(QTextCursor& c, const QString& text, const QTextCharFormat& format) {
    // Empty pieces are kept: "a\n\nb" gives three lines, the middle one an empty paragraph. Empty
    // text gives one empty line and inserts nothing. The cursor ends behind the inserted text,
    // which replaceIn uses to continue its search.
    const QStringList lines = normalizeBreaks(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            c.insertBlock(c.blockFormat(), format);
        if (!lines[i].isEmpty())
            c.insertText(lines[i], format);
    }
}

// A format for text taken from a character that may be a picture: without the picture's own
// properties, else the text would become part of the picture (and vanish when written as RTF).
QTextCharFormat textFormat(QTextCharFormat f) {
    for (const int p :
         {QTextFormat::ObjectType, QTextFormat::ImageName, QTextFormat::ImageTitle, QTextFormat::ImageAltText,
          QTextFormat::ImageWidth, QTextFormat::ImageHeight, QTextFormat::ImageQuality})
        f.clearProperty(p);
    return f;
}

// Format of the character at pos (QTextCursor reports the one before its position), for text.
QTextCharFormat formatAt(QTextDocument* doc, int pos) {
    QTextCursor c(doc);
    c.setPosition(pos);
    // Stepping over the character makes the cursor report that character's format. At the end of a
    // paragraph the step would lead into the next one, so the format before the position is used
    // there.
    if (!c.atBlockEnd())
        c.movePosition(QTextCursor::NextCharacter);
    return textFormat(c.charFormat());
}

constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kMarginMm = 20;
constexpr double kSeitenAbstandMm = 4; // between header or footer and the body

// Properties the format does not set come from the fallback font; an unset point size reads as 0.
// Every weight above Normal counts as bold, Medium included.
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

// An empty paragraph has no fragments; its block format still gives the blank line a font and so a
// height.
QTextCharFormat firstFormat(const QTextBlock& b) {
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            return it.fragment().charFormat();
    return b.charFormat();
}

// Walks the frame in document order and calls itself for nested frames, while a table is flattened
// row by row. Lines are appended to out, so the recursion keeps the reading order.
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
                    // cellAt returns the same merged cell for each position it covers. With a cell
                    // spanning columns 0 and 1, the query for column 1 reports column 0 and is
                    // skipped, so the text appears once.
                    if (cell.row() != r || cell.column() != c)
                        continue; // covered by a merged cell
                    QStringList parts;
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                        const QTextBlock b = ci.currentBlock();
                        if (!b.isValid())
                            continue;
                        // The first paragraph with text sets the font of the whole row; a row
                        // without text falls back to the base font.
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
    // Widths are measured in the job's current font, so setFont must come before this call. An
    // empty line is returned as one empty piece, which keeps its height on the page.
    if (line.isEmpty() || job.textWidthMm(line) <= widthMm)
        return {line};
    QStringList out;
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        // The test for an empty current stops an overlong first word from producing an empty piece
        // before it.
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

// Places the collected lines from top to bottom and starts a new page when the next one would pass
// the lower limit. Header and footer heights are taken off the body first, and both are drawn on
// each page as it begins. Page numbers passed to drucke start at 0.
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
        double h = job.textHeightMm();
        // A job that reports no height gets an estimate: the points converted to millimetres plus
        // 20 percent for spacing. 10 points give 10 * 25.4 / 72 * 1.2, about 4.2 mm.
        if (h <= 0)
            h = l.font.size * 25.4 / 72 * 1.2;
        for (const QString& piece : wrap(l.text, job, width)) {
            // Without the second condition, a line taller than the body would cause a page break
            // even at the top of a fresh page and leave that page empty.
            if (y + h > bottom && y > top) {
                job.newPage();
                seiten.drucke(job, ++page, kMarginMm, kMarginMm, kPageHeightMm - kMarginMm);
                y = top;
            }
            // An empty piece prints nothing but still moves y down.
            if (!piece.isEmpty())
                job.text(kMarginMm, y, piece);
            y += h;
        }
    }
}

// Requires a job with both painter and device. It changes the margin and page size of doc, so the
// caller must pass a document that may be altered.
void paintDocument(QTextDocument& doc, PrintJob& job, double layoutDpiX, double layoutDpiY) {
    QPainter* painter = job.painter();
    QPagedPaintDevice* device = job.device();
    // A device that reports no resolution or size is treated as A4 at 300 dpi.
    const double devDpiX = device->logicalDpiX() > 0 ? device->logicalDpiX() : 300;
    const double devDpiY = device->logicalDpiY() > 0 ? device->logicalDpiY() : 300;
    const double pageW = device->width() > 0 ? device->width() : kPageWidthMm / 25.4 * devDpiX;
    const double pageH = device->height() > 0 ? device->height() : kPageHeightMm / 25.4 * devDpiY;

    // Lay out at screen resolution and scale onto the device, as the box shows it.
    const double sx = devDpiX / layoutDpiX;
    // From here on lengths are in layout units and the painter scales them. With a 96 dpi layout
    // on a 600 dpi device the factor is 6.25, and the 20 mm margin is about 75.6 units.
    const double sy = devDpiY / layoutDpiY;
    const double marginX = kMarginMm / 25.4 * layoutDpiX;
    const double marginY = kMarginMm / 25.4 * layoutDpiY;
    // The lower bound of 10 keeps the page size positive on very small paper, as does the one for
    // the body height below.
    const QRectF area(marginX, marginY, std::max(10.0, pageW / sx - 2 * marginX),
                      std::max(10.0, pageH / sy - 2 * marginY));
    const SeitenMaler seiten(doc, area.width(), area.height(), kSeitenAbstandMm / 25.4 * layoutDpiY);
    const QSizeF body(area.width(), std::max(10.0, area.height() - seiten.oben() - seiten.unten()));
    // The margins come from moving the painter, so the document's own margin would be added on
    // top. Margin and page size must both be set before pageCount, which depends on the resulting
    // layout.
    doc.setDocumentMargin(0);
    doc.setPageSize(body);
    const int pages = std::max(1, doc.pageCount());
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            job.newPage();
        painter->save();
        painter->scale(sx, sy);
        // Header and footer are drawn before the painter is moved and clipped, because area is
        // measured from the corner of the page and they lie outside the body.
        seiten.male(*painter, page, area);
        // The layout stacks its pages in one tall strip. With a body height of 900, page 2 is
        // moved up by 1800 and clipped to 1800 to 2700, so only its own part shows.
        painter->translate(marginX, marginY + seiten.oben() - page * body.height());
        const QRectF clip(0, page * body.height(), body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        // Text without a colour of its own takes the palette's text colour, which may be light
        // under a dark desktop theme.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        painter->setClipRect(clip);
        doc.documentLayout()->draw(painter, ctx);
        // Undoes scale, shift and clip, so the next page starts from the plain device coordinates.
        painter->restore();
    }
}

} // namespace

// Each initialiser uses the one before it, so own_, doc_ and caret_ must be declared in this
// order.
RichText::RichText() : own_(std::make_unique<QTextDocument>()), doc_(own_.get()), caret_(doc_) {}

// The document stays the caller's and must remain alive while this object uses it. caret_ is not
// attached to it here.
RichText::RichText(QTextDocument& document) : doc_(&document) {}

RichText::~RichText() = default;

// Returns a copy; moving it has no effect on the stored caret until it is passed to setCaret.
QTextCursor RichText::caret() const {
    return caret_;
}

void RichText::setCaret(const QTextCursor& caret) {
    caret_ = caret;
}

QPointF RichText::layoutDpi() const {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    // Used when no screen exists, for instance without a running GUI application.
    return {96, 96};
}

void RichText::setTextRTF(const QString& rtf) {
    // Switching undo off also discards the existing history, so loading cannot be undone. It is on
    // afterwards, whatever it was before.
    doc_->setUndoRedoEnabled(false);
    readRtf(rtf, *doc_);
    doc_->setUndoRedoEnabled(true);
    setCaret(QTextCursor(doc_));
}

QString RichText::textRTF() const {
    return writeRtf(*doc_);
}

void RichText::setPlainText(const QString& text) {
    // As a QTextEdit does it: the whole text in the format found at the caret, not undoable.
    const QTextCharFormat format = textFormat(caret().charFormat());
    // The caret's format is read above, before clear() removes the text it comes from. Unlike
    // setTextRTF, this method restores the previous undo setting.
    const bool undo = doc_->isUndoRedoEnabled();
    doc_->clear(); // drops header, footer and pictures of an earlier RTF text
    doc_->setUndoRedoEnabled(false);
    doc_->setPlainText(normalizeBreaks(text));
    QTextCursor all(doc_);
    all.select(QTextCursor::Document);
    all.setCharFormat(format);
    doc_->setUndoRedoEnabled(undo);
    doc_->setModified(false);
    QTextCursor start(doc_);
    // With no selection this sets the format for text typed next, so even an empty text keeps the
    // former font.
    start.setCharFormat(format);
    setCaret(start);
}

QString RichText::text() const {
    // Each paragraph break becomes two characters here but counts as one in the document, so
    // positions from find or selStart do not index this string once a break comes before them.
    return doc_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void RichText::clear() {
    doc_->clear();
    setCaret(QTextCursor(doc_));
}

// When reading fails, the present text and caret stay as they are.
bool RichText::loadFile(const QString& path) {
    const TextRead r = readTextFile(path);
    if (!r.ok())
        return false;
    setTextRTF(r.text);
    return true;
}

bool RichText::saveFile(const QString& path) const {
    return writeTextFile(path, textRTF());
}

// Returns the document position of the first match at or after from, or -1 for no match or an
// empty search text. A negative from starts at the beginning. The caret is not moved.
int RichText::find(const QString& text, int from, bool caseSensitive) const {
    if (text.isEmpty())
        return -1;
    const QTextCursor c =
        doc_->find(text, std::max(0, from),
                   caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    return c.isNull() ? -1 : c.selectionStart();
}

namespace {
int replaceIn(QTextDocument* doc, const QString& placeholder, const QString& value) {
    QTextCursor edit(doc);
    // The edit block joins all replacements in this document into one undo step.
    edit.beginEditBlock();
    int count = 0;
    int from = 0;
    for (;;) {
        QTextCursor m = doc->find(placeholder, from, QTextDocument::FindCaseSensitively);
        if (m.isNull())
            break;
        // The format must be read before the placeholder is removed, since it is that of its first
        // character.
        const QTextCharFormat format = formatAt(doc, m.selectionStart());
        m.removeSelectedText();
        insertPlain(m, value, format);
        // Continuing behind the inserted value keeps it from being searched again. Replacing "[A]"
        // by "x[A]" would otherwise never end.
        from = m.position();
        ++count;
    }
    edit.endEditBlock();
    return count;
}
} // namespace

// Replaces in the body and then in each document that seitenDokumente returns, and gives the sum
// of the replacements.
int RichText::replaceAll(const QString& placeholder, const QString& value) {
    if (placeholder.isEmpty())
        return 0;
    int count = replaceIn(doc_, placeholder, value);
    for (QTextDocument* part : seitenDokumente(*doc_))
        count += replaceIn(part, placeholder, value);
    return count;
}

void RichText::insertAtCaret(const QString& text) {
    QTextCursor c = caret();
    // A selection is replaced in the format of its first character, read before the removal.
    // Without one, the text continues in the format at the caret.
    const QTextCharFormat format =
        c.hasSelection() ? formatAt(doc_, c.selectionStart()) : textFormat(c.charFormat());
    c.beginEditBlock();
    c.removeSelectedText();
    insertPlain(c, text, format);
    c.endEditBlock();
    // The caret ends behind the inserted text with nothing selected.
    setCaret(c);
}

int RichText::selStart() const {
    return caret().selectionStart();
}

void RichText::setSelStart(int pos) {
    QTextCursor c = caret();
    // characterCount includes the final paragraph mark, so the last valid position is one less:
    // "abc" counts 4 and allows 0 to 3, an empty document only 0.
    c.setPosition(std::clamp(pos, 0, doc_->characterCount() - 1));
    setCaret(c);
}

int RichText::selLength() const {
    const QTextCursor c = caret();
    return c.selectionEnd() - c.selectionStart();
}

void RichText::setSelLength(int length) {
    QTextCursor c = caret();
    const int start = c.selectionStart();
    // This drops the old selection and puts the anchor at its start; the next call moves only the
    // position. In "abc" with start 1 and length 10, the end is limited to 3 and "bc" is selected.
    // A negative length selects nothing.
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(0, length), 0, doc_->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    setCaret(c);
}

bool RichText::hasSelection() const {
    return caret().hasSelection();
}

// Expects a job already begun; begin and end are left to the caller. When selectionOnly is set but
// nothing is selected, the whole text is printed.
void RichText::print(PrintJob& job, bool selectionOnly) const {
    std::unique_ptr<QTextDocument> doc;
    const QTextCursor c = caret();
    if (selectionOnly && c.hasSelection()) {
        doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(doc_->defaultFont());
        QTextCursor(doc.get()).insertFragment(c.selection());
        // The fragment holds only the selected body text, so what belongs to the pages and the
        // pictures is taken over separately.
        uebernehmeSeitenUndBilder(*doc_, *doc);
    } else {
        // A clone is printed because painting changes page size and margin, which must not reach
        // the document being edited.
        doc.reset(doc_->clone());
    }
    if (job.painter() && job.device()) {
        const QPointF dpi = layoutDpi();
        paintDocument(*doc, job, dpi.x(), dpi.y());
    } else {
        printAsText(*doc, job);
    }
}

} // namespace platform
