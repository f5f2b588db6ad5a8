#pragma once
// UpdateCheck.txt in the program folder: the switch of the automatic update check ("Check") and
// the day of the last automatic check whose download succeeded ("LastCheck"). Every writer
// rewrites the whole file by one rule; errors are ignored (the file is a convenience, never a
// reason to stop the user).
#include <QDate>
#include <QString>
#include <optional>

namespace update {

inline constexpr char kUpdateCheckDatei[] = "UpdateCheck.txt";

// The file's path in the program folder (found without regard to case).
QString updateCheckPfad();

// The one rewrite: each non-empty line is read as a key-value line (every "=" a blank, word 1 the
// key). A line whose key is `schluessel` (exact text, case included) becomes `zeile`, or goes when
// `zeile` is empty; every other line is written back as key, "=" and its value without leading
// blanks. When no line had the key and `anhaengen` is set, `zeile` is added at the end. Lines end
// with CR LF; empty lines go. A missing file reads as empty; a file that exists but cannot be
// read is left alone. Returns whether the file was written.
bool updateCheckUmschreiben(const QString& schluessel, const QString& zeile, bool anhaengen);

// The switch: on writes "Check=True" in place of a Check line (none is added: no line reads as
// on); off writes "Check=False", added at the end when there is none.
bool checkSchreiben(bool an);
// "LastCheck=" and the day, in place of the line or added at the end.
bool lastCheckSchreiben(const QDate& tag);
// Drops the LastCheck line, so that the next start checks at once.
bool lastCheckEntfernen();

// Word 2 of the last LastCheck line, or nothing when there is none.
std::optional<QString> letzterLastCheck();
// Whether the automatic check is due today: no LastCheck line, a value that is no date, a date
// seven or more calendar days back, or a date in the future (a clock set back, a mistyped file).
bool automatischePruefungFaellig(const QDate& heute);

} // namespace update
