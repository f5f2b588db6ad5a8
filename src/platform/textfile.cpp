#include "platform/textfile.h"

#include "platform/datentraeger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

namespace {
// Windows-1252 bytes 0x80..0x9F, taken once from Qt's codec (the rest is Latin-1).
const std::array<char16_t, 32>& highTable() {
    static const std::array<char16_t, 32> table = [] {
        std::array<char16_t, 32> t{};
        QStringDecoder dec("windows-1252");
        for (int i = 0; i < 32; ++i) {
            const char b = char(0x80 + i);
            const QString s = dec.decode(QByteArray(&b, 1));
            t[i] = s.isEmpty() ? char16_t(0xFFFD) : char16_t(s.at(0).unicode());
        }
        return t;
    }();
    return table;
}
} // namespace

namespace {
// Every byte's character, taken once from Qt's codec. The code page has no state, so a text
// decodes byte by byte; empty when some byte does not give exactly one UTF-16 unit, and then
// the codec does the work.
const std::optional<std::array<char16_t, 256>>& byteTable() {
    static const std::optional<std::array<char16_t, 256>> table = [] {
        std::optional<std::array<char16_t, 256>> t(std::in_place);
        QStringDecoder dec("windows-1252");
        for (int i = 0; i < 256; ++i) {
            const char b = char(i);
            const QString s = dec.decode(QByteArray(&b, 1));
            if (s.size() != 1 || dec.hasError())
                return std::optional<std::array<char16_t, 256>>();
            (*t)[i] = char16_t(s.at(0).unicode());
        }
        return t;
    }();
    return table;
}
} // namespace

namespace {
// True when the codec reads every byte outside 0x80..0x9F as Latin-1 does (so Latin-1 does the
// bulk of the work and only those bytes need the table).
bool latin1AusserhalbHoch(const std::array<char16_t, 256>& table) {
    for (int i = 0; i < 256; ++i)
        if ((i < 0x80 || i > 0x9F) && table[i] != char16_t(i))
            return false;
    return true;
}
} // namespace

namespace {
// After a Latin-1 widening of `in` into `out`: the bytes 0x80..0x9F taken from the table. Blocks
// of eight bytes holding none of them are skipped.
void hochBytesErsetzen(const unsigned char* in, qsizetype n, const std::array<char16_t, 256>& table,
                       char16_t* out) {
    constexpr std::uint64_t kEins = 0x0101010101010101ull, kHoch = 0x8080808080808080ull;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, in + i, 8);
        // A byte of 0x80..0x9F has 100 as its top three bits: x holds a zero byte for it.
        const std::uint64_t x = (w & 0xE0E0E0E0E0E0E0E0ull) ^ kHoch;
        if (((x - kEins) & ~x & kHoch) == 0)
            continue;
        for (int k = 0; k < 8; ++k)
            out[i + k] = table[in[i + k]];
    }
    for (; i < n; ++i)
        out[i] = table[in[i]];
}
} // namespace

QString decode1252(const QByteArray& bytes) {
    const auto& table = byteTable();
    if (!table || bytes.isEmpty()) {
        QStringDecoder dec("windows-1252");
        return dec.decode(bytes);
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    static const bool latin1 = latin1AusserhalbHoch(*table);
    if (!latin1) {
        QString text(n, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < n; ++i)
            out[i] = (*table)[in[i]];
        return text;
    }
    // Latin-1 (vectorised in Qt) reads every byte but 0x80..0x9F; those come from the table.
    QString text = QString::fromLatin1(bytes);
    hochBytesErsetzen(in, n, *table, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

namespace {
// Every UTF-16 unit's Windows-1252 byte, "?" where the code page has none; built once.
const std::array<char, 0x10000>& encodeTable() {
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t;
        t.fill('?');
        for (int c = 0; c < 0x100; ++c)
            if (c < 0x80 || c >= 0xA0)
                t[size_t(c)] = char(c);
        const auto& high = highTable();
        // Backwards, so that the first byte wins where two give the same character.
        for (int k = 31; k >= 0; --k) {
            const char16_t c = high[k];
            if (c != 0xFFFD && c >= 0x80 && !(c >= 0xA0 && c <= 0xFF))
                t[c] = char(0x80 + k);
        }
        return t;
    }();
    return table;
}
} // namespace

void decode1252Into(QByteArrayView bytes, QString& out) {
    const auto& table = byteTable();
    if (!table) {
        out = QStringDecoder("windows-1252").decode(bytes);
        return;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    out.resize(n);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    static const bool latin1 = latin1AusserhalbHoch(*table);
    if (!latin1) {
        for (qsizetype i = 0; i < n; ++i)
            o[i] = (*table)[in[i]];
        return;
    }
    // Widened as Latin-1 first; then the bytes 0x80..0x9F from the table.
    for (qsizetype i = 0; i < n; ++i)
        o[i] = in[i];
    hochBytesErsetzen(in, n, *table, o);
}

QByteArray encode1252(const QString& text) {
    const auto& table = encodeTable();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char* o = out.data();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        o[w++] = table[c];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1]))
            ++i; // one "?" for the whole character
    }
    out.truncate(w);
    return out;
}

QString nichtIn1252(QStringView text) {
    const auto& table = encodeTable();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (table[c] != '?' || c == u'?')
            continue;
        const bool paar = QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate();
        return text.mid(i, paar ? 2 : 1).toString();
    }
    return QString();
}

namespace {
std::function<void(const QString&)>& lesevorlauf() {
    static std::function<void(const QString&)> vorlauf;
    return vorlauf;
}

// Opens a file for reading and tells a missing file from one that cannot be read.
ReadStatus oeffnen(const QString& path, QFile& f) {
    if (const auto& vorlauf = lesevorlauf())
        vorlauf(path);
    const QFileInfo fi(path);
    if (!fi.exists())
        return ReadStatus::Missing;
    f.setFileName(path);
    if (fi.isDir() || !f.open(QIODevice::ReadOnly))
        return ReadStatus::Unreadable;
    return ReadStatus::Ok;
}
} // namespace

void setzeLesevorlauf(std::function<void(const QString& pfad)> vorlauf) {
    lesevorlauf() = std::move(vorlauf);
}

ReadStatus readFileBytes(const QString& path, QByteArray& bytes) {
    bytes.clear();
    QFile f;
    const ReadStatus status = oeffnen(path, f);
    if (status != ReadStatus::Ok)
        return status;
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        bytes.clear();
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

TextRead readTextFile(const QString& path) {
    TextRead r;
    QByteArray bytes;
    r.status = readFileBytes(path, bytes);
    if (r.ok())
        r.text = decode1252(bytes);
    return r;
}

TextRead readFirstLine(const QString& path) {
    TextRead r;
    QFile f;
    r.status = oeffnen(path, f);
    if (!r.ok())
        return r;
    // Read in blocks until a line end turns up: CR LF, or a lone CR or LF as splitCrLf reads
    // them.
    QByteArray bytes;
    qsizetype end = -1;
    while (end < 0) {
        const QByteArray block = f.read(64 * 1024);
        if (f.error() != QFileDevice::NoError) {
            r.status = ReadStatus::Unreadable;
            return r;
        }
        if (block.isEmpty())
            break;
        const qsizetype from = bytes.size();
        bytes.append(block);
        for (qsizetype i = from; i < bytes.size(); ++i)
            if (bytes.at(i) == '\r' || bytes.at(i) == '\n') {
                end = i;
                break;
            }
    }
    if (end >= 0)
        bytes.truncate(end);
    r.status = ReadStatus::Ok;
    r.text = decode1252(bytes);
    return r;
}

bool writeTextFile(const QString& path, const QString& text) {
    return writeBinaryFile(path, encode1252(text));
}

QStringList splitCrLf(const QString& text) {
    // Files from editors, copies and sync tools may end lines with a lone LF or CR; no field
    // holds a raw line break (stored as "*__*"), so each of them ends a line too.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

QList<QStringView> splitCrLfViews(QStringView text) {
    // The same lines as splitCrLf: CR LF, a lone CR and a lone LF each end a line.
    QList<QStringView> lines;
    lines.reserve(text.size() / 64 + 1);
    // Both line-end characters are found with Qt's vectorised search; each next position is
    // looked up again only once the scan has passed it.
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype cr = text.indexOf(u'\r');
    qsizetype lf = text.indexOf(u'\n');
    while (cr >= 0 || lf >= 0) {
        qsizetype i = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        lines.append(text.sliced(start, i - start));
        if (i == cr && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
        if (cr >= 0 && cr < start)
            cr = text.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = text.indexOf(u'\n', start);
    }
    lines.append(text.sliced(start));
    return lines;
}

QList<QByteArrayView> splitCrLfViews(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    lines.reserve(bytes.size() / 64 + 1);
    const char* const p = bytes.data();
    const qsizetype n = bytes.size();
    const auto suchen = [&](char c, qsizetype ab) -> qsizetype {
        if (ab >= n)
            return -1;
        const void* f = std::memchr(p + ab, c, size_t(n - ab));
        return f ? static_cast<const char*>(f) - p : -1;
    };
    qsizetype start = 0;
    qsizetype cr = suchen('\r', 0);
    qsizetype lf = suchen('\n', 0);
    while (cr >= 0 || lf >= 0) {
        qsizetype i = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        lines.append(bytes.sliced(start, i - start));
        if (i == cr && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
        if (cr >= 0 && cr < start)
            cr = suchen('\r', start);
        if (lf >= 0 && lf < start)
            lf = suchen('\n', start);
    }
    lines.append(bytes.sliced(start));
    return lines;
}

QString joinCrLf(const QStringList& lines) {
    QString out;
    for (const auto& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

bool readBinaryFile(const QString& path, QByteArray& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool writeBinaryFile(const QString& path, const QByteArray& data) {
    return writeBinaryFile(path, QByteArrayList{data});
}

bool writeBinaryFile(const QString& path, const QByteArrayList& stuecke, bool mitOrdner) {
    // Under a name only the program gives, so that a copy a stopped program left is told from a
    // person's own file beside the table.
    Neufassung f(path);
    if (!f.oeffnen())
        return false;
    for (const QByteArray& s : stuecke)
        if (!f.schreiben(s))
            return false;
    return festschreiben(f, mitOrdner);
}

QString joinPath(const QString& dir, const QString& name) {
    if (dir.isEmpty())
        return name;
    if (dir.endsWith('/'))
        return dir + name;
    return dir + '/' + name;
}

QByteArray readFileBytesOrEmpty(const QString& dir, const QString& name) {
    QByteArray bytes;
    if (readFileBytes(findFile(dir, name), bytes) != ReadStatus::Ok)
        return {};
    return bytes;
}

QString findFile(const QString& dir, const QString& name) {
    const QString exact = joinPath(dir, name);
    if (QFileInfo::exists(exact))
        return exact;
    QDir d(dir);
    const auto entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const auto& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(dir, e);
    return exact;
}

bool fileExists(const QString& dir, const QString& name) {
    return QFileInfo::exists(findFile(dir, name));
}

bool pathIsInside(const QString& path, const QString& folder) {
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty())
        return false;
    QFileInfo fi(path);
    // A dangling link would be written through to wherever it points.
    if (fi.isSymLink() && !fi.exists())
        return false;
    // The file itself may not exist yet: resolve its folder.
    QString resolved = fi.exists() ? fi.canonicalFilePath()
                                   : QFileInfo(fi.absolutePath()).canonicalFilePath() + '/' + fi.fileName();
    if (resolved.isEmpty() || fi.fileName() == QLatin1String("..") || fi.fileName() == QLatin1String("."))
        return false;
    return resolved.startsWith(base + '/');
}

} // namespace platform
