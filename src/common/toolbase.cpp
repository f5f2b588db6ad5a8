#include "common/toolbase.h"

#include "common/amount.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string.h>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// An existing but empty text, as opposed to the empty value QString().
QString emptyText() {
    return QString(QLatin1String(""));
}

QString nonNull(const QString& s) {
    return s.isNull() ? emptyText() : s;
}

} // namespace

QString GetField(const QString& line, int n) {
    const QStringView field = common::feldAnsicht(line, n);
    if (field.isNull())
        return QString();
    return nonNull(field.toString());
}

QString GetWord(const QString& text, int n) {
    if (text.isEmpty() || n < 1)
        return QString();
    const QStringList words = text.split(QLatin1Char(' '));
    if (n > words.size())
        return QString();
    return nonNull(words[n - 1]);
}

QString GetWordsFrom(const QString& text, int n) {
    if (text.isEmpty())
        return QString();
    if (n <= 1)
        return QLatin1Char(' ') + text;
    // After the (n-1)-th blank; empty words count, so the spacing is kept.
    qsizetype pos = -1;
    for (int i = 1; i < n; ++i) {
        pos = text.indexOf(QLatin1Char(' '), pos + 1);
        if (pos < 0)
            return QString();
    }
    return QLatin1Char(' ') + text.mid(pos + 1);
}

QString FormatBetrag(const QString& betrag) {
    if (betrag.isEmpty())
        return QString();
    if (!betrag.contains(QLatin1Char(',')))
        return betrag + QStringLiteral(",00");
    const qsizetype len = betrag.size();
    QString result;
    if (len >= 3 && betrag[len - 3] == QLatin1Char(','))
        result = betrag;
    if (len >= 2 && betrag[len - 2] == QLatin1Char(','))
        result = betrag + QLatin1Char('0');
    if (betrag[len - 1] == QLatin1Char(','))
        result = betrag + QStringLiteral("00");
    return result;
}

QString FormatBetragEingabe(const QString& betrag) {
    const QString gepolstert = FormatBetrag(betrag);
    if (!gepolstert.isEmpty() || betrag.isEmpty())
        return gepolstert;
    if (const auto zahl = common::zahlLesen(betrag))
        return common::betragText(*zahl);
    return betrag;
}

QString MonatNummer(const QString& monat) {
    static const QString names[12] = {
        QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    for (int i = 0; i < 12; ++i)
        if (monat == names[i])
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    return QString();
}

qint64 OrdnerGroesse(const QString& folder, const QString& liste) {
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    qint64 total = 0;
    for (const QString& entry : liste.split(QLatin1Char(','))) {
        const bool pattern = entry.startsWith(QLatin1Char('*'));
        for (const QFileInfo& fi : files) {
            const QString name = fi.fileName();
            const bool match = pattern ? name.right(3).compare(entry.right(3), Qt::CaseInsensitive) == 0
                                       : name.compare(entry, Qt::CaseInsensitive) == 0;
            if (!match)
                continue;
            const QFileInfo file(platform::joinPath(folder, name));
            if (file.isFile())
                total += file.size();
        }
    }
    return total;
}

QString FormatMinuten(const QString& minuten) {
    if (minuten.isEmpty())
        return QString();
    const auto value = common::zahlLesen(minuten);
    if (!value)
        return QString();
    const QString rounded = value->roundHalfEven(2).toText();
    QString padded = rounded;
    if (!padded.contains(QLatin1Char(',')))
        padded += QStringLiteral(",00");
    else if (padded[padded.size() - 2] == QLatin1Char(','))
        padded += QLatin1Char('0');
    // The last two digits are hundredths of a minute.
    const int hundredths = padded.right(2).toInt();
    const qint64 seconds = (common::Decimal(hundredths) * 60 / 100).roundHalfEven(0).toInt64();
    const qsizetype comma = rounded.indexOf(QLatin1Char(','));
    const QString minutes = comma < 0 ? rounded : rounded.left(comma);
    return minutes + QLatin1Char(':') + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

namespace common {

namespace {
// Finds the separators "','" of one line from left to right, as line.indexOf("','", from) finds
// them. The line is looked at up to 64 characters at a time: per 16 bytes three compares mark
// every comma with a quote on either side, and the marks of a block serve every later search
// that starts inside it, so a line is read once however many fields are asked for. A block
// whose separators all count and that holds fewer than the ones still wanted is passed over
// whole by counting its marks.
template <typename Zeichen> class Trennersuche {
public:
    Trennersuche(const Zeichen* p, qsizetype size) : p_(p), size_(size) {}

    // The k-th separator (k >= 1) of the walk that starts with a comma at from+1 or later, each
    // further search starting behind the one before (its position is the quote in front of the
    // comma); -1 when there is none.
    qsizetype nte(qsizetype from, int k) {
        qsizetype c = from + 1; // the first comma that may count
#if defined(__SSE2__)
        for (;;) {
            if (c >= blockEnde_ && !laden(c))
                break;
            // A search that starts before the block has already been over the characters in
            // front of it: an earlier search of this line loaded the block from there.
            std::uint64_t m = maske_ & (~std::uint64_t(0) << (std::max(c, block_) - block_));
            // Two commas two characters apart share a quote: the second does not count when the
            // first does, so such a block is walked mark by mark.
            if ((m & (m >> 2)) == 0) {
                const int n = einsen(m);
                if (n < k) {
                    k -= n;
                    if (m != 0)
                        c = std::max(c, block_ + qsizetype(63 - std::countl_zero(m)) + 3);
                    c = std::max(c, blockEnde_);
                    continue;
                }
            }
            while (m != 0) {
                const qsizetype komma = block_ + qsizetype(std::countr_zero(m));
                if (--k == 0)
                    return komma - 1;
                // The next search starts behind this separator's closing quote.
                c = komma + 3;
                if (c >= blockEnde_)
                    break;
                m &= ~std::uint64_t(0) << (c - block_);
            }
            c = std::max(c, blockEnde_);
        }
#endif
        for (; c < size_ - 1; ++c)
            if (p_[c] == Zeichen(',') && p_[c - 1] == Zeichen('\'') && p_[c + 1] == Zeichen('\'')) {
                if (--k == 0)
                    return c - 1;
                c += 2;
            }
        return -1;
    }

private:
    static int einsen(std::uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ULL);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return int((x * 0x0101010101010101ULL) >> 56);
    }
#if defined(__SSE2__)
    static constexpr qsizetype kJe16 = 16; // characters per mark word
    __m128i bei(qsizetype i) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + i));
    }
    // Marks of the 16 characters from c: one bit per character.
    unsigned marken16(qsizetype c) const {
        if constexpr (sizeof(Zeichen) == 1) {
            const __m128i quote = _mm_set1_epi8('\''), komma = _mm_set1_epi8(',');
            const __m128i t = _mm_and_si128(
                _mm_cmpeq_epi8(bei(c), komma),
                _mm_and_si128(_mm_cmpeq_epi8(bei(c - 1), quote), _mm_cmpeq_epi8(bei(c + 1), quote)));
            return unsigned(_mm_movemask_epi8(t));
        } else {
            const __m128i quote = _mm_set1_epi16(short('\'')), komma = _mm_set1_epi16(short(','));
            const auto acht = [&](qsizetype i) {
                return _mm_and_si128(
                    _mm_cmpeq_epi16(bei(i), komma),
                    _mm_and_si128(_mm_cmpeq_epi16(bei(i - 1), quote), _mm_cmpeq_epi16(bei(i + 1), quote)));
            };
            // Each 16-bit result is all ones or zero: packed to bytes it keeps its value.
            return unsigned(_mm_movemask_epi8(_mm_packs_epi16(acht(c), acht(c + 8))));
        }
    }
    // Marks the block from c: as many whole runs of 16 characters (at most four) as end before
    // the line's last character, whose neighbours the compares read too. False when not one fits.
    bool laden(qsizetype c) {
        const qsizetype runs = std::min<qsizetype>(4, (size_ - 1 - c) / kJe16);
        if (runs <= 0)
            return false;
        std::uint64_t m = 0;
        for (qsizetype r = 0; r < runs; ++r)
            m |= std::uint64_t(marken16(c + r * kJe16)) << (r * kJe16);
        maske_ = m;
        block_ = c;
        blockEnde_ = c + runs * kJe16;
        return true;
    }
    qsizetype block_ = 0, blockEnde_ = 0; // the marked block: commas at block_ .. blockEnde_-1
    std::uint64_t maske_ = 0;
#endif
    const Zeichen* p_;
    qsizetype size_;
};

// Where a field lies in its line; start -1 for a field the line does not have.
struct Ort {
    qsizetype start, laenge;
};

// Field n's start and length in a line of `size` characters; start -1 where the line has no
// field n.
template <typename Zeichen>
void felderFinden(const Zeichen* p, qsizetype size, std::span<const int> felder, std::span<Ort> out) {
    std::fill(out.begin(), out.end(), Ort{-1, 0});
    if (size == 0)
        return;
    constexpr qsizetype kTrenner = 3; // "','"
    Trennersuche<Zeichen> trenner(p, size);
    qsizetype start = 0; // where field n begins
    int n = 1;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        const int gesucht = felder[i];
        if (gesucht < 1)
            continue;
        if (n < gesucht) {
            const qsizetype at = trenner.nte(start, gesucht - n);
            if (at < 0)
                return; // this field and every later one lie beyond the end
            start = at + kTrenner;
            n = gesucht;
        }
        qsizetype end = trenner.nte(start, 1);
        if (end < 0)
            end = size;
        qsizetype s = start;
        if (s < end && p[s] == Zeichen('\''))
            ++s;
        out[i] = {s, end - s};
    }
}

const char16_t* zeichen(QStringView v) {
    return v.utf16();
}
const char* zeichen(QByteArrayView v) {
    return v.data();
}

template <typename View> void ansichtenAus(View line, std::span<const int> felder, std::span<View> out) {
    Ort orte[16]; // filled by felderFinden
    Q_ASSERT(felder.size() <= std::size(orte));
    const auto o = std::span(orte).first(std::min(felder.size(), std::size(orte)));
    felderFinden(zeichen(line), line.size(), felder.first(o.size()), o);
    std::fill(out.begin(), out.end(), View());
    for (std::size_t i = 0; i < o.size(); ++i)
        if (o[i].start >= 0)
            out[i] = line.sliced(o[i].start, o[i].laenge);
}
} // namespace

QStringView feldAnsicht(QStringView line, int n) {
    const int felder[] = {n};
    QStringView out[1];
    feldAnsichten(line, felder, out);
    return out[0];
}

void feldAnsichten(QStringView line, std::span<const int> felder, std::span<QStringView> out) {
    ansichtenAus(line, felder, out);
}

void feldAnsichten(QByteArrayView line, std::span<const int> felder, std::span<QByteArrayView> out) {
    ansichtenAus(line, felder, out);
}

bool asciiFelder(QByteArrayView line, std::span<const int> felder, std::span<QLatin1String> out) {
    std::array<QByteArrayView, 16> f;
    const auto ansichten = std::span(f).first(std::min(felder.size(), f.size()));
    feldAnsichten(line, felder.first(ansichten.size()), ansichten);
    for (std::size_t i = 0; i < ansichten.size(); ++i) {
        const QByteArrayView v = ansichten[i];
        for (const char c : v)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        out[i] = v.isNull() ? QLatin1String() : QLatin1String(v.data(), v.size());
    }
    return true;
}

namespace {
template <bool Klein> bool gleichGewandelt(QStringView text, QStringView ziel) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) // beyond ASCII Qt's own case rules decide
            return (Klein ? text.toString().toLower() : text.toString().toUpper()) == ziel;
    if (text.size() != ziel.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (Klein && c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        else if (!Klein && c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        if (c != ziel[i].unicode())
            return false;
    }
    return true;
}
} // namespace

bool gleichKlein(QStringView text, QStringView klein) {
    return gleichGewandelt<true>(text, klein);
}

bool gleichGross(QStringView text, QStringView gross) {
    return gleichGewandelt<false>(text, gross);
}

bool gleichKlein(QByteArrayView text, QStringView klein) {
    if (text.size() != klein.size()) {
        // Beyond ASCII a lowercase may differ in length; only then is the text decoded.
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return platform::decode1252(text.toByteArray()).toLower() == klein;
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return platform::decode1252(text.toByteArray()).toLower() == klein;
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (c != klein[i].unicode())
            return false;
    }
    return true;
}

QList<QByteArrayView> zeilenMitFeld(QByteArrayView tabelle, std::span<const int> felder, QStringView klein) {
    QList<QByteArrayView> treffer;
    std::array<QByteArrayView, 16> f;
    const auto pruefen = [&](QByteArrayView zeile) {
        feldAnsichten(zeile, felder, std::span(f.data(), felder.size()));
        for (size_t i = 0; i < felder.size(); ++i)
            if (gleichKlein(f[i], klein))
                return true;
        return false;
    };
    bool ohneBuchstaben = !klein.isEmpty();
    for (const QChar c : klein)
        if (c.unicode() >= 0x80 || c.isLetter() || c == u'\r' || c == u'\n')
            ohneBuchstaben = false;
    if (!ohneBuchstaben) {
        for (const QByteArrayView zeile : platform::splitCrLfViews(tabelle))
            if (pruefen(zeile))
                treffer.append(zeile);
        return treffer;
    }
    // Without letters and beyond ASCII a matching field holds exactly the search text's bytes.
    const QByteArray muster = klein.toLatin1();
    const char* const p = tabelle.data();
    const qsizetype n = tabelle.size();
    qsizetype ab = 0;
    while (ab < n) {
        // memmem: several times faster than QByteArrayView::indexOf on a table of tens of megabytes.
        const void* gefunden = memmem(p + ab, size_t(n - ab), muster.constData(), size_t(muster.size()));
        if (!gefunden)
            break;
        const qsizetype pos = static_cast<const char*>(gefunden) - p;
        qsizetype anfang = pos;
        while (anfang > 0 && p[anfang - 1] != '\r' && p[anfang - 1] != '\n')
            --anfang;
        qsizetype ende = pos + muster.size();
        while (ende < n && p[ende] != '\r' && p[ende] != '\n')
            ++ende;
        const QByteArrayView zeile = tabelle.sliced(anfang, ende - anfang);
        if (pruefen(zeile))
            treffer.append(zeile);
        ab = ende; // the next line: each line once
    }
    return treffer;
}

QString KeyValue::trimmedValue() const {
    if (full_.isNull())
        return QString();
    qsizetype i = 0;
    while (i < full_.size() && full_[i] == QLatin1Char(' '))
        ++i;
    return nonNull(full_.mid(i));
}

KeyValue parseKeyValueLine(const QString& line) {
    QString text = line;
    text.replace(QLatin1Char('='), QLatin1Char(' '));
    KeyValue kv;
    kv.key = GetWord(text, 1);
    const QString from2 = GetWordsFrom(text, 2);
    kv.full_ = from2.isNull() ? QString() : nonNull(from2.mid(1));
    kv.first_ = GetWord(text, 2);
    return kv;
}

std::vector<KeyValue> readKeyValueFile(const QString& path, platform::ReadStatus* status) {
    const platform::TextRead read = platform::readTextFile(path);
    if (status)
        *status = read.status;
    if (!read.ok())
        return {};
    return parseKeyValueText(read.text);
}

std::vector<KeyValue> parseKeyValueText(const QString& text) {
    std::vector<KeyValue> result;
    for (const QString& line : platform::splitCrLf(text))
        if (!line.isEmpty())
            result.push_back(parseKeyValueLine(line));
    return result;
}

const KeyValue* findLastKey(const std::vector<KeyValue>& lines, const QString& key) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->key == key)
            return &*it;
    return nullptr;
}

QString mitTrenner(const QString& ordner) {
    return ordner.endsWith('/') ? ordner : ordner + '/';
}

bool istWahrWort(const QString& text) {
    return text.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace common
