#pragma once
// The rules of the support file transfer, without sockets: which files travel as text, the name
// on the wire, the header and text lines, which received names and sizes are taken at all, where
// a customer installation stores a received file, how a "GETFILES" request is resolved to files,
// the support side's rewrite of a received config.txt, and the progress texts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace fernwartung {

namespace wort {
inline const QString SENDDATA = QStringLiteral("SENDDATA");
inline const QString SENDDATEI = QStringLiteral("SENDDATEI");
inline const QString EOF_ = QStringLiteral("EOF");
inline const QString ENDSENDDATA = QStringLiteral("ENDSENDDATA");
inline const QString GETFILES = QStringLiteral("GETFILES");
inline const QString DateienRCV = QStringLiteral("DateienRCV?");
inline const QString DateiRCVTrue = QStringLiteral("DateiRCVTrue");
inline const QString DateiRCVFalse = QStringLiteral("DateiRCVFalse");
inline const QString SendData = QStringLiteral("SendData?");
inline const QString SendDataTrue = QStringLiteral("SendDataTrue");
inline const QString SendDataFalse = QStringLiteral("SendDataFalse");
inline const QString SendDateien = QStringLiteral("SendDateien?");
inline const QString SendDateienTrue = QStringLiteral("SendDateienTrue");
inline const QString SendDateienFalse = QStringLiteral("SendDateienFalse");
inline const QString BackupOK = QStringLiteral("BackupOK");
} // namespace wort

// Raw chunks of a binary file.
inline constexpr qint64 Blockgroesse = 8192;

// The largest file (and the largest total of text lines) a receiver takes; a header announcing
// more is refused before anything is written. Tests lower it.
inline qint64 MaxDateigroesse = qint64(1) << 30;

// A name whose last three characters, in lower case, are dbf, txt, tmp or grp travels line by
// line; every other name as raw bytes.
bool istTextdatei(const QString& name);
// The name as it travels: every blank replaced by "_".
QString leitungsname(const QString& name);

// Whether a received name may become a file: one path component without "/", "\", "..",
// control characters or a leading "-", not empty, at most 255 bytes, and a name Windows can hold
// (none of : * ? " < > |). Both sides take files by this one rule.
bool sichererName(const QString& name);
// Programs by name (exe, com, bat, cmd, msi, scr, pif, vbs, ps1, sh, desktop, appimage, dll, so,
// run) and by their first bytes (ELF, a Windows program, a script).
bool ausfuehrbarerName(const QString& name);
bool ausfuehrbarerInhalt(const QByteArray& anfang);

// A list of the protocol: entries split at every ",", an empty entry keeps its place.
QStringList listeTeilen(const QString& liste);

// A header line ("SENDDATA"/"SENDDATEI") or text line as the receiver reads it.
struct Kopfzeile {
    QString wort;
    QString name;
    qint64 nummer = 0; // word 3: position in the sender's list, from 1
    qint64 anzahl = 0; // word 4: highest position of that list
    qint64 feld5 = 0;  // line number (text) or size (binary)
    qint64 feld6 = 0;  // line count (text)
    qint64 gesamt = 0; // word 7
    QByteArray text;   // everything after the blank that follows word 7
};
// Nothing when a word is missing or words 3 to 7 are not non-negative whole numbers.
std::optional<Kopfzeile> kopfzeileLesen(const QByteArray& zeile);

QByteArray textzeile(const QString& name, qint64 nummer, qint64 anzahl, qint64 zeile, qint64 zeilen,
                     qint64 gesamt, const QByteArray& text);
QByteArray binaerkopf(const QString& kopfwort, const QString& name, qint64 nummer, qint64 anzahl,
                      qint64 groesse, qint64 gesamt);
// The lines of a text file split at every CR LF (a final CR LF gives an empty last line; an
// empty file gives none).
QList<QByteArray> textzeilen(const QByteArray& inhalt);

// Where a customer installation stores a received file: tables, drafts, group files, Word
// templates and every other non-program file in the data folder, config.txt in the program
// folder. Nothing for a program: a customer installation takes no programs over the line.
std::optional<QString> kundenziel(const QString& name, const QString& datenordner,
                                  const QString& programmordner);

// Whether the old file of this name is kept beside a new one (config.txt and the tables).
bool alteFassungBehalten(const QString& name);
// The name of that copy: the name and ".bak".
QString alteFassungName(const QString& name);

// The support side's copy of a customer's config.txt: every line whose first six characters in
// lower case are "abpath", "rgpath" or "dbpath" becomes that key (ABPath=, RGPath=, DBPath=) and
// `ordner`; every other line stays. Lines are joined by CR LF, each followed by one.
QString configUmlenken(const QString& text, const QString& ordner);

// Every name the file-choice dialog can request (lower case), the patterns excluded.
const QStringList& anforderbareNamen();

// One entry of a resolved "GETFILES" request.
struct Anforderungseintrag {
    QString name; // as requested (or found by a pattern), blanks on the left removed
    QString pfad; // the file sent; empty: nothing is sent for this place
    bool text = false;
};
struct Anforderung {
    std::vector<Anforderungseintrag> eintraege; // by position, from 0
    qint64 gesamt = 0;                          // bytes of every file that will be sent
};
// Resolves a requested list: "*.GRP" and "*.TMP" are replaced by empty places and the group
// files and drafts of the data folder are appended; every name is looked up without regard to
// case in the folder of its kind (dbf, tmp, grp, dot, rtf: data folder; txt, exe: program
// folder). Only names the dialog offers and the files the patterns find are served; a name that
// is not, a missing, unreadable or not regular file, and a binary file of 0 bytes keep their
// place with nothing sent for them.
Anforderung anforderungAufloesen(const QString& liste, const QString& datenordner,
                                 const QString& programmordner);

// The texts of a progress tick for `uebertragen` of `gesamt` bytes with `intervall` bytes in
// the last two seconds: "Transfer: ..." and the remaining time (nothing when it cannot be told).
struct Fortschrittstexte {
    QString anzahl;
    std::optional<QString> aktion;
};
std::optional<Fortschrittstexte> fortschrittstexte(qint64 uebertragen, qint64 gesamt, qint64 intervall);

} // namespace fernwartung
