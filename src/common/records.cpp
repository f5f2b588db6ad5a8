#include "common/records.h"

#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QFileInfo>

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
    const platform::TextRead r = platform::readTextFile(t.path_);
    switch (r.status) {
    case platform::ReadStatus::Ok:
        t.status_ = Status::Ok;
        t.lines_ = platform::splitCrLf(r.text);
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

QString Table::fileName() const {
    const QFileInfo fi(path_);
    return fi.exists() ? fi.fileName() : name_;
}

QString Table::text() const {
    return lines_.join(kCrLf);
}

void Table::setText(const QString& text) {
    lines_ = platform::splitCrLf(text);
}

QStringList Table::records() const {
    QStringList out;
    for (const QString& l : lines_)
        if (!l.isEmpty())
            out.append(l);
    return out;
}

QString Table::firstRecord() const {
    for (const QString& l : lines_)
        if (!l.isEmpty())
            return l;
    return QString();
}

QString Table::lastRecord() const {
    for (auto it = lines_.crbegin(); it != lines_.crend(); ++it)
        if (!it->isEmpty())
            return *it;
    return QString();
}

int Table::findByField(int field, const QString& key, Qt::CaseSensitivity cs) const {
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].isEmpty() && feldAnsicht(lines_[i], field).compare(key, cs) == 0)
            return i;
    return -1;
}

QList<int> Table::findAllByField(int field, const QString& key, Qt::CaseSensitivity cs) const {
    QList<int> found;
    if (key.isEmpty())
        return found;
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].isEmpty() && feldAnsicht(lines_[i], field).compare(key, cs) == 0)
            found.append(i);
    return found;
}

void Table::insertTop(const QString& line) {
    if (firstRecord().isNull())
        lines_ = QStringList{line, QString()}; // created anew
    else
        lines_.prepend(line);
}

void Table::appendBottom(const QString& line) {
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
    if (index < 0 || index >= lines_.size())
        return false;
    lines_[index] = line;
    return true;
}

bool Table::removeAt(int index) {
    if (index < 0 || index >= lines_.size())
        return false;
    lines_.removeAt(index);
    if (lines_.isEmpty())
        lines_.append(QString());
    return true;
}

void Table::appendLineBreak() {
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
    if (!platform::writeTextFile(path_, text())) {
        error_ = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(fileName());
        return false;
    }
    status_ = Status::Ok;
    error_.clear();
    return true;
}

} // namespace common
