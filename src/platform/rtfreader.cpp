/*
 * Turns RTF source into a QTextDocument, or fills it with plain text when the RTF opening is
 * absent. Reader goes through the source once: braces save and restore a GroupState, backslashes
 * lead to control, and other characters go to character, which sorts them by the group's
 * destination. Visible text gathers in text_ and is written by flush in the current format, so a
 * change of format, group or destination has to flush first. Before anything is inserted,
 * ensureParagraph settles what was put off: a table to open or leave, a new row, or the paragraph
 * a \par announced. Headers and footers are read the same way into documents of their own and
 * attached at the end.
 */
#include "platform/rtfreader.h"

#include "platform/rtfseiten.h"
#include "platform/textfile.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Ignore: nothing shows, but a shape's text or picture inside still does (shape containers,
// shape properties, field instructions). ShapeName: the name of a shape property.
enum class Dest { Text, Skip, FontTable, ColorTable, Ignore, ShapeName, Pict };

// Formatting and destination of one RTF group; a nested group starts with a copy.
struct GroupState {
    Dest dest = Dest::Text;
    int uc = 1; // characters that follow \uN as its fallback
    // character
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    int vpos = 0;      // 1 superscript, -1 subscript
    // 24 half points are 12 points.
    int fontSize = 24; // half points
    int font = -1;     // -1: the default font
    int color = 0;     // index into the colour table, 0 = automatic
    int highlight = 0;
    // paragraph
    Qt::Alignment align = Qt::AlignLeft;
    // A twip is a twentieth of a point, so 1440 make an inch.
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    bool intbl = false;
    // inside a text frame: the anchor's table state, which \pard in the frame keeps
    bool inFrame = false, frameIntbl = false;
    int field = -1;           // index of the enclosing field in Reader::fields_
    bool inFldinst = false;   // within that field's instruction
    bool pictAllowed = false; // a shape property that is the shape's picture

    void plain() {
        bold = italic = underline = strike = hidden = false;
        vpos = 0;
        fontSize = 24;
        font = -1;
        color = highlight = 0;
    }
    void pard() {
        align = Qt::AlignLeft;
        li = ri = fi = sb = sa = 0;
        // A frame anchored in a table cell stays table content after \pard; otherwise syncTable
        // would leave the table in the middle of the frame.
        intbl = inFrame && frameIntbl;
    }
};

struct FontEntry {
    QString name;
    int codepage = 0; // from \fcharset; 0 = the document's code page
};

// Maps a \fcharset number to a code page, such as 204 to 1251. An unlisted charset gives 0, and
// currentCodepage then uses the document's.
int codepageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return 42; // Symbol
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

QString decodeBytes(const QByteArray& bytes, int codepage) {
    if (codepage == 42) { // Symbol font: only the bullet matters in practice
        QString s = decode1252(bytes);
        for (QChar& c : s)
            if (c == QChar(0x00B7))
                c = QChar(0x2022);
        return s;
    }
    if (codepage == 0 || codepage == 1252)
        return decode1252(bytes);
    // Gives names such as windows-1251 for 1251, cp932 for 932 and macintosh for 10000.
    const QByteArray name = codepage == 10000                      ? QByteArray("macintosh")
                            : codepage >= 1250 && codepage <= 1258 ? "windows-" + QByteArray::number(codepage)
                                                                   : "cp" + QByteArray::number(codepage);
    QStringDecoder dec(name.constData());
    // Which names can be decoded depends on the Qt build, so Windows-1252 serves as the fallback.
    if (!dec.isValid())
        return decode1252(bytes);
    QString s = dec.decode(bytes);
    // One invalid byte sends the whole run back through Windows-1252 instead of leaving
    // replacement characters in it.
    return dec.hasError() ? decode1252(bytes) : s;
}

// Destinations whose content never shows.
bool isSkippedDestination(const QString& w) {
    // Built on the first call and then kept; the lookup is exact, including case.
    static const QSet<QString> names = [] {
        const QStringList list =
            QStringLiteral("stylesheet info object objdata result "
                           "footnote annotation atnid atnauthor "
                           "xmlnsdecl listtable listoverridetable rsidtbl revtbl filetbl generator themedata "
                           "colorschememapping latentstyles datastore datafield pn shprslt do "
                           "nonshppict template docvar bkmkstart bkmkend userprops xe tc txe rxe fontemb "
                           "fontfile mmathPr pgdsctbl ftnsep ftnsepc ftncn aftnsep aftnsepc aftncn formfield "
                           "protusertbl listpicture wgrffmtfilter passwordhash ud private pgptbl blipuid")
                .split(QLatin1Char(' '));
        return QSet<QString>(list.begin(), list.end());
    }();
    return names.contains(w);
}

// Good for one run over one document, since its state is not reset. It keeps references to the
// source and the document, so both must outlive it.
class Reader {
public:
    Reader(const QString& src, QTextDocument& doc, qsizetype start)
        : src_(src), doc_(doc), cur_(&doc), pos_(start) {}

    void run() {
        const qsizetype n = src_.size();
        while (pos_ < n && !finished_) {
            const QChar c = src_.at(pos_);
            if (c == '{') {
                ++pos_;
                flush();
                skipCount_ = 0;
                star_ = false;
                // Past 1000 open groups nothing more is pushed and overflow_ counts instead;
                // closeGroup counts it down first, so with 1002 open groups the first two closing
                // braces restore nothing and the pairs still match.
                if (stack_.size() < kMaxDepth)
                    stack_.push_back(st_);
                else
                    ++overflow_; // absurd nesting: deeper groups share their parent's state
                started_ = true;
            } else if (c == '}') {
                ++pos_;
                closeGroup();
            } else if (c == '\\') {
                ++pos_;
                control();
            } else {
                ++pos_;
                if (c == '\r' || c == '\n' || c == QChar(0))
                    continue; // line ends in the source carry no meaning
                // Text straight after "\*" means that no known destination word follows, so the
                // group is dropped.
                if (star_)
                    skipStarred();
                character(c);
            }
        }
        // Source that ends without its closing brace still delivers its last text.
        flush();
        while (!saved_.empty()) { // a file cut off inside a header
            setTarget(saved_.back().target);
            saved_.pop_back();
        }
        // Handed over at the end, since headers, footers and \titlepg may turn up anywhere in the
        // source.
        setSeitenteile(doc_, seiten_);
    }

private:
    const QString& src_;
    QTextDocument& doc_;
    QTextCursor cur_;
    qsizetype pos_ = 0;
    bool started_ = false, finished_ = false;

    GroupState st_;
    std::vector<GroupState> stack_;
    static constexpr size_t kMaxDepth = 1000;
    size_t overflow_ = 0;
    int skipCount_ = 0; // fallback characters still to drop after \uN
    bool star_ = false; // "\*" seen: the group is skipped unless a destination we read follows

    int ansiCodepage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    // Number of the font whose name is being collected.
    int fontTableCurrent_ = 0;
    QString fontName_;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    QString text_;     // text waiting to go into the document in the current format
    // One character of a code page such as 932 can take two bytes, so neighbouring bytes must not
    // be decoded singly.
    QByteArray bytes_; // \'hh bytes waiting to be decoded together
    int bytesCodepage_ = 0;
    // A \par was read, but the paragraph after it is not open yet.
    bool pendingPar_ = false;

    // Table being filled.
    QTextTable* table_ = nullptr;
    // The cell the next text belongs to. After a row's last \cell, col_ is one past the last
    // column.
    int row_ = 0, col_ = 0;
    bool rowEnded_ = false;
    // Right cell edges in twips since the last \trowd. They are used when a table starts, so later
    // rows do not change its widths.
    std::vector<int> cellx_;

    // Header and footer: read into documents of their own, the body's target saved meanwhile.
    struct Target {
        QTextCursor cur;
        QTextTable* table = nullptr;
        int row = 0, col = 0;
        bool rowEnded = false, pendingPar = false;
        std::vector<int> cellx;
    };
    struct Saved {
        size_t depth; // restored when the stack falls below this
        Target target;
    };
    std::vector<Saved> saved_;
    Seitenteile seiten_;
    // Rank taken so far for header, first-page header, footer and first-page footer, in this
    // order; 0 means none yet.
    int seitenRang_[4] = {0, 0, 0, 0};
    // A document that loses on rank is held by this list alone, while the cursor still writes into
    // it.
    std::vector<std::shared_ptr<QTextDocument>> seitenDocs_; // alive while being read

    // Fields: whether a shape was read from the instruction, so the result's copy is not read again.
    std::vector<bool> fields_;
    std::vector<size_t> frames_; // depths of the text frames being read
    bool frameEnded_ = false;    // a frame's text ended and nothing has followed yet
    QString shapeName_;

    // Picture being read.
    struct Picture {
        int kind = 0; // 1 PNG, 2 JPEG, -1 a kind we do not show
        QByteArray hex;
        int wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;
        bool tooBig = false;
    };
    // 64 Mi hex digits stand for 32 MiB of picture data.
    static constexpr qsizetype kMaxPictureHex = 64 * 1024 * 1024;
    Picture pict_;
    size_t pictDepth_ = 0; // 0: no picture open
    // Numbers the image resources, so that names stay distinct across body, headers and footers.
    int pictures_ = 0;

    void closeGroup() {
        // The waiting text belongs to the closing group's format and must be written before the
        // outer state returns.
        flush();
        skipCount_ = 0;
        // Catches a last font name without its semicolon; after a semicolon the name is empty and
        // storeFont does nothing.
        if (st_.dest == Dest::FontTable)
            storeFont();
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty()) {
            if (started_)
                finished_ = true; // text after the document's closing brace is not part of it
            return;
        }
        st_ = stack_.back();
        stack_.pop_back();
        star_ = false;
        // Runs after the pop, because it compares the new stack size with the depth noted at the
        // opening: something opened at size 3 ends once the size is 2.
        endNested();
        if (stack_.empty() && started_)
            finished_ = true;
    }

    // Ends a picture, text frame or header whose group has just closed.
    void endNested() {
        // The picture goes first. If \header and \pict stand in the same group, both end here, and
        // the picture must still land in the header before the body's cursor returns.
        if (pictDepth_ > 0 && stack_.size() < pictDepth_) {
            pictDepth_ = 0;
            finishPicture();
        }
        while (!frames_.empty() && stack_.size() < frames_.back()) {
            frames_.pop_back();
            // A block's length includes its paragraph mark, so 1 means an empty paragraph.
            if (cur_.block().length() > 1) {
                // the anchor's text goes on in a paragraph of its own; a paragraph mark right
                // after the frame ends the frame's paragraph, it opens no empty one
                pendingPar_ = true;
                frameEnded_ = true;
            }
        }
        while (!saved_.empty() && stack_.size() < saved_.back().depth) {
            setTarget(saved_.back().target);
            saved_.pop_back();
        }
    }

    Target target() const { return {cur_, table_, row_, col_, rowEnded_, pendingPar_, cellx_}; }
    // text_ and bytes_ are not part of a Target, so callers flush before switching; otherwise text
    // would end up in the wrong document.
    void setTarget(const Target& t) {
        cur_ = t.cur;
        table_ = t.table;
        row_ = t.row;
        col_ = t.col;
        rowEnded_ = t.rowEnded;
        pendingPar_ = t.pendingPar;
        cellx_ = t.cellx;
        frameEnded_ = false;
    }

    // Marks the rest of the group as skipped; the closing brace brings the outer destination back.
    void skipStarred() {
        star_ = false;
        if (st_.dest != Dest::Skip) {
            flush();
            st_.dest = Dest::Skip;
        }
    }

    // Optional destinations ("\*\word") that hold something we show.
    static bool isReadOptional(const QString& w) {
        // These words escape the skipping that "\*" asks for; shapeDestination then decides what
        // they do.
        return w == QLatin1String("shpinst") || w == QLatin1String("shppict") ||
               w == QLatin1String("shpgrp") || w == QLatin1String("shptxt") || w == QLatin1String("fldinst");
    }

    // ---- tokens

    int readNumber(bool& has) {
        // has tells \b from \b0, which both yield 0 as the number.
        has = false;
        const qsizetype n = src_.size();
        bool neg = false;
        // A minus counts only before a digit, so the hyphen in "\b-" stays in the text.
        if (pos_ < n && src_.at(pos_) == '-' && pos_ + 1 < n && src_.at(pos_ + 1).isDigit()) {
            neg = true;
            ++pos_;
        }
        qint64 v = 0;
        while (pos_ < n && src_.at(pos_) >= '0' && src_.at(pos_) <= '9') {
            has = true;
            // No digit is added once v has reached a thousand million, so v cannot overflow; the
            // rest are still consumed. 99999999999 stops at 9999999999 and is then cut to
            // 1000000000, which fits an int.
            if (v < 1000000000)
                v = v * 10 + (src_.at(pos_).unicode() - '0');
            ++pos_;
        }
        if (v > 1000000000)
            v = 1000000000;
        return int(neg ? -v : v);
    }

    void control() {
        const qsizetype n = src_.size();
        if (pos_ >= n)
            return;
        const QChar c = src_.at(pos_);
        // Anything but an ASCII letter after the backslash is a control symbol of just that one
        // character.
        if (!c.isLetter() || c.unicode() > 127) {
            ++pos_;
            symbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < n && src_.at(pos_).unicode() < 128 && src_.at(pos_).isLetter())
            ++pos_;
        const QString word = src_.mid(start, pos_ - start);
        bool has = false;
        const int param = readNumber(has);
        // One space at most is taken, so of two spaces after \b the second is text.
        if (pos_ < n && src_.at(pos_) == ' ')
            ++pos_; // the delimiter belongs to the control word
        if (word == QLatin1String("bin")) {
            // binary data may hold braces; step over it in any destination
            flush();
            // The step is limited to the end of the source, and a negative count moves nothing.
            pos_ = std::min<qsizetype>(n, pos_ + std::max(0, param));
            return;
        }
        if (star_) {
            star_ = false;
            if (!isReadOptional(word)) {
                skipStarred();
                return;
            }
        }
        if (st_.dest == Dest::Skip)
            return;
        if (skipCount_ > 0 && st_.dest == Dest::Text && word != QLatin1String("u")) {
            --skipCount_; // a control word counts as one fallback character
            return;
        }
        controlWord(word, param, has);
    }

    void symbol(QChar c) {
        if (star_ && c != '*')
            skipStarred();
        if (st_.dest == Dest::Skip)
            return;
        switch (c.unicode()) {
        // Reads up to two hex digits, so \'e9 gives 14 * 16 + 9 = 233.
        case '\'': {
            const qsizetype n = src_.size();
            int v = 0, digits = 0;
            while (digits < 2 && pos_ < n) {
                const char16_t d = src_.at(pos_).unicode();
                int h = -1;
                if (d >= '0' && d <= '9')
                    h = d - '0';
                else if (d >= 'a' && d <= 'f')
                    h = d - 'a' + 10;
                else if (d >= 'A' && d <= 'F')
                    h = d - 'A' + 10;
                if (h < 0)
                    break;
                v = v * 16 + h;
                ++digits;
                ++pos_;
            }
            if (digits < 2)
                return; // truncated escape: nothing to decode
            if (skipCount_ > 0) {
                --skipCount_;
                return;
            }
            addByte(char(v));
            return;
        }
        case '*':
            star_ = true; // skipped unless the destination that follows is one we read
            return;
        case '\\':
        case '{':
        case '}':
            // Goes through character, so an escaped brace follows the destination and the fallback
            // count like any other text.
            character(c);
            return;
        case '~':
            character(QChar(0x00A0));
            return;
        case '_':
            character(QChar(0x2011));
            return;
        case '-': // optional hyphen: shows only at a line break, which we leave to the layout
            if (skipCount_ > 0)
                --skipCount_;
            return;
        // A backslash before a line end means the same as \par.
        case '\r':
        case '\n':
            controlWord(QStringLiteral("par"), 0, false);
            return;
        case '\t':
            controlWord(QStringLiteral("tab"), 0, false);
            return;
        default:
            return; // \| \: and the like
        }
    }

    void controlWord(const QString& w, int p, bool has) {
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !has || p != 0;

        // Checked first, so that a word inside a picture group cannot change the destination while
        // its digits are being collected.
        if (st_.dest == Dest::Pict) {
            pictureWord(w, p);
            return;
        }
        if (st_.dest == Dest::ShapeName)
            return;
        if (shapeDestination(w) || pageDestination(w))
            return;

        // Destinations first: they change where the following text goes.
        if (w == QLatin1String("fonttbl")) {
            flush();
            st_.dest = Dest::FontTable;
            fontName_.clear();
            return;
        }
        if (w == QLatin1String("colortbl")) {
            flush();
            st_.dest = Dest::ColorTable;
            colorSet_ = false;
            red_ = green_ = blue_ = 0;
            return;
        }
        // Tested before Ignore and the tables, so that an unwanted group inside any of them is
        // skipped as well.
        if (isSkippedDestination(w)) {
            flush();
            st_.dest = Dest::Skip;
            return;
        }
        // Comes after the destination words: shapes, text frames and pictures inside an ignored
        // group are still noticed, while formatting words there have no effect.
        if (st_.dest == Dest::Ignore)
            return;

        if (st_.dest == Dest::FontTable) {
            if (w == QLatin1String("f")) {
                // Files the previous name under the old number before the number changes.
                storeFont();
                fontTableCurrent_ = p;
                fonts_.insert(p, FontEntry{});
            } else if (w == QLatin1String("fcharset")) {
                fonts_[fontTableCurrent_].codepage = codepageOfCharset(p);
            } else if (w == QLatin1String("cpg")) {
                fonts_[fontTableCurrent_].codepage = p;
            } else if (w == QLatin1String("u") && has) {
                fontName_ += unicodeChar(p);
            }
            return;
        }
        if (st_.dest == Dest::ColorTable) {
            if (w == QLatin1String("red"))
                red_ = std::clamp(p, 0, 255), colorSet_ = true;
            else if (w == QLatin1String("green"))
                green_ = std::clamp(p, 0, 255), colorSet_ = true;
            else if (w == QLatin1String("blue"))
                blue_ = std::clamp(p, 0, 255), colorSet_ = true;
            return;
        }

        // Document settings.
        if (w == QLatin1String("ansicpg")) {
            ansiCodepage_ = p > 0 ? p : 1252;
            return;
        }
        if (w == QLatin1String("mac")) {
            ansiCodepage_ = 10000;
            return;
        }
        if (w == QLatin1String("deff")) {
            defaultFont_ = p;
            return;
        }
        if (w == QLatin1String("uc")) {
            st_.uc = std::clamp(p, 0, 100);
            return;
        }
        if (w == QLatin1String("u")) {
            if (!has)
                return;
            // Bytes still waiting were written before this character and must come before it.
            flushBytes();
            const QString s = unicodeChar(p);
            if (!st_.hidden)
                text_ += s;
            // Set for hidden text too, or the fallback of a hidden character would be counted
            // wrongly.
            skipCount_ = st_.uc;
            return;
        }

        // Special characters.
        static const QHash<QString, QChar> chars = {
            {"tab", QChar('\t')},         {"emdash", QChar(0x2014)},    {"endash", QChar(0x2013)},
            {"bullet", QChar(0x2022)},    {"lquote", QChar(0x2018)},    {"rquote", QChar(0x2019)},
            {"ldblquote", QChar(0x201C)}, {"rdblquote", QChar(0x201D)}, {"emspace", QChar(0x2003)},
            {"enspace", QChar(0x2002)},   {"qmspace", QChar(0x2005)},   {"line", QChar(QChar::LineSeparator)},
            {"nestcell", QChar('\t')}};
        // \nestcell is among these words, so the cells of a table inside a cell become text parted
        // by tabs.
        if (const auto it = chars.constFind(w); it != chars.constEnd()) {
            character(*it);
            return;
        }

        // Structure.
        if (w == QLatin1String("par") || w == QLatin1String("sect") || w == QLatin1String("page")) {
            // Section and page breaks end the paragraph and force no new page.
            paragraph();
            return;
        }
        if (w == QLatin1String("cell")) {
            cell();
            return;
        }
        if (w == QLatin1String("row")) {
            flush();
            frameEnded_ = false;
            if (table_) {
                // The new row is added by syncTable once more table text follows, so the table's
                // last \row leaves no empty row behind.
                rowEnded_ = true;
                col_ = 0;
            }
            return;
        }
        if (w == QLatin1String("trowd")) {
            cellx_.clear();
            return;
        }
        if (w == QLatin1String("cellx")) {
            cellx_.push_back(p);
            return;
        }

        // Formatting: text so far keeps the format it was written in.
        flush();
        if (w == QLatin1String("b"))
            st_.bold = on;
        else if (w == QLatin1String("i"))
            st_.italic = on;
        else if (w == QLatin1String("ulnone"))
            st_.underline = false;
        else if (w.startsWith(QLatin1String("ul")) && w != QLatin1String("ulc"))
            st_.underline = on;
        else if (w == QLatin1String("strike"))
            st_.strike = on;
        else if (w == QLatin1String("v"))
            st_.hidden = on;
        else if (w == QLatin1String("super"))
            st_.vpos = 1;
        else if (w == QLatin1String("sub"))
            st_.vpos = -1;
        else if (w == QLatin1String("nosupersub"))
            st_.vpos = 0;
        else if (w == QLatin1String("plain"))
            st_.plain();
        else if (w == QLatin1String("fs"))
            st_.fontSize = has ? std::clamp(p, 2, 3276) : 24;
        else if (w == QLatin1String("f"))
            st_.font = p;
        else if (w == QLatin1String("cf"))
            st_.color = p;
        else if (w == QLatin1String("highlight") || w == QLatin1String("cb"))
            st_.highlight = p;
        else if (w == QLatin1String("pard"))
            st_.pard();
        else if (w == QLatin1String("ql"))
            st_.align = Qt::AlignLeft;
        else if (w == QLatin1String("qc"))
            st_.align = Qt::AlignHCenter;
        else if (w == QLatin1String("qr"))
            st_.align = Qt::AlignRight;
        else if (w == QLatin1String("qj"))
            st_.align = Qt::AlignJustify;
        else if (w == QLatin1String("li"))
            st_.li = clampTwips(p);
        else if (w == QLatin1String("ri"))
            st_.ri = clampTwips(p);
        else if (w == QLatin1String("fi"))
            st_.fi = clampTwips(p);
        else if (w == QLatin1String("sb"))
            st_.sb = clampTwips(p);
        else if (w == QLatin1String("sa"))
            st_.sa = clampTwips(p);
        else if (w == QLatin1String("intbl"))
            st_.intbl = on;
        else if (w == QLatin1String("titlepg"))
            seiten_.ersteSeiteEigen = true;
        // anything else is ignored
    }

    // ---- shapes, fields and pictures

    // Text frames, shape properties, fields and pictures. True when the word was one of them.
    bool shapeDestination(const QString& w) {
        if (w == QLatin1String("field")) {
            // Nested groups inherit the index through the state copy. The list only grows, so an
            // index stays valid after its field has closed.
            fields_.push_back(false);
            st_.field = int(fields_.size()) - 1;
            st_.inFldinst = false;
            return true;
        }
        if (w == QLatin1String("fldinst")) {
            // the instruction's words never show; a shape written into it does
            flush();
            st_.dest = Dest::Ignore;
            st_.inFldinst = true;
            st_.pictAllowed = false;
            return true;
        }
        // The result is read like the text around the field: its group copied the field's state,
        // not the instruction's Ignore.
        if (w == QLatin1String("fldrslt")) {
            st_.inFldinst = false;
            return true;
        }
        if (w == QLatin1String("shp") || w == QLatin1String("shpgrp")) {
            flush();
            const bool field = st_.field >= 0 && st_.field < int(fields_.size());
            // With one shape in \fldinst and its copy in \fldrslt, the first sets the mark and the
            // second is skipped, so the shape shows once.
            if (field && st_.inFldinst)
                fields_[st_.field] = true;
            else if (field && fields_[st_.field])
                st_.dest = Dest::Skip; // the field's result repeats the shape of its instruction
            if (st_.dest != Dest::Skip)
                st_.dest = Dest::Ignore;
            return true;
        }
        if (w == QLatin1String("shpinst") || w == QLatin1String("sp")) {
            flush();
            if (st_.dest != Dest::Skip)
                st_.dest = Dest::Ignore;
            // The permission for a picture holds for one property and is granted again by \sv or
            // \shppict.
            st_.pictAllowed = false;
            return true;
        }
        if (w == QLatin1String("sn")) {
            if (st_.dest == Dest::Ignore) {
                st_.dest = Dest::ShapeName;
                // Kept in the reader and not in the group state, because the name's group has
                // already closed when \sv asks for it.
                shapeName_.clear();
            }
            return true;
        }
        if (w == QLatin1String("sv")) {
            // only the shape's own picture ("pib") shows, not fills or other values
            if (st_.dest == Dest::Ignore)
                st_.pictAllowed = shapeName_ == QLatin1String("pib");
            return true;
        }
        if (w == QLatin1String("shptxt")) {
            startFrame();
            return true;
        }
        if (w == QLatin1String("shppict")) {
            flush();
            if (st_.dest == Dest::Text || st_.dest == Dest::Ignore) {
                st_.dest = Dest::Ignore;
                st_.pictAllowed = true;
            }
            return true;
        }
        if (w == QLatin1String("pict")) {
            flush();
            // In groups beyond the depth limit the end of a picture could not be recognised by the
            // stack size, so it is skipped there. Pictures inside a picture are left out too.
            if (overflow_ == 0 && pictDepth_ == 0 &&
                (st_.dest == Dest::Text || (st_.dest == Dest::Ignore && st_.pictAllowed))) {
                st_.dest = Dest::Pict;
                pict_ = Picture{};
                pictDepth_ = stack_.size();
            } else {
                st_.dest = Dest::Skip;
            }
            return true;
        }
        return false;
    }

    // A text frame's text is read as paragraphs at its anchor.
    void startFrame() {
        flush();
        // A frame's end is found by stack depth, which does not work beyond the limit either.
        if (overflow_ > 0 || (st_.dest != Dest::Ignore && st_.dest != Dest::Text)) {
            st_.dest = Dest::Skip;
            return;
        }
        // A paragraph that already holds text is ended before the frame; an empty one is used for
        // the frame's first text.
        if (cur_.block().length() > 1)
            pendingPar_ = true;
        st_.dest = Dest::Text;
        // Remembers whether the anchor stands in a table, for \pard inside the frame.
        st_.frameIntbl = st_.intbl;
        st_.inFrame = true;
        frames_.push_back(stack_.size());
    }

    void pictureWord(const QString& w, int p) {
        // Picks up kind, goal size and scale of the open picture. Sizes are held to 31680 twips,
        // 22 inches, and scales to 1 to 1000 percent.
        if (w == QLatin1String("pngblip"))
            pict_.kind = 1;
        else if (w == QLatin1String("jpegblip"))
            pict_.kind = 2;
        else if (w == QLatin1String("emfblip") || w == QLatin1String("wmetafile") ||
                 w == QLatin1String("macpict") || w == QLatin1String("dibitmap") ||
                 w == QLatin1String("wbitmap") || w == QLatin1String("pmmetafile"))
            pict_.kind = -1;
        else if (w == QLatin1String("picwgoal"))
            pict_.wGoal = std::clamp(p, 0, 31680);
        else if (w == QLatin1String("pichgoal"))
            pict_.hGoal = std::clamp(p, 0, 31680);
        else if (w == QLatin1String("picscalex"))
            pict_.scaleX = std::clamp(p, 1, 1000);
        else if (w == QLatin1String("picscaley"))
            pict_.scaleY = std::clamp(p, 1, 1000);
    }

    // A PNG or JPEG picture goes into the document at its size; any other kind is left out.
    void finishPicture() {
        const Picture p = std::move(pict_);
        pict_ = Picture{};
        // A picture that names no kind is left out like an unsupported one, and one over the size
        // limit is not shown cut off.
        if (p.kind <= 0 || p.tooBig || p.hex.isEmpty())
            return;
        QImage image;
        if (!image.loadFromData(QByteArray::fromHex(p.hex), p.kind == 1 ? "PNG" : "JPEG") || image.isNull())
            return;
        // goal sizes in twips, else the picture's pixels; the document counts 96 pixels per inch
        const double w = (p.wGoal > 0 ? p.wGoal / 15.0 : image.width()) * p.scaleX / 100.0;
        // A goal of 1440 twips is 96 pixels, and \picscaley50 makes it 48; without a goal, an
        // image 300 pixels high starts from 300.
        const double h = (p.hGoal > 0 ? p.hGoal / 15.0 : image.height()) * p.scaleY / 100.0;
        const QString name = QStringLiteral("rtfbild:%1").arg(++pictures_);
        // The image is stored in the document being written to, which is not doc_ while a header
        // or footer is read.
        cur_.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(std::clamp(w, 1.0, 4000.0));
        f.setHeight(std::clamp(h, 1.0, 4000.0));
        // The picture may be the first thing in a paragraph, row or table that is still to be
        // opened.
        ensureParagraph();
        cur_.insertImage(f);
        cur_.setBlockFormat(blockFormat());
    }

    // ---- header and footer

    bool pageDestination(const QString& w) {
        static const QStringList names = {"header", "headerl", "headerr", "headerf",
                                          "footer", "footerl", "footerr", "footerf"};
        if (!names.contains(w))
            return false;
        flush();
        // A header inside another header, a shape or a table of fonts or colours is skipped; the
        // body's target is therefore saved at most once at a time.
        if (overflow_ > 0 || st_.dest != Dest::Text || !saved_.empty()) {
            st_.dest = Dest::Skip;
            return true;
        }
        auto doc = std::make_shared<QTextDocument>();
        doc->setDefaultFont(doc_.defaultFont());
        seitenDocs_.push_back(doc);
        const bool footer = w.startsWith(QLatin1String("footer"));
        const bool first = w.endsWith(QLatin1Char('f'));
        // \header beats \headerr beats \headerl; the first of a rank is kept
        const int rank = w.size() == 6 || first ? 3 : w.endsWith(QLatin1Char('r')) ? 2 : 1;
        // \footerf gives 2 + 1 = 3, matching the order of seitenRang_.
        const int slot = (footer ? 2 : 0) + (first ? 1 : 0);
        if (rank > seitenRang_[slot]) {
            seitenRang_[slot] = rank;
            (footer ? (first ? seiten_.fussErste : seiten_.fuss)
                    : (first ? seiten_.kopfErste : seiten_.kopf)) = doc;
        }
        // The body's place must be saved before setTarget replaces it, and the depth lets
        // endNested bring it back when this group closes.
        saved_.push_back({stack_.size(), target()});
        Target t;
        t.cur = QTextCursor(doc.get());
        setTarget(t);
        // The group copied its state from the body; a table, frame or field of the body has no
        // meaning in the new document.
        st_.intbl = st_.inFrame = st_.frameIntbl = false;
        st_.field = -1;
        return true;
    }

    static int clampTwips(int v) { return std::clamp(v, -31680, 31680); }

    static QString unicodeChar(int p) {
        if (p < 0)
            p += 65536;
        if (p <= 0 || p > 0xFFFF)
            return {};
        return QString(QChar(char16_t(p)));
    }

    // ---- text

    void character(QChar c) {
        switch (st_.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            if (c == ';')
                storeFont();
            else
                fontName_ += c;
            return;
        case Dest::ColorTable:
            if (c == ';') {
                // An entry without values, usually the first, becomes an invalid colour but keeps
                // its place, so that the numbers of \cf still match.
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                colorSet_ = false;
                red_ = green_ = blue_ = 0;
            }
            return;
        case Dest::ShapeName:
            // The name is compared with a short word only, so a long one need not be kept whole.
            if (shapeName_.size() < 64)
                shapeName_ += c;
            return;
        case Dest::Pict:
            // Line ends and blanks between the hex digits fall away here.
            if (c.isDigit() || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
                if (pict_.hex.size() < kMaxPictureHex)
                    pict_.hex.append(char(c.unicode()));
                else
                    pict_.tooBig = true;
            }
            return;
        case Dest::Ignore:
            return;
        case Dest::Text:
            break;
        }
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        flushBytes();
        if (st_.hidden)
            return;
        text_ += c;
    }

    void addByte(char b) {
        if (st_.dest == Dest::FontTable) {
            fontName_ += decodeBytes(QByteArray(1, b), ansiCodepage_);
            return;
        }
        if (st_.dest != Dest::Text || st_.hidden)
            return;
        const int cp = currentCodepage();
        // Bytes of different fonts can need different code pages, so the earlier ones are decoded
        // before the page changes.
        if (!bytes_.isEmpty() && cp != bytesCodepage_)
            flushBytes();
        bytesCodepage_ = cp;
        bytes_.append(b);
    }

    int currentCodepage() const {
        const int f = st_.font >= 0 ? st_.font : defaultFont_;
        const auto it = fonts_.constFind(f);
        // Page 1252 counts as no statement: with \ansicpg1250, a font of charset 0 is still read
        // as 1250.
        if (it != fonts_.constEnd() && it->codepage != 0 && it->codepage != 1252)
            return it->codepage;
        return ansiCodepage_;
    }

    void flushBytes() {
        if (bytes_.isEmpty())
            return;
        text_ += decodeBytes(bytes_, bytesCodepage_);
        bytes_.clear();
    }

    void storeFont() {
        QString name = fontName_.trimmed();
        fontName_.clear();
        // An empty name must not overwrite a stored one, as the closing brace calls this again
        // after the semicolon has filed it.
        if (name.isEmpty())
            return;
        fonts_[fontTableCurrent_].name = name;
    }

    QTextCharFormat charFormat() const {
        QTextCharFormat f;
        f.setFontWeight(st_.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st_.italic);
        f.setFontUnderline(st_.underline);
        f.setFontStrikeOut(st_.strike);
        f.setFontPointSize(st_.fontSize / 2.0);
        const auto it = fonts_.constFind(st_.font >= 0 ? st_.font : defaultFont_);
        if (it != fonts_.constEnd() && !it->name.isEmpty())
            f.setFontFamilies(QStringList{it->name});
        // Colour 0, an index outside the table and an automatic entry leave the colour unset, so
        // the default shows.
        if (st_.color > 0 && st_.color < int(colors_.size()) && colors_[st_.color].isValid())
            f.setForeground(colors_[st_.color]);
        if (st_.highlight > 0 && st_.highlight < int(colors_.size()) && colors_[st_.highlight].isValid())
            f.setBackground(colors_[st_.highlight]);
        if (st_.vpos != 0)
            f.setVerticalAlignment(st_.vpos > 0 ? QTextCharFormat::AlignSuperScript
                                                : QTextCharFormat::AlignSubScript);
        return f;
    }

    QTextBlockFormat blockFormat() const {
        QTextBlockFormat b;
        b.setAlignment(st_.align);
        // twips to the document's pixels (96 per inch)
        b.setLeftMargin(st_.li / 15.0);
        // 720 twips, half an inch, become 48 pixels.
        b.setRightMargin(st_.ri / 15.0);
        b.setTextIndent(st_.fi / 15.0);
        b.setTopMargin(st_.sb / 15.0);
        b.setBottomMargin(st_.sa / 15.0);
        return b;
    }

    // Puts pending text into the document in the current character format.
    void flush() {
        flushBytes();
        if (text_.isEmpty())
            return;
        // Has to precede the insertion, since it may move the cursor to another cell or paragraph.
        ensureParagraph();
        cur_.insertText(text_, charFormat());
        // Paragraphs that were already there, such as the document's first or a cell's, were not
        // created with this format.
        cur_.setBlockFormat(blockFormat());
        text_.clear();
    }

    void paragraph() {
        flush();
        if (st_.dest != Dest::Text)
            return;
        if (frameEnded_) {
            frameEnded_ = false;
            return;
        }
        // In "a\par\par b" the second \par first opens the paragraph the first one announced,
        // leaving it empty, and then announces the one for b.
        ensureParagraph();
        // The settings in force at the paragraph mark win over those at the paragraph's start.
        cur_.setBlockFormat(blockFormat());
        pendingPar_ = true;
    }

    // A paragraph mark opens the next paragraph only when something follows it: the document's
    // last \par and one right before a table or cell end open none.
    void ensureParagraph() {
        frameEnded_ = false;
        // Comes before the paragraph check: entering or leaving a table or starting a row lands in
        // a fresh paragraph and cancels the pending one.
        syncTable();
        if (pendingPar_) {
            cur_.insertBlock(blockFormat(), charFormat());
            pendingPar_ = false;
        }
    }

    // ---- tables

    void syncTable() {
        if (st_.intbl) {
            if (!table_)
                startTable();
            else if (rowEnded_) {
                table_->appendRows(1);
                ++row_;
                col_ = 0;
                rowEnded_ = false;
                moveTo(table_->cellAt(row_, 0).firstCursorPosition());
            }
            // A row may have more cells than the first one: at column 4 of a table with 3 columns,
            // two are added.
            if (col_ >= table_->columns())
                table_->appendColumns(col_ - table_->columns() + 1);
            const QTextTableCell cell = table_->cellAt(cur_);
            // \cell only raises col_, so the cursor is still in the previous cell when the next
            // content arrives.
            if (!cell.isValid() || cell.row() != row_ || cell.column() != col_)
                moveTo(table_->cellAt(row_, col_).firstCursorPosition());
        } else if (table_) {
            leaveTable();
        }
    }

    void moveTo(const QTextCursor& c) {
        cur_ = c;
        // The target is a paragraph that already exists, so a pending paragraph mark is used up by
        // the move.
        pendingPar_ = false;
    }

    void startTable() {
        // Without any \cellx the table starts with one column and grows in syncTable.
        const int cols = std::max<int>(1, int(cellx_.size()));
        QTextTableFormat tf;
        tf.setBorder(0.5);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        if (!cellx_.empty()) {
            QList<QTextLength> widths;
            int prev = 0;
            for (int x : cellx_) {
                // Edges are positions, not widths: 1440 and 4320 give columns of 96 and 192
                // pixels. An edge that does not lie beyond the previous one still gets a tiny
                // width.
                widths.append(QTextLength(QTextLength::FixedLength, std::max(1, x - prev) / 15.0));
                prev = x;
            }
            tf.setColumnWidthConstraints(widths);
        }
        // The paragraph mark before the table is the table's own start.
        table_ = cur_.insertTable(1, cols, tf);
        row_ = col_ = 0;
        rowEnded_ = false;
        moveTo(table_->cellAt(0, 0).firstCursorPosition());
    }

    void leaveTable() {
        QTextCursor after = table_->lastCursorPosition();
        // The last cursor position is in the table's last cell; the next block is the paragraph
        // that Qt keeps behind each table.
        after.movePosition(QTextCursor::NextBlock);
        moveTo(after);
        table_ = nullptr;
        rowEnded_ = false;
        row_ = col_ = 0;
    }

    void cell() {
        flush();
        if (st_.dest != Dest::Text)
            return;
        frameEnded_ = false;
        st_.intbl = true; // a cell mark is table content even without \intbl
        syncTable();
        // A \par right before the cell mark opens no empty paragraph in the cell.
        pendingPar_ = false;
        cur_.setBlockFormat(blockFormat());
        // Moves on even after an empty cell, as syncTable above has already made sure that the
        // cell exists.
        ++col_;
    }
};

} // namespace

namespace {
// Returns the index of the opening brace, after blanks and a byte order mark, or -1 when the text
// is no RTF.
qsizetype rtfStart(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i).isSpace() || text.at(i) == QChar(0xFEFF)))
        ++i;
    return text.mid(i, 5) == QLatin1String("{\\rtf") ? i : -1;
}
} // namespace

bool isRtf(const QString& text) {
    return rtfStart(text) >= 0;
}

void readRtf(const QString& text, QTextDocument& doc) {
    // Done before the kind of text is known, so the old content goes in either case.
    doc.clear();
    const qsizetype start = rtfStart(text);
    if (start < 0) {
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        doc.setPlainText(plain);
        return;
    }
    Reader r(text, doc, start);
    r.run();
}

} // namespace platform
