/*
 * Fills bracketed placeholders in the XML of Word files, and reads and writes the ZIP packages
 * that hold those parts. fillPart() parses a part, collects its paragraphs, joins the texts of
 * each, and puts in a value where the name in square brackets is known. Package keeps each loaded
 * entry in memory both unpacked and packed; setData() drops the packed bytes of what it changes,
 * and save() copies the others through unaltered. Part names come from the package's own
 * relationship and content type lists, backed by the usual names. A caller therefore loads, edits
 * parts and saves.
 */
#include "platform/ooxml.h"

#include "platform/datentraeger.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <pugixml.hpp>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sstream>
#include <zlib.h>

namespace platform::ooxml {

namespace {

// Everything is kept that a round trip could lose: declaration, comments, whitespace-only text
// (a run holding one blank), attribute values as written.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_pi |
                                 pugi::parse_comments | pugi::parse_declaration | pugi::parse_doctype |
                                 pugi::parse_ws_pcdata;

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kHeaderType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
constexpr const char* kFooterType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";

// An empty buffer fails too, so a part that the package lacks ends up in the callers' error branch
// without a test of its own.
bool parse(pugi::xml_document& doc, const QByteArray& xml, QString* errorMessage = nullptr) {
    const pugi::xml_parse_result r = doc.load_buffer(xml.constData(), size_t(xml.size()), kParseFlags);
    if (!r && errorMessage)
        *errorMessage = QStringLiteral("XML-Fehler bei Position %1: %2").arg(r.offset).arg(r.description());
    return bool(r);
}

QByteArray serialize(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}
std::string u8(const QString& s) {
    return s.toStdString();
}

// Element names with the prefix the part binds to the WordprocessingML namespace.
struct WordNames {
    std::string p, t, br, tab;
    explicit WordNames(const pugi::xml_node& root) {
        // With xmlns:x bound to kWordNs the names become "x:p", "x:t" and so on. Only the root's
        // declarations are looked at, and "w" holds when none matches.
        std::string prefix = "w";
        for (const pugi::xml_attribute a : root.attributes()) {
            if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strcmp(a.value(), kWordNs) == 0) {
                prefix = a.name() + 6;
                break;
            }
        }
        p = prefix + ":p";
        t = prefix + ":t";
        br = prefix + ":br";
        tab = prefix + ":tab";
    }
};

// Nested paragraphs are listed as well, after the one around them. As collectTexts() leaves nested
// ones out, no text is filled twice.
void collectParagraphs(const pugi::xml_node& node, const WordNames& n, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (n.p == c.name())
            out.push_back(c);
        collectParagraphs(c, n, out);
    }
}

// The w:t elements of one paragraph in document order, without those of paragraphs nested in it
// (text boxes anchored in one of its runs).
void collectTexts(const pugi::xml_node& node, const WordNames& n, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || n.p == c.name())
            continue;
        if (n.t == c.name())
            out.push_back(c);
        else
            collectTexts(c, n, out);
    }
}

QString textOf(const pugi::xml_node& t) {
    std::string s;
    for (pugi::xml_node c = t.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            s += c.value();
    return QString::fromStdString(s);
}

// All children go, CDATA included, and one text node takes their place. Without
// xml:space="preserve" Word would drop blanks at the ends of a text, which cutting out a
// placeholder often leaves there; an attribute already present is kept as it is.
void setTextOf(pugi::xml_node t, const QString& text) {
    while (t.first_child())
        t.remove_child(t.first_child());
    t.append_child(pugi::node_pcdata).set_value(u8(text).c_str());
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
}

// Characters XML 1.0 cannot hold are dropped; tabs and line breaks are handled by the caller.
QString xmlSafe(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        const ushort u = c.unicode();
        // A surrogate pair is one character outside the 16-bit range and stays whole; a surrogate
        // on its own falls through to the test below and is dropped.
        if (c.isHighSurrogate() && i + 1 < v.size() && v.at(i + 1).isLowSurrogate()) {
            out += c;
            out += v.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        out += c;
    }
    return out;
}

struct Piece {
    QString text;
    bool tabBefore = false; // separator before this piece: tab, else line break
};

// "a\r\nb\tc" -> a | (br) b | (tab) c
std::vector<Piece> splitValue(const QString& value) {
    // Starts with one piece, so even an empty value gives one and the caller may use pieces[0]. A
    // value ending in a line break gives an empty last piece, which still carries the text behind
    // the placeholder.
    std::vector<Piece> pieces(1);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value.at(i + 1) == '\n')
                ++i;
            pieces.push_back(Piece{{}, false});
        } else if (c == '\t') {
            pieces.push_back(Piece{{}, true});
        } else {
            pieces.back().text += c;
        }
    }
    return pieces;
}

struct Match {
    qsizetype start = 0, end = 0; // end exclusive
    QString value;
};

// Word often splits a placeholder over several runs, so the search works on the joined text, and
// starts[] maps a position back to its element. With "[Na" and "me] x" the join is "[Name] x", the
// starts are 0 and 3, and the match runs from 0 to 6: the first element gets the value, the second
// keeps mid(3), " x". Returns the number of placeholders replaced.
int fillParagraph(const pugi::xml_node& paragraph, const WordNames& n, const FieldValues& values) {
    std::vector<pugi::xml_node> nodes;
    collectTexts(paragraph, n, nodes);
    if (nodes.empty())
        return 0;
    std::vector<QString> texts;
    std::vector<qsizetype> starts;
    QString joined;
    for (const auto& t : nodes) {
        starts.push_back(joined.size());
        texts.push_back(textOf(t));
        joined += texts.back();
    }
    if (!joined.contains(QLatin1Char('[')))
        return 0;

    // Find every placeholder in the text as it stands; values put in are never searched.
    std::vector<Match> matches;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = joined.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            break;
        const qsizetype close = joined.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        // The innermost bracket counts. In "[a [Name]" the search opens at 0 and closes at 8, but
        // the name begins after the "[" at 3, giving "Name". An unknown name moves pos just past
        // its own bracket, so the loop still advances and a following placeholder is found.
        const qsizetype inner = joined.lastIndexOf(QLatin1Char('['), close);
        const auto it = values.constFind(joined.mid(inner + 1, close - inner - 1));
        if (it != values.constEnd()) {
            matches.push_back(Match{inner, close + 1, xmlSafe(it.value())});
            pos = close + 1;
        } else {
            pos = inner + 1;
        }
    }

    // texts[] changes while the matches are worked off, but an element keeps its original text up
    // to the next later match, so positions of earlier matches still fall within it.
    auto segmentOf = [&](qsizetype charPos) {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (charPos >= starts[i] && charPos < starts[i] + texts[i].size())
                return i;
        return nodes.size() - 1;
    };
    std::vector<qsizetype> originalLength;
    for (const auto& t : texts)
        originalLength.push_back(t.size());

    // From the back, so that the offsets of earlier matches stay valid: a later match only changes
    // text behind an earlier one.
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        const size_t si = segmentOf(m->start);
        const size_t ei = segmentOf(m->end - 1);
        const qsizetype offset = m->start - starts[si];
        QString tail;
        if (ei == si) {
            tail = texts[si].mid(m->end - starts[si]);
        } else {
            // The placeholder covers these middle elements whole, so cutting off their original
            // length leaves them empty. They stay in the tree as empty elements, which keeps
            // nodes[] valid.
            for (size_t j = si + 1; j < ei; ++j)
                texts[j] = texts[j].mid(originalLength[j]);
            texts[ei] = texts[ei].mid(m->end - starts[ei]);
            setTextOf(nodes[ei], texts[ei]);
            for (size_t j = si + 1; j < ei; ++j)
                setTextOf(nodes[j], texts[j]);
        }
        const QString prefix = texts[si].left(offset);
        const std::vector<Piece> pieces = splitValue(m->value);
        if (pieces.size() == 1) {
            texts[si] = prefix + pieces[0].text + tail;
            setTextOf(nodes[si], texts[si]);
            continue;
        }
        texts[si] = prefix + pieces[0].text;
        setTextOf(nodes[si], texts[si]);
        // Breaks and tabs are elements beside the text under the same parent, so the run's
        // formatting covers them too. The value "A\nB" before " x" becomes "A", a break and "B x":
        // the tail goes behind the last piece. Elements that a later match inserted here stay
        // behind the new ones, because each new one is placed directly after last.
        pugi::xml_node parent = nodes[si].parent();
        pugi::xml_node last = nodes[si];
        for (size_t k = 1; k < pieces.size(); ++k) {
            pugi::xml_node sep = parent.insert_child_after(pugi::node_element, last);
            sep.set_name((pieces[k].tabBefore ? n.tab : n.br).c_str());
            pugi::xml_node t = parent.insert_child_after(pugi::node_element, sep);
            t.set_name(n.t.c_str());
            setTextOf(t, k + 1 == pieces.size() ? pieces[k].text + tail : pieces[k].text);
            last = t;
        }
    }
    return int(matches.size());
}

QString stripSlash(QString s) {
    while (s.startsWith('/'))
        s.remove(0, 1);
    return s;
}

} // namespace

bool isBinaryWordFile(const QByteArray& head) {
    return head.startsWith(QByteArray::fromHex("D0CF11E0"));
}

// A file that cannot be opened, or is shorter than four bytes, counts as not binary, so false
// alone does not prove a ZIP package.
bool isBinaryWordFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return isBinaryWordFile(f.read(4));
}

// An empty result means the XML could not be parsed; replaced is then 0, as it is set before
// parsing. With nothing to replace the part is still written anew, so its bytes may differ from
// the input.
QByteArray fillPart(const QByteArray& xml, const FieldValues& values, int* replaced, QString* errorMessage) {
    if (replaced)
        *replaced = 0;
    pugi::xml_document doc;
    if (!parse(doc, xml, errorMessage))
        return {};
    const pugi::xml_node root = doc.document_element();
    const WordNames names(root);
    std::vector<pugi::xml_node> paragraphs;
    collectParagraphs(root, names, paragraphs);
    int count = 0;
    for (const auto& p : paragraphs)
        count += fillParagraph(p, names, values);
    if (replaced)
        *replaced = count;
    return serialize(doc);
}

// Gives one text per paragraph, empty ones included, so an index matches the paragraph's place.
// Tabs and breaks are not text elements and leave no trace here.
QStringList paragraphTexts(const QByteArray& xml) {
    pugi::xml_document doc;
    if (!parse(doc, xml))
        return {};
    const pugi::xml_node root = doc.document_element();
    const WordNames names(root);
    std::vector<pugi::xml_node> paragraphs;
    collectParagraphs(root, names, paragraphs);
    QStringList out;
    for (const auto& p : paragraphs) {
        std::vector<pugi::xml_node> nodes;
        collectTexts(p, names, nodes);
        QString text;
        for (const auto& t : nodes)
            text += textOf(t);
        out << text;
    }
    return out;
}

// ---- Package ----

bool Package::load(const QString& path) {
    entries_.clear();
    error_.clear();
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        error_ = QStringLiteral("Datei ist kein Word-Dokument (kein ZIP-Archiv): %1").arg(path);
        return false;
    }
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            error_ = QStringLiteral("ZIP-Eintrag nicht lesbar: %1").arg(path);
            return false;
        }
        Entry e;
        e.name = info.name;
        e.crc = info.crc;
        e.dateTime = info.dateTime;
        e.internalAttr = info.internalAttr;
        e.externalAttr = info.externalAttr;
        e.comment = info.comment;
        QuaZipFile raw(&zip);
        // Each entry is opened twice: raw here, with its method and level, for an unchanged copy
        // at save, and unpacked below for the data.
        if (!raw.open(QIODevice::ReadOnly, &e.method, &e.level, true)) {
            error_ = QStringLiteral("ZIP-Eintrag %1 nicht lesbar").arg(e.name);
            return false;
        }
        e.raw = raw.readAll();
        raw.close();
        QuaZipFile plain(&zip);
        if (!plain.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("ZIP-Eintrag %1 nicht lesbar").arg(e.name);
            return false;
        }
        e.data = plain.readAll();
        plain.close();
        // The check follows close(), where a checksum mismatch is reported; the size comparison
        // catches data cut short.
        if (plain.getZipError() != UNZ_OK || quint64(e.data.size()) != info.uncompressedSize) {
            error_ = QStringLiteral("ZIP-Eintrag %1 ist beschädigt").arg(e.name);
            return false;
        }
        e.hasRaw = true;
        entries_.push_back(std::move(e));
    }
    // The loop ends alike after the last entry and on a read failure; the error code tells the two
    // apart.
    if (zip.getZipError() != UNZ_OK) {
        error_ = QStringLiteral("ZIP-Archiv nicht lesbar: %1").arg(path);
        entries_.clear();
        return false;
    }
    zip.close();
    return true;
}

// Writes a new file in the target's folder, and thus on its file system, so that the rename can
// replace the document in one step; a failure before that leaves the old one untouched.
bool Package::save(const QString& path) const {
    const QFileInfo target(path);
    // Hidden beside the document, under a name only the program gives (kNeufassungZeichen): a copy
    // a cut leaves there is the program's own, and the start's clean-up takes it.
    QString tmp;
    do
        tmp = target.absolutePath() + "/." + neufassungsname(target.fileName());
    while (QFileInfo::exists(tmp));
    bool utf8 = false;
    for (const auto& e : entries_)
        for (const QChar c : e.name)
            utf8 = utf8 || c.unicode() > 0x7F;
    {
        QuaZip zip(tmp);
        zip.setUtf8Enabled(utf8);
        if (!zip.open(QuaZip::mdCreate)) {
            error_ = QStringLiteral("Datei kann nicht geschrieben werden: %1").arg(path);
            return false;
        }
        bool ok = true;
        for (const auto& e : entries_) {
            QuaZipNewInfo info(e.name);
            if (e.dateTime.isValid())
                info.dateTime = e.dateTime;
            info.internalAttr = e.internalAttr;
            info.externalAttr = e.externalAttr;
            info.comment = e.comment;
            info.uncompressedSize = ulong(e.data.size());
            QuaZipFile out(&zip);
            // A raw entry brings its checksum, method and level along, since the packer does not
            // see the unpacked data and cannot work them out. The others are deflated afresh.
            const bool opened =
                e.hasRaw ? out.open(QIODevice::WriteOnly, info, nullptr, e.crc, e.method, e.level, true)
                         : out.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED);
            if (!opened) {
                ok = false;
                break;
            }
            const QByteArray& bytes = e.hasRaw ? e.raw : e.data;
            if (out.write(bytes) != bytes.size())
                ok = false;
            out.close();
            if (!ok || out.getZipError() != ZIP_OK) {
                ok = false;
                break;
            }
        }
        zip.close();
        if (!ok || zip.getZipError() != ZIP_OK) {
            QFile::remove(tmp);
            error_ = QStringLiteral("Datei kann nicht geschrieben werden: %1").arg(path);
            return false;
        }
    }
    // Forced to disk, then renamed over the old file in one step, and the folder forced after it.
    if (!dateiSichern(tmp) || !umbenennen(tmp, path)) {
        QFile::remove(tmp);
        error_ = QStringLiteral("Datei kann nicht geschrieben werden: %1").arg(path);
        return false;
    }
    // By now the new file is in place, so false here means that the folder was not confirmed on
    // disk, not that the old document remains.
    if (!ordnerSichern(target.absolutePath())) {
        error_ = QStringLiteral("Datei kann nicht geschrieben werden: %1").arg(path);
        return false;
    }
    return true;
}

QStringList Package::entryNames() const {
    QStringList out;
    for (const auto& e : entries_)
        out << e.name;
    return out;
}

// The pointer leads into entries_ and is void after the next load(). Names are compared exactly,
// case included, and the first match wins.
const Package::Entry* Package::entry(const QString& name) const {
    for (const auto& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

bool Package::contains(const QString& name) const {
    return entry(name) != nullptr;
}

QByteArray Package::data(const QString& name) const {
    const Entry* e = entry(name);
    return e ? e->data : QByteArray();
}

void Package::setData(const QString& name, const QByteArray& data) {
    for (auto& e : entries_) {
        if (e.name == name) {
            // Equal data keeps the packed bytes, so save() copies the entry unaltered.
            if (e.hasRaw && e.data == data)
                return;
            e.data = data;
            e.raw.clear();
            e.hasRaw = false;
            return;
        }
    }
    Entry e;
    e.name = name;
    e.data = data;
    e.dateTime = QDateTime::currentDateTime();
    entries_.push_back(std::move(e));
}

// The type is compared by its ending only, and a target counts only when the package holds it. The
// fixed name at the end is returned without that test, so data() may give nothing for it.
QString Package::mainPart() const {
    pugi::xml_document rels;
    if (parse(rels, data(QStringLiteral("_rels/.rels")))) {
        for (const pugi::xml_node r : rels.document_element().children()) {
            const QString type = qs(r.attribute("Type").value());
            if (type.endsWith(QLatin1String("/officeDocument"))) {
                const QString target = stripSlash(qs(r.attribute("Target").value()));
                if (contains(target))
                    return target;
            }
        }
    }
    return QStringLiteral("word/document.xml");
}

QStringList Package::partsOfType(const QString& contentType, const QString& namePrefix) const {
    QStringList out;
    pugi::xml_document types;
    if (parse(types, data(QStringLiteral("[Content_Types].xml")))) {
        for (const pugi::xml_node o : types.document_element().children()) {
            if (std::strcmp(o.name(), "Override") != 0 ||
                qs(o.attribute("ContentType").value()) != contentType)
                continue;
            const QString part = stripSlash(qs(o.attribute("PartName").value()));
            if (contains(part) && !out.contains(part))
                out << part;
        }
    }
    // Finds parts the content type list does not name. For "header" the whole name must fit:
    // word/header.xml and word/header12.xml do, word/headerless.xml does not. They follow the
    // listed ones, without duplicates.
    const QRegularExpression byName(QRegularExpression::anchoredPattern(
        QStringLiteral("word/%1[0-9]*\\.xml").arg(QRegularExpression::escape(namePrefix))));
    for (const auto& e : entries_)
        if (byName.match(e.name).hasMatch() && !out.contains(e.name))
            out << e.name;
    return out;
}

QStringList Package::headerParts() const {
    return partsOfType(qs(kHeaderType), QStringLiteral("header"));
}

QStringList Package::footerParts() const {
    return partsOfType(qs(kFooterType), QStringLiteral("footer"));
}

// Only the main part's entry decides; a missing or unreadable type list, or one without that
// entry, counts as no template.
bool Package::isTemplate() const {
    pugi::xml_document types;
    if (!parse(types, data(QStringLiteral("[Content_Types].xml"))))
        return false;
    const QString main = "/" + mainPart();
    for (const pugi::xml_node o : types.document_element().children()) {
        if (std::strcmp(o.name(), "Override") != 0 || qs(o.attribute("PartName").value()) != main)
            continue;
        const QString type = qs(o.attribute("ContentType").value());
        return type == qs(kTemplateMainType) || type == qs(kMacroTemplateMainType);
    }
    return false;
}

// Changes the type list in memory only, so save() must follow. Macro templates become macro
// documents, which keeps the type in step with the macros inside.
void Package::markAsDocument() {
    const QString name = QStringLiteral("[Content_Types].xml");
    pugi::xml_document types;
    if (!parse(types, data(name)))
        return;
    bool changed = false;
    for (pugi::xml_node o : types.document_element().children()) {
        pugi::xml_attribute type = o.attribute("ContentType");
        if (std::strcmp(type.value(), kTemplateMainType) == 0) {
            type.set_value(kDocumentMainType);
            changed = true;
        } else if (std::strcmp(type.value(), kMacroTemplateMainType) == 0) {
            type.set_value(kMacroDocumentMainType);
            changed = true;
        }
    }
    if (changed)
        setData(name, serialize(types));
}

} // namespace platform::ooxml
