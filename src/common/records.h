#pragma once
// The one record writer for every table, and the shared table helper: read a table file whole,
// find a record by its key field, add at the top or bottom, replace, remove, rewrite atomically.
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace common {

// Builds a record line: "'" and the fields joined by "','". A value holding "','", or any other
// value that would shift the fields when the line is split again (one ending in "'," before the
// next field, a first one beginning with ",'"), is refused and nothing may be saved; so is a value
// holding a character the tables cannot hold (they are Windows-1252: "Ş", "ł", "⌀"), which would
// be stored as "?".
class RecordBuilder {
public:
    // A single-line field: a line break becomes a blank.
    RecordBuilder& add(const QString& value, const QString& fieldName);
    // A text with line breaks: CR LF, LF, CR and the paragraph and line separators become "*__*".
    RecordBuilder& addMultiline(const QString& value, const QString& fieldName);

    bool ok() const { return error_.isEmpty(); }
    // The message for the first refused field; empty while ok().
    QString error() const { return error_; }
    // The record line without its CR LF; empty when a field was refused.
    QString line() const;
    int fieldCount() const { return int(fields_.size()); }

private:
    void append(const QString& value, const QString& fieldName);
    QStringList fields_;
    QString error_;
    QString lastWritten_; // the last value as it stands in the line
    QString lastFieldName_;
};

// The notice refusing a value with a character the tables cannot hold (see RecordBuilder), naming
// the box and the character and, where the character is a letter with a mark, its plain letter
// ("S" for "Ş"); empty when the code page holds every character of `value`. For every writer of
// typed text into the data folder, tables and other files alike.
QString nichtSpeicherbar(const QString& value, const QString& fieldName);

// A stored multi-line text with its line breaks back as CR LF.
QString multilineFromStored(const QString& stored);
// Number of fields of a record line (0 for an empty line).
int fieldCount(const QString& line);
// All fields of a record line, each read as GetField reads it.
QStringList recordFields(const QString& line);

// A record line split once; field n reads exactly as GetField(line, n): the empty value for
// n < 1, for a field beyond the end and for an empty line, an existing empty field an empty,
// non-null text, one leading "'" removed from each piece. Record readers build from one split
// instead of calling GetField once per field.
class Felder {
public:
    Felder() = default;
    explicit Felder(const QString& line);

    QString feld(int n) const;
    QString operator()(int n) const { return feld(n); }
    // Number of fields (0 for an empty line).
    int size() const { return int(fields_.size()); }

private:
    QStringList fields_;
};

// What Table::umschreiben does with one line.
struct Umschrift {
    enum class Art { Behalten, Ersetzen, Entfernen };
    Art art = Art::Behalten;
    QString zeile; // the new line, for Ersetzen
    static Umschrift behalten() { return {}; }
    static Umschrift ersetzen(QString zeile) { return {Art::Ersetzen, std::move(zeile)}; }
    static Umschrift entfernen() { return {Art::Entfernen, QString()}; }
};

struct Stammnummer;

class Table {
public:
    enum class Status { Ok, Missing, Unreadable };

    // Reads folder/fileName, the name matched without regard to case.
    static Table read(const QString& folder, const QString& fileName);

    Status status() const { return status_; }
    QString path() const { return path_; }
    // The name shown in messages: the file's own name when it exists.
    QString fileName() const;

    QString text() const;
    void setText(const QString& text);
    // The same lines as setText(lines joined with CR LF), without joining and splitting when no
    // line holds a CR LF of its own.
    void setLines(const QStringList& lines);

    // The text split at every line end (CR LF, a lone CR or LF), empty pieces kept (the piece
    // after the last line end too); joined with CR LF they give a CR LF text back exactly, and
    // a table with other line ends is written back with CR LF. Indexes below refer to this list
    // and hold until the next change.
    const QStringList& lines() const;
    // The non-empty lines.
    QStringList records() const;
    QString firstRecord() const; // empty value when there is none
    // lines().front(), read without splitting the rest of the table.
    QString firstLine() const;
    // The last non-empty line of lines(); a table kept as its bytes decodes only that line.
    QString lastRecord() const;

    // Index into lines() of the first line whose field `field` equals `key` exactly; -1 when
    // there is none or the key is empty.
    int findByField(int field, const QString& key, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    QList<int> findAllByField(int field, const QString& key,
                              Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The lines whose field `field` equals `key` exactly, in file order. A table kept as its
    // bytes is searched on them: only the lines found are decoded.
    QStringList linesWithField(int field, const QString& key) const;

    // A new first record. A missing table or one without a non-empty line is created anew.
    void insertTop(const QString& line);
    // A new last record, with a CR LF in front when the text does not end with one.
    void appendBottom(const QString& line);
    // False for an index outside lines().
    bool replaceAt(int index, const QString& line);
    // Removes the line and its CR LF.
    bool removeAt(int index);
    // Goes through lines() once, in order, and keeps, replaces or removes each line as `wahl`
    // decides (the same lines as replaceAt/removeAt on each). A table kept as its bytes stays so:
    // the lines no one changes are copied as bytes, not decoded into lines and encoded again.
    // Returns how many lines are left; with none left the table is the empty text.
    // `bleibt`, where given, looks at a line of kept bytes first (Windows-1252, one byte per
    // character): a line it answers true for is kept without being decoded or shown to `wahl`.
    // It may answer true only for lines `wahl` would keep, and `wahl` must not count on seeing them.
    qsizetype umschreiben(const std::function<Umschrift(QStringView zeile)>& wahl,
                          const std::function<bool(QByteArrayView zeile)>& bleibt = {});
    // `anzahl` empty lines after the lines a rewrite left, as when each is a CR LF written after
    // every one of them: with no line left, the first empty line is the empty text itself.
    void leereZeilenAnfuegen(qsizetype verbliebene, qsizetype anzahl);
    // One CR LF more after the text: the same lines as setText(text() + "\r\n"), without joining
    // and splitting the whole text again.
    void appendLineBreak();

    // The bytes save() writes: the text in Windows-1252.
    QByteArray bytes() const;
    // The same bytes in pieces that joined give bytes(), for writing without copying a large
    // table together: the lines put in front of the bytes kept from the file, then those bytes.
    QByteArrayList stuecke() const;
    // Writes the text atomically. Refuses (false, nothing written) when the file exists but
    // could not be read, so such a table is never overwritten, and when a line put in holds a
    // character the code page cannot hold.
    bool save();
    // Why save() would refuse to write this text (a line put in holds a character the code page
    // cannot hold), as save() words it; empty when it can be written. A run over several tables
    // asks it of each before it writes any.
    QString nichtSchreibbar() const;
    // German text for the caller's message box after a failed read or save; empty otherwise.
    QString errorMessage() const { return error_; }

private:
    // The one place where decoded text becomes lines.
    static QStringList zeilenTeilen(const QString& text);
    // Decodes and splits the bytes kept from the file; afterwards lines_ holds every line.
    void zeilenHerstellen() const;

    QString path_;
    QString name_;
    Status status_ = Status::Missing;
    // A table read from a file is kept as its bytes until its lines are asked for: new first
    // records go into vorne_, and the untouched bytes are written back as they were read. Only
    // bytes that decode and encode back to themselves and whose lines the splitter would write
    // back unchanged are kept this way (see roh_ in records.cpp).
    mutable bool roh_ = false;
    mutable QStringList vorne_;  // lines before the kept bytes, while roh_
    mutable QByteArray rohText_; // the kept bytes, while roh_
    mutable QStringList lines_{QString()};
    // Some line may hold a CR LF of its own (put in by insertTop, appendBottom, replaceAt or a
    // rewrite); read and split lines never do.
    bool crlfInZeile_ = false;
    // The first character of a line put in that the code page cannot hold: save() then refuses,
    // so that no door writes it as "?" (the record writer refuses it first, naming the box).
    QString fremdesZeichen_;
    void zeileGesetzt(const QString& line);
    QString error_;
    friend Stammnummer naechsteStammnummer(const Table&, const QString&, const QString&, const QString&);
};

// The next five-digit number of a master table (customers, suppliers): `erste` for a table
// without records, else the highest five-digit number in field 1 of its lines plus one, wherever
// that line stands, so a table out of number order never gives a number that is taken. A last
// non-empty line whose number is not five digits, or a highest number of 99999, gives no number
// but a message naming the table (`datenbank`, e.g. "Kundendatenbank") and its number
// (`nummernname`, e.g. "Kundennummer").
struct Stammnummer {
    QString nummer;
    QString fehler;
    bool ok() const { return fehler.isEmpty(); }
};
Stammnummer naechsteStammnummer(const QStringList& lines, const QString& erste, const QString& datenbank,
                                const QString& nummernname);
// The same for a table as read: one kept as its bytes is not decoded for it.
Stammnummer naechsteStammnummer(const Table& tabelle, const QString& erste, const QString& datenbank,
                                const QString& nummernname);

} // namespace common
