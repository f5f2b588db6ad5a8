#include "common/records.h"

#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>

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
bool rohBehaltbar(const QByteArray& bytes) {
    const auto& treu = treueBytes();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Eight plain bytes (0x10..0x7F) at a time; any other byte is looked at on its own.
        if (i + 8 <= n) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if ((((w - 0x1010101010101010ULL) | w) & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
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
    fields_.append(value);
    lastWritten_ = written;
    lastFieldName_ = fieldName;
}

QString RecordBuilder::line() const {
    if (!ok())
        return QString();
    return QLatin1Char('\'') + fields_.join(kSeparator);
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
    zeilenHerstellen();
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

void Table::insertTop(const QString& line) {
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

void Table::appendLineBreak() {
    zeilenHerstellen();
    // Joined with CR LF and split again the lines come back as they are, unless one holds a
    // CR LF of its own; only then is the long way needed.
    for (const QString& l : lines_)
        if (l.contains(kCrLf)) {
            setText(text() + kCrLf);
            return;
        }
    lines_.append(QString());
}

bool Table::save() {
    if (status_ == Status::Unreadable)
        return false;
    bool geschrieben = false;
    if (roh_) {
        QString davor;
        for (const QString& l : vorne_) {
            davor += l;
            davor += kCrLf;
        }
        geschrieben = platform::writeBinaryFile(path_, platform::encode1252(davor) + rohText_);
    } else {
        geschrieben = platform::writeTextFile(path_, text());
    }
    if (!geschrieben) {
        error_ = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(fileName());
        return false;
    }
    status_ = Status::Ok;
    error_.clear();
    return true;
}

} // namespace common
