#include "common/records.h"

#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {

namespace {

const QString kSeparator = QStringLiteral("','");
const QString kStoredBreak = QStringLiteral("*__*");
const QString kCrLf = QStringLiteral("\r\n");

// Every kind of line break, CR LF counted once.
QString replaceLineBreaks(QString text, const QString& by) {
    text.replace(kCrLf, by);
    text.replace(QLatin1Char('\r'), by);
    text.replace(QLatin1Char('\n'), by);
    text.replace(QChar(QChar::ParagraphSeparator), by);
    text.replace(QChar(QChar::LineSeparator), by);
    return text;
}

// Bytes that decode to one character which encodes back to the same byte; CR and LF among them.
const std::array<bool, 256>& treueBytes() {
    static const std::array<bool, 256> tabelle = [] {
        std::array<bool, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const QByteArray b(1, char(i));
            const QString c = platform::decode1252(b);
            t[size_t(i)] = c.size() == 1 && platform::encode1252(c) == b;
        }
        return t;
    }();
    return tabelle;
}

// True when the table's bytes can be kept as read: every byte decodes to one character and
// back, and CR and LF come only as CR LF pairs, so any line splitter cuts them at the same
// places and writes them back the same.
// The first byte from i on that is below 0x10 (CR, LF and other controls) or in 0x80..0x9F
// (where the code page has gaps); n when there is none. Every other byte is kept by the code page.
qsizetype naechsteAuffaellige(const unsigned char* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    const __m128i hoch4 = _mm_set1_epi8(char(0xF0)), hoch3 = _mm_set1_epi8(char(0xE0));
    const __m128i null = _mm_setzero_si128(), x80 = _mm_set1_epi8(char(0x80));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i auffaellig = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v, hoch4), null),
                                                _mm_cmpeq_epi8(_mm_and_si128(v, hoch3), x80));
        if (const int m = _mm_movemask_epi8(auffaellig); m != 0)
            return i + std::countr_zero(unsigned(m));
    }
#endif
    for (; i < n; ++i)
        if (p[i] < 0x10 || (p[i] & 0xE0) == 0x80)
            return i;
    return n;
}

// True when the table's bytes can be kept as read: every byte decodes to one character and
// back, and CR and LF come only as CR LF pairs, so any line splitter cuts them at the same
// places and writes them back the same.
bool rohBehaltbar(const QByteArray& bytes) {
    const auto& treu = treueBytes();
    // The search passes over 0x10..0x7F and 0xA0..0xFF without looking them up: only while the
    // code page keeps every one of them.
    static const bool blockweise = [&] {
        for (int b = 0x10; b < 0x100; ++b)
            if ((b < 0x80 || b >= 0xA0) && !treu[size_t(b)])
                return false;
        return true;
    }();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (blockweise) {
            i = naechsteAuffaellige(p, i, n);
            if (i == n)
                break;
        }
        const unsigned char b = p[i];
        if (b == '\r') {
            if (i + 1 >= n || p[i + 1] != '\n')
                return false;
            i += 2;
            continue;
        }
        if (b == '\n' || !treu[b])
            return false;
        ++i;
    }
    return true;
}

struct Rohlesung {
    platform::ReadStatus status = platform::ReadStatus::Missing;
    QByteArray bytes;
};

// The file's bytes, with the statuses platform::readTextFile gives.
Rohlesung rohLesen(const QString& path) {
    Rohlesung r;
    r.status = platform::readFileBytes(path, r.bytes);
    return r;
}

} // namespace

RecordBuilder& RecordBuilder::add(const QString& value, const QString& fieldName) {
    append(replaceLineBreaks(value, QStringLiteral(" ")), fieldName);
    return *this;
}

RecordBuilder& RecordBuilder::addMultiline(const QString& value, const QString& fieldName) {
    append(replaceLineBreaks(value, kStoredBreak), fieldName);
    return *this;
}

void RecordBuilder::append(const QString& value, const QString& fieldName) {
    // The line is split at every "','" from the left. It splits back into the same values unless
    // a value (the first with the line's opening quote) holds "','", or one that is followed by
    // a separator ends in "',", which with the separator's quote reads as a separator.
    const auto refuse = [this](const QString& name) {
        error_ = QStringLiteral("Das Feld „%1“ darf die Zeichenfolge ',' nicht enthalten. "
                                "Es wurde nichts gespeichert.")
                     .arg(name);
    };
    const auto asWritten = [this](const QString& v) { return fields_.isEmpty() ? QLatin1Char('\'') + v : v; };
    if (error_.isEmpty() && !fields_.isEmpty() && lastWritten_.endsWith(QLatin1String("',")))
        refuse(lastFieldName_);
    const QString written = asWritten(value);
    if (error_.isEmpty() && written.contains(kSeparator))
        refuse(fieldName);
    if (error_.isEmpty())
        error_ = nichtSpeicherbar(value, fieldName);
    fields_.append(value);
    lastWritten_ = written;
    lastFieldName_ = fieldName;
}

QString RecordBuilder::line() const {
    if (!ok())
        return QString();
    return QLatin1Char('\'') + fields_.join(kSeparator);
}

QString nichtSpeicherbar(const QString& value, const QString& fieldName) {
    const QString zeichen = platform::nichtIn1252(value);
    if (zeichen.isEmpty())
        return QString();
    // "Ş" is "S" with a cedilla: the plain letter is offered where the code page holds it.
    QString ersatz;
    for (const QChar c : zeichen.normalized(QString::NormalizationForm_D))
        if (!c.isMark())
            ersatz += c;
    if (ersatz == zeichen || !platform::nichtIn1252(ersatz).isEmpty())
        ersatz.clear();
    return QStringLiteral("Das Feld „%1“ enthält das Zeichen „%2“, das nicht gespeichert werden kann: "
                          "die Daten kennen nur westeuropäische Schriftzeichen.\n"
                          "Bitte ersetzen Sie das Zeichen%3. Es wurde nichts gespeichert.")
        .arg(fieldName, zeichen,
             ersatz.isEmpty() ? QString() : QStringLiteral(" (etwa durch „%1“)").arg(ersatz));
}

QString multilineFromStored(const QString& stored) {
    QString text = stored;
    return text.replace(kStoredBreak, kCrLf);
}

int fieldCount(const QString& line) {
    return line.isEmpty() ? 0 : int(line.count(kSeparator)) + 1;
}

QStringList recordFields(const QString& line) {
    QStringList fields;
    if (line.isEmpty())
        return fields;
    fields = line.split(kSeparator);
    for (QString& f : fields)
        if (f.startsWith(QLatin1Char('\'')))
            f.remove(0, 1);
    return fields;
}

Felder::Felder(const QString& line) : fields_(recordFields(line)) {}

QString Felder::feld(int n) const {
    if (n < 1 || n > fields_.size())
        return QString();
    const QString& f = fields_[n - 1];
    return f.isNull() ? QString(QLatin1String("")) : f;
}

Table Table::read(const QString& folder, const QString& fileName) {
    Table t;
    t.path_ = platform::findFile(folder, fileName);
    t.name_ = fileName;
    Rohlesung r = rohLesen(t.path_);
    switch (r.status) {
    case platform::ReadStatus::Ok:
        t.status_ = Status::Ok;
        if (rohBehaltbar(r.bytes)) {
            t.roh_ = true;
            t.rohText_ = std::move(r.bytes);
        } else {
            t.lines_ = zeilenTeilen(platform::decode1252(r.bytes));
        }
        break;
    case platform::ReadStatus::Missing:
        t.status_ = Status::Missing;
        break;
    case platform::ReadStatus::Unreadable:
        t.status_ = Status::Unreadable;
        t.error_ = QStringLiteral("Die Datei %1 konnte nicht gelesen werden. Es wurde nichts geändert.")
                       .arg(t.fileName());
        break;
    }
    return t;
}

QStringList Table::zeilenTeilen(const QString& text) {
    return platform::splitCrLf(text);
}

void Table::zeilenHerstellen() const {
    if (!roh_)
        return;
    lines_ = vorne_ + zeilenTeilen(platform::decode1252(rohText_));
    vorne_.clear();
    rohText_.clear();
    roh_ = false;
}

const QStringList& Table::lines() const {
    zeilenHerstellen();
    return lines_;
}

QString Table::fileName() const {
    const QFileInfo fi(path_);
    return fi.exists() ? fi.fileName() : name_;
}

QString Table::text() const {
    zeilenHerstellen();
    return lines_.join(kCrLf);
}

void Table::setText(const QString& text) {
    crlfInZeile_ = false;
    roh_ = false;
    vorne_.clear();
    rohText_.clear();
    lines_ = zeilenTeilen(text);
}

void Table::setLines(const QStringList& lines) {
    for (const QString& l : lines)
        if (l.contains(kCrLf)) {
            setText(lines.join(kCrLf));
            return;
        }
    roh_ = false;
    vorne_.clear();
    rohText_.clear();
    crlfInZeile_ = false;
    lines_ = lines.isEmpty() ? QStringList{QString()} : lines;
}

QStringList Table::records() const {
    zeilenHerstellen();
    QStringList out;
    for (const QString& l : lines_)
        if (!l.isEmpty())
            out.append(l);
    return out;
}

QString Table::firstRecord() const {
    if (roh_) {
        for (const QString& l : vorne_)
            if (!l.isEmpty())
                return l;
        // Empty lines are CR LF pairs at the start; the first record runs to the next CR LF.
        qsizetype von = 0;
        while (von + 1 < rohText_.size() && rohText_[von] == '\r' && rohText_[von + 1] == '\n')
            von += 2;
        if (von >= rohText_.size())
            return QString();
        const qsizetype bis = rohText_.indexOf("\r\n", von);
        return platform::decode1252(rohText_.mid(von, bis < 0 ? -1 : bis - von));
    }
    for (const QString& l : lines_)
        if (!l.isEmpty())
            return l;
    return QString();
}

QString Table::firstLine() const {
    if (!roh_)
        return lines_.front();
    if (!vorne_.isEmpty())
        return vorne_.front();
    const qsizetype bis = rohText_.indexOf("\r\n");
    if (bis > 0)
        return platform::decode1252(rohText_.left(bis));
    // An empty first line, or a table of one line: the pieces as the splitter gives them.
    zeilenHerstellen();
    return lines_.front();
}

QString Table::lastRecord() const {
    if (roh_) {
        // Kept bytes end their lines with CR LF only: the last line with text is found from the
        // end, and only it is decoded.
        QByteArrayView rest(rohText_);
        while (!rest.isEmpty()) {
            const qsizetype bruch = rest.lastIndexOf(QByteArrayView("\r\n"));
            const QByteArrayView zeile = rest.sliced(bruch < 0 ? 0 : bruch + 2);
            if (!zeile.isEmpty()) {
                QString text;
                platform::decode1252Into(zeile, text);
                return text;
            }
            if (bruch < 0)
                break;
            rest = rest.first(bruch);
        }
        for (auto it = vorne_.crbegin(); it != vorne_.crend(); ++it)
            if (!it->isEmpty())
                return *it;
        return QString();
    }
    for (auto it = lines_.crbegin(); it != lines_.crend(); ++it)
        if (!it->isEmpty())
            return *it;
    return QString();
}

int Table::findByField(int field, const QString& key, Qt::CaseSensitivity cs) const {
    if (key.isEmpty())
        return -1;
    zeilenHerstellen();
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].isEmpty() && feldAnsicht(lines_[i], field).compare(key, cs) == 0)
            return i;
    return -1;
}

QList<int> Table::findAllByField(int field, const QString& key, Qt::CaseSensitivity cs) const {
    QList<int> found;
    if (key.isEmpty())
        return found;
    zeilenHerstellen();
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].isEmpty() && feldAnsicht(lines_[i], field).compare(key, cs) == 0)
            found.append(i);
    return found;
}

QStringList Table::linesWithField(int field, const QString& key) const {
    QStringList found;
    if (key.isEmpty())
        return found;
    const auto passt = [&](const QString& l) { return !l.isEmpty() && feldAnsicht(l, field) == key; };
    if (!roh_) {
        for (const QString& l : lines_)
            if (passt(l))
                found.append(l);
        return found;
    }
    for (const QString& l : vorne_)
        if (passt(l))
            found.append(l);
    // Kept bytes end every line with CR LF, so the byte search splits them as the table does;
    // only the lines whose field reads as the key in any case are decoded and compared exactly.
    const int felder[] = {field};
    QString l;
    for (const QByteArrayView zeile : zeilenMitFeld(rohText_, felder, key.toLower())) {
        platform::decode1252Into(zeile, l);
        if (passt(l))
            found.append(l);
    }
    return found;
}

namespace {
// The line's bytes when it can go into a table kept as bytes: every character encodes to a byte
// that decodes back to it, and it holds no line break.
std::optional<QByteArray> rohZeile(const QString& zeile) {
    const QByteArray b = platform::encode1252(zeile);
    if (b.size() != zeile.size())
        return std::nullopt;
    const auto& treu = treueBytes();
    for (const char c : b)
        if (c == '\r' || c == '\n' || !treu[static_cast<unsigned char>(c)])
            return std::nullopt;
    if (platform::decode1252(b) != zeile)
        return std::nullopt;
    return b;
}
} // namespace

void Table::insertTop(const QString& line) {
    zeileGesetzt(line);
    if (firstRecord().isNull()) {
        roh_ = false; // created anew
        vorne_.clear();
        rohText_.clear();
        lines_ = QStringList{line, QString()};
        return;
    }
    if (roh_)
        vorne_.prepend(line);
    else
        lines_.prepend(line);
}

void Table::appendBottom(const QString& line) {
    zeileGesetzt(line);
    if (roh_) {
        // Kept bytes end every line with CR LF: the line goes after the last one, or after a CR LF
        // that ends a last line without one.
        if (const auto b = rohZeile(line)) {
            if (!rohText_.isEmpty() && !rohText_.endsWith("\r\n"))
                rohText_.append("\r\n", 2);
            rohText_.append(*b);
            rohText_.append("\r\n", 2);
            return;
        }
    }
    zeilenHerstellen();
    if (lines_.size() == 1 && lines_.front().isEmpty()) {
        lines_ = QStringList{line, QString()};
        return;
    }
    // The last piece is what follows the last CR LF: empty when the text ends with one.
    if (lines_.back().isEmpty())
        lines_.back() = line;
    else
        lines_.append(line);
    lines_.append(QString());
}

bool Table::replaceAt(int index, const QString& line) {
    zeilenHerstellen();
    if (index < 0 || index >= lines_.size())
        return false;
    zeileGesetzt(line);
    lines_[index] = line;
    return true;
}

bool Table::removeAt(int index) {
    zeilenHerstellen();
    if (index < 0 || index >= lines_.size())
        return false;
    lines_.removeAt(index);
    if (lines_.isEmpty())
        lines_.append(QString());
    return true;
}

void Table::leereZeilenAnfuegen(qsizetype verbliebene, qsizetype anzahl) {
    const qsizetype n = anzahl - (verbliebene == 0 ? 1 : 0);
    if (n <= 0)
        return;
    appendLineBreak();
    // After one line break no line holds a CR LF of its own any more.
    if (roh_)
        for (qsizetype i = 1; i < n; ++i)
            rohText_.append("\r\n", 2);
    else
        lines_.insert(lines_.size(), n - 1, QString());
}

qsizetype Table::umschreiben(const std::function<Umschrift(QStringView zeile)>& wahl,
                             const std::function<bool(QByteArrayView zeile)>& bleibt) {
    if (roh_ && !vorne_.isEmpty()) {
        // Lines put in front of the kept bytes join them when they can be kept as bytes too:
        // the same lines, and the rewrite below stays on the bytes.
        QByteArray davor;
        for (const QString& l : std::as_const(vorne_)) {
            const auto b = rohZeile(l);
            if (!b) {
                davor.clear();
                break;
            }
            davor += *b;
            davor += "\r\n";
        }
        if (!davor.isEmpty()) {
            rohText_.prepend(davor);
            vorne_.clear();
        }
    }
    if (!roh_ || !vorne_.isEmpty()) {
        zeilenHerstellen();
        QStringList neu;
        neu.reserve(lines_.size());
        for (const QString& l : std::as_const(lines_)) {
            Umschrift u = wahl(l);
            if (u.art == Umschrift::Art::Behalten)
                neu.append(l);
            else if (u.art == Umschrift::Art::Ersetzen) {
                zeileGesetzt(u.zeile); // setLines below looks at the line ends again
                neu.append(std::move(u.zeile));
            }
        }
        const qsizetype verbliebene = neu.size();
        setLines(neu);
        return verbliebene;
    }

    // Kept bytes end their lines only with CR LF, and every byte is one character: each line is
    // found in the bytes and decoded into one reused buffer. The decisions are gathered first: a
    // replacement that cannot be kept as bytes sends the whole table the long way.
    struct Zeile {
        qsizetype anfang, laenge;
    };
    std::vector<Zeile> zeilen;
    zeilen.reserve(size_t(rohText_.size() / 64 + 1));
    {
        const char* p = rohText_.constData();
        const qsizetype n = rohText_.size();
        qsizetype von = 0;
        for (;;) {
            const void* cr = von < n ? std::memchr(p + von, '\r', size_t(n - von)) : nullptr;
            if (!cr) {
                zeilen.push_back({von, n - von});
                break;
            }
            const qsizetype bis = static_cast<const char*>(cr) - p;
            zeilen.push_back({von, bis - von});
            von = bis + 2;
        }
    }
    struct Aenderung {
        qsizetype index;
        Umschrift u;
        QByteArray roh;
    };
    std::vector<Aenderung> aenderungen;
    bool alleRoh = true;
    QString puffer;
    for (qsizetype i = 0; i < qsizetype(zeilen.size()); ++i) {
        const QByteArrayView gelesen(rohText_.constData() + zeilen[i].anfang, zeilen[i].laenge);
        if (bleibt && bleibt(gelesen))
            continue;
        platform::decode1252Into(gelesen, puffer);
        Umschrift u = wahl(puffer);
        if (u.art == Umschrift::Art::Behalten)
            continue;
        QByteArray roh;
        if (u.art == Umschrift::Art::Ersetzen) {
            const auto b = rohZeile(u.zeile);
            if (b)
                roh = *b;
            else
                alleRoh = false;
        }
        aenderungen.push_back({i, std::move(u), std::move(roh)});
    }
    qsizetype entfernt = 0;
    for (const Aenderung& a : aenderungen)
        if (a.u.art == Umschrift::Art::Entfernen)
            ++entfernt;
    const qsizetype verbliebene = qsizetype(zeilen.size()) - entfernt;
    if (aenderungen.empty())
        return verbliebene;
    if (!alleRoh) {
        zeilenHerstellen();
        for (auto it = aenderungen.rbegin(); it != aenderungen.rend(); ++it) {
            if (it->u.art == Umschrift::Art::Ersetzen) {
                zeileGesetzt(it->u.zeile);
                lines_[it->index] = it->u.zeile;
            } else
                lines_.removeAt(it->index);
        }
        if (lines_.isEmpty())
            lines_.append(QString());
        return verbliebene;
    }

    // The kept lines joined with CR LF: runs of untouched lines are copied with the line ends
    // between them, a CR LF goes in front of every piece but the first.
    const char* daten = rohText_.constData();
    const auto anfang = [&](qsizetype i) { return zeilen[size_t(i)].anfang; };
    QByteArray neu;
    neu.reserve(rohText_.size() + 256);
    bool leer = true;
    const auto stueck = [&](const char* p, qsizetype n) {
        if (!leer)
            neu.append("\r\n", 2);
        neu.append(p, n);
        leer = false;
    };
    qsizetype lauf = 0; // first line of the untouched run before the next change
    for (const Aenderung& a : aenderungen) {
        if (lauf < a.index)
            stueck(daten + anfang(lauf),
                   anfang(a.index - 1) + zeilen[size_t(a.index - 1)].laenge - anfang(lauf));
        if (a.u.art == Umschrift::Art::Ersetzen)
            stueck(a.roh.constData(), a.roh.size());
        lauf = a.index + 1;
    }
    if (lauf < qsizetype(zeilen.size()))
        stueck(daten + anfang(lauf), rohText_.size() - anfang(lauf));
    rohText_ = std::move(neu);
    return verbliebene;
}

void Table::appendLineBreak() {
    if (roh_ && !crlfInZeile_) {
        // Kept bytes hold no line break but CR LF pairs: one more pair is one more empty line.
        rohText_.append("\r\n", 2);
        return;
    }
    zeilenHerstellen();
    // Joined with CR LF and split again the lines come back as they are, unless one holds a
    // CR LF of its own; only then is the long way needed.
    if (crlfInZeile_) {
        setText(text() + kCrLf);
        return;
    }
    lines_.append(QString());
}

QByteArray Table::bytes() const {
    if (roh_ && vorne_.isEmpty())
        return rohText_; // shared, not copied
    return stuecke().join();
}

QByteArrayList Table::stuecke() const {
    if (!roh_)
        return {platform::encode1252(text())};
    QString davor;
    for (const QString& l : vorne_) {
        davor += l;
        davor += kCrLf;
    }
    // The kept bytes are shared, not copied.
    return {platform::encode1252(davor), rohText_};
}

void Table::zeileGesetzt(const QString& line) {
    crlfInZeile_ = crlfInZeile_ || line.contains(QLatin1String("\r\n"));
    if (!fremdesZeichen_.isEmpty())
        return;
    // U+FFFD comes only from bytes the decoder could not read: such a line moved from a table
    // goes back as it came.
    fremdesZeichen_ = line.contains(QChar(QChar::ReplacementCharacter))
                          ? platform::nichtIn1252(QString(line).remove(QChar(QChar::ReplacementCharacter)))
                          : platform::nichtIn1252(line);
}

QString Table::nichtSchreibbar() const {
    if (fremdesZeichen_.isEmpty())
        return {};
    return QStringLiteral("Ein Eintrag für die Datei %1 enthält das Zeichen „%2“, das nicht gespeichert "
                          "werden kann: die Daten kennen nur westeuropäische Schriftzeichen.\n"
                          "Es wurde nichts gespeichert.")
        .arg(fileName(), fremdesZeichen_);
}

bool Table::save() {
    if (status_ == Status::Unreadable)
        return false;
    if (const QString nein = nichtSchreibbar(); !nein.isEmpty()) {
        error_ = nein;
        return false;
    }
    // Under a write lock another workstation took over meanwhile nothing is written.
    if (const QString verloren = Schreibsperre::verloren(); !verloren.isEmpty()) {
        error_ = verloren;
        return false;
    }
    const bool geschrieben = platform::writeBinaryFile(path_, stuecke());
    if (!geschrieben) {
        // The lock is looked at again right before the new bytes replace the table: one found
        // another's there put nothing in place, and that is the reason told.
        Schreibsperre::neuerSchritt();
        if (const QString verloren = Schreibsperre::verloren(); !verloren.isEmpty())
            error_ = verloren;
        else
            error_ = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(fileName());
        return false;
    }
    status_ = Status::Ok;
    error_.clear();
    return true;
}

namespace {

// Field 1 of a line as GetField reads it: up to the first separator, without the opening quote.
QStringView erstesFeld(QStringView zeile) {
    const qsizetype ende = zeile.indexOf(kSeparator);
    QStringView f = ende < 0 ? zeile : zeile.first(ende);
    return f.startsWith(QLatin1Char('\'')) ? f.sliced(1) : f;
}
QByteArrayView erstesFeld(QByteArrayView zeile) {
    const qsizetype ende = zeile.indexOf(QByteArrayView("','"));
    QByteArrayView f = ende < 0 ? zeile : zeile.first(ende);
    return f.startsWith('\'') ? f.sliced(1) : f;
}

int zeichen(QChar c) {
    return c.unicode();
}
int zeichen(char c) {
    return static_cast<unsigned char>(c);
}

// The value of five ASCII digits, else -1 (in Windows-1252 bytes and in text alike).
template <class View> int fuenfStellen(View f) {
    if (f.size() != 5)
        return -1;
    int wert = 0;
    for (qsizetype i = 0; i < 5; ++i) {
        const int c = zeichen(f[i]);
        if (c < '0' || c > '9')
            return -1;
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

// The highest number of the table, wherever its line stands (a table sorted by hand or
// rewritten out of order must not give a number that is already taken), and field 1 of the last
// non-empty line.
struct Nummernstand {
    bool eineZeile = false;
    int hoechste = -1;
    int letzte = -1;
    QString letzteText; // only where it is no number
    template <class View> void zeile(View feld) {
        eineZeile = true;
        letzte = fuenfStellen(feld);
        hoechste = std::max(hoechste, letzte);
        if (letzte < 0) {
            if constexpr (std::is_same_v<View, QByteArrayView>)
                letzteText = platform::decode1252(feld.toByteArray());
            else
                letzteText = feld.toString();
        }
    }
    void zeilen(const QStringList& lines) {
        for (const QString& line : lines)
            if (!line.isEmpty())
                zeile(erstesFeld(QStringView(line)));
    }
    Stammnummer nummer(const QString& erste, const QString& datenbank, const QString& nummernname) const {
        if (!eineZeile)
            return {erste, {}};
        if (letzte < 0)
            return {{},
                    QStringLiteral("Die letzte Zeile der %1 enthält keine gültige %2 („%3“).\nEine neue %2 "
                                   "kann nicht vergeben werden; es wurde nichts gespeichert.")
                        .arg(datenbank, nummernname, letzteText)};
        if (hoechste >= 99999)
            return {{},
                    QStringLiteral("Die %1 99999 ist vergeben; eine höhere %1 gibt es nicht.\nEs wurde "
                                   "nichts gespeichert.")
                        .arg(nummernname)};
        return {QStringLiteral("%1").arg(hoechste + 1, 5, 10, QLatin1Char('0')), {}};
    }
};

} // namespace

Stammnummer naechsteStammnummer(const QStringList& lines, const QString& erste, const QString& datenbank,
                                const QString& nummernname) {
    Nummernstand stand;
    stand.zeilen(lines);
    return stand.nummer(erste, datenbank, nummernname);
}

Stammnummer naechsteStammnummer(const Table& tabelle, const QString& erste, const QString& datenbank,
                                const QString& nummernname) {
    if (!tabelle.roh_)
        return naechsteStammnummer(tabelle.lines_, erste, datenbank, nummernname);
    // Kept bytes end every line with CR LF (a LF never stands alone in them). The table is not
    // decoded: five digits in field 1 stand right after the opening quote and are followed by a
    // separator or the line's end, so they are looked at there; only the last line's field is
    // read whole, for the notice where it is no number.
    Nummernstand stand;
    stand.zeilen(tabelle.vorne_);
    const char* p = tabelle.rohText_.constData();
    const char* const ende = p + tabelle.rohText_.size();
    QByteArrayView letzteZeile;
    while (p < ende) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(ende - p)));
        const QByteArrayView zeile(p, lf ? lf - 1 - p : ende - p);
        p = lf ? lf + 1 : ende;
        if (zeile.isEmpty())
            continue;
        const qsizetype q = zeile.startsWith('\'') ? 1 : 0;
        int wert = zeile.size() >= q + 5 ? fuenfStellen(zeile.sliced(q, 5)) : -1;
        if (wert >= 0 && zeile.size() > q + 5 && !zeile.sliced(q + 5).startsWith(QByteArrayView("','")))
            wert = -1;
        stand.eineZeile = true;
        stand.letzte = wert;
        stand.hoechste = std::max(stand.hoechste, wert);
        letzteZeile = zeile;
    }
    if (!letzteZeile.isEmpty())
        stand.zeile(erstesFeld(letzteZeile));
    return stand.nummer(erste, datenbank, nummernname);
}

} // namespace common
