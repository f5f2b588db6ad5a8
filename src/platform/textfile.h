#pragma once
// Text files of the data and program folder: Windows-1252 bytes, CR LF line ends,
// every rewrite atomic. Names are matched without regard to case.
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <QStringList>
#include <QStringView>
#include <functional>

namespace platform {

enum class ReadStatus { Ok, Missing, Unreadable };

struct TextRead {
    ReadStatus status = ReadStatus::Missing;
    QString text; // decoded content; empty unless status is Ok
    bool ok() const { return status == ReadStatus::Ok; }
};

// Windows-1252 codec. A character the code page cannot hold becomes "?".
QString decode1252(const QByteArray& bytes);
// The same characters written into `out`, whose storage is reused: for going through a large
// table piece by piece without a new string per piece.
void decode1252Into(QByteArrayView bytes, QString& out);
QByteArray encode1252(const QString& text);
// The first character of `text` the code page cannot hold ("Ş", "ł", "⌀", an emoji: a surrogate
// pair counts as one character), which encode1252 would write as "?"; empty when it holds all.
QString nichtIn1252(QStringView text);

// Called with a file's path before it is opened for reading (here and by readTextFile and
// readFirstLine): the program sets it once at start (common::vorDemLesen finishes a run a writer
// left half done in the file's folder); none by default.
void setzeLesevorlauf(std::function<void(const QString& pfad)> vorlauf);

// Reads a whole file's bytes; `bytes` stays empty unless the result is Ok.
ReadStatus readFileBytes(const QString& path, QByteArray& bytes);
// The stored bytes of file `name` in `dir` (found as findFile finds it); empty when it is missing
// or cannot be read, for readers that treat both as a table without lines.
QByteArray readFileBytesOrEmpty(const QString& dir, const QString& name);
// Reads a whole file as Windows-1252 text.
TextRead readTextFile(const QString& path);
// Reads only the file's first line: the bytes up to the first CR LF (the whole file when it has
// none), decoded as Windows-1252, without the CR LF. Same status as readTextFile.
TextRead readFirstLine(const QString& path);
// Replaces the file atomically with the text encoded as Windows-1252 (the new bytes written beside
// it under a name only the program gives, platform::Neufassung), and forces it to disk with its
// folder after the rename, so the new file survives a power cut (datentraeger.h).
// The text is written as given: callers join lines with "\r\n" themselves.
bool writeTextFile(const QString& path, const QString& text);

// Splits a text at every line end: CR LF, and a lone CR or LF (the last piece is what follows
// the last line end). Joined with CR LF the lines give a CR LF text back byte for byte.
QStringList splitCrLf(const QString& text);
// The same lines as splitCrLf gives, as views into the text: for readers that look at a few
// fields of each line and keep none of them.
QList<QStringView> splitCrLfViews(QStringView text);
// The same lines of stored bytes, as views into them: a table can be gone through line by line
// without decoding it whole.
QList<QByteArrayView> splitCrLfViews(QByteArrayView bytes);
// Joins lines, each followed by CR LF.
QString joinCrLf(const QStringList& lines);

// Binary helpers for files that are not text.
bool readBinaryFile(const QString& path, QByteArray& out);
bool writeBinaryFile(const QString& path, const QByteArray& data);
// The pieces one after the other, as one file written the same way. With `mitOrdner` false the
// file's folder is not forced to disk: the caller does that once for several files.
bool writeBinaryFile(const QString& path, const QByteArrayList& stuecke, bool mitOrdner = true);

// Finds the entry `name` in `dir` without regard to case. Returns the full path of the existing
// entry, or dir + name when none exists (so a new file gets the name as given).
QString findFile(const QString& dir, const QString& name);
// True when an entry of that name exists in dir, any case.
bool fileExists(const QString& dir, const QString& name);

// Joins a folder and a file name with exactly one "/" between them.
QString joinPath(const QString& dir, const QString& name);

// True when `path`, resolved, lies inside `folder` (no "..", no symlink escape).
bool pathIsInside(const QString& path, const QString& folder);

} // namespace platform
