#pragma once
// Record and text helpers on which every table access and every small settings file rests.
//
// "Nothing to return" (missing field or word, empty input, unknown month) is the empty value,
// a null QString; an existing but empty field or word is an empty, non-null QString. Both
// compare equal to "", so callers rarely need to tell them apart.
#include "platform/textfile.h"

#include <QString>
#include <span>
#include <vector>

// Field n (from 1) of a record line: the line split at "','", one leading "'" removed from the
// piece. The empty value for n < 1, for a field beyond the end and for an empty line.
QString GetField(const QString& line, int n);
// Word n (from 1) of a text split at single blanks; two blanks in a row hold an empty word.
QString GetWord(const QString& text, int n);
// One blank and the text after its (n-1)-th blank (n <= 1: one blank and the whole text);
// the empty value when the text has fewer than n-1 blanks or is empty.
QString GetWordsFrom(const QString& text, int n);
// Pads a money text to two decimals after its comma ("12" -> "12,00", "12,5" -> "12,50").
// Does not round; a text with three or more characters after its last comma gives the empty value.
QString FormatBetrag(const QString& betrag);
// The one rule for an amount box formatted when it is left (or after a calculator used it): what
// FormatBetrag pads stays as it pads it; an amount with more than two decimals ("0,835") is
// rounded half to even to two ("0,84") and shown so; any other text stays as typed. Typed
// input is never emptied.
QString FormatBetragEingabe(const QString& betrag);
// "Januar" -> "01" ... "Dezember" -> "12", exact case; anything else the empty value.
QString MonatNummer(const QString& monat);
// Total size of the files directly in `folder` (ending in "/") that match the comma-separated
// list: "*xyz" entries compare the last three characters of the name, other entries the whole
// name, both without regard to case. A file matching two entries counts twice. Errors add nothing.
qint64 OrdnerGroesse(const QString& folder, const QString& liste);
// Minutes with a decimal comma ("3,5") as minutes and two-digit seconds ("3:30").
QString FormatMinuten(const QString& minuten);

namespace common {

// Field n of a record line as GetField reads it, as a view into the line: a null view where
// GetField gives the empty value. For comparisons that need no copy of the field.
QStringView feldAnsicht(QStringView line, int n);
// Several fields at once, each exactly as feldAnsicht reads it, found in one walk over the line:
// out[i] is field felder[i]. The numbers are ascending; out holds as many views as felder, at
// most 16.
void feldAnsichten(QStringView line, std::span<const int> felder, std::span<QStringView> out);
// The same on a line of stored bytes (Windows-1252, one byte per character): at most 16 fields.
void feldAnsichten(QByteArrayView line, std::span<const int> felder, std::span<QByteArrayView> out);
// The same fields as Latin-1 views when each of them is plain ASCII, so that they read exactly as
// the decoded line's fields; false when one is not. Lets a rewrite pass over lines it can tell
// apart on their bytes.
bool asciiFelder(QByteArrayView line, std::span<const int> felder, std::span<QLatin1String> out);
// text.toString().toLower() == klein, and toUpper() == gross, without a copy while the text is
// plain ASCII: for comparing a key field in place with a search text cased once beforehand.
bool gleichKlein(QStringView text, QStringView klein);
bool gleichGross(QStringView text, QStringView gross);
// The same on a field of stored bytes (Windows-1252): decoded, lowercased, equal to klein.
bool gleichKlein(QByteArrayView text, QStringView klein);
// The lines of a table of stored bytes in which one of the fields `felder` (ascending, at most
// 16) reads, lowercased, as `klein`; in file order, each line once. Lines are split as
// platform::splitCrLfViews splits them. A search text without letters is looked up as bytes
// first, so that only the lines holding it are split into fields.
QList<QByteArrayView> zeilenMitFeld(QByteArrayView tabelle, std::span<const int> felder, QStringView klein);

// One line of a key-value file (config.txt and the other small files): every "=" is read as a
// blank, word 1 is the key; the value comes in three forms and each reader picks one per key.
class KeyValue {
public:
    QString key;
    // Everything after the first blank, unchanged (the empty value when there is no blank).
    QString fullValue() const { return full_; }
    // The full value without its leading blanks.
    QString trimmedValue() const;
    // The text between the first and the second blank.
    QString firstWord() const { return first_; }

private:
    friend KeyValue parseKeyValueLine(const QString& line);
    QString full_, first_;
};

KeyValue parseKeyValueLine(const QString& line);
// The non-empty lines of a key-value text (CR LF lines) parsed, in order.
std::vector<KeyValue> parseKeyValueText(const QString& text);

// Reads a key-value file (CR LF lines) and returns its non-empty lines parsed, in file order.
// A file that is missing or cannot be read gives no lines; `status` tells which, when given.
std::vector<KeyValue> readKeyValueFile(const QString& path, platform::ReadStatus* status = nullptr);

// The last line with exactly this key (the one a settings reader keeps), or nullptr.
const KeyValue* findLastKey(const std::vector<KeyValue>& lines, const QString& key);

// A folder setting as it is kept: with the separator at its end (an empty text becomes "/").
QString mitTrenner(const QString& ordner);

// A stored yes/no word: "Wahr" or "True", in any case.
bool istWahrWort(const QString& text);

} // namespace common
