#pragma once
// A small Word template built in the test: body with a split placeholder and a text box, one
// header, one footer, an image-like binary entry. Plus helpers to look into saved packages.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace wordtest {

using Entries = QList<QPair<QString, QByteArray>>;

// Paragraphs of the body, in order:
//   "Kunde [KDNr]", "Summe: [Be|tr|ag] EUR" (three runs: plain, bold, italic), "[Text1]",
//   "Vor [Datum]" with a text box holding "[Wohnort]" between the two runs, "[FA1]".
// Header: "[FA1]", footer: "[FA1] [FB1]".
Entries templateEntries(bool asTemplate = true);
QByteArray imageBytes();
// A body part made of the given paragraphs (each a list of run texts).
QByteArray bodyXml(const QList<QStringList>& paragraphs);

bool writeZip(const QString& path, const Entries& entries);

struct RawEntry {
    QByteArray raw;
    quint32 crc = 0;
    int method = -1;
};
QStringList zipNames(const QString& path);
QByteArray zipEntry(const QString& path, const QString& name);
RawEntry zipRawEntry(const QString& path, const QString& name);

// Joined run texts of each paragraph of an entry.
QStringList paragraphs(const QString& path, const QString& name);

} // namespace wordtest
