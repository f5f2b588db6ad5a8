#pragma once
// The customer table Kundendb.dbf: the record, the customer number and the three writes
// (add, replace, delete). Everything else only reads it.
#include "common/records.h"
#include "common/stammtabelle.h"
#include "common/tabellen.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <span>

namespace kunden {

// One customer, field n of the record line. The members bear the names of the editor's boxes;
// fields 3 to 30 and the field-by-field work are those of every master record.
struct Kunde : common::Stammsatz<Kunde> {
    static constexpr int kFelder = 31;

    QString KDNr;        // 1: five digits, the key
    QString KDName;      // 2
    QString Erfassdatum; // 31: day of the first save, kept by every later save

    static std::span<const common::EigenesFeld> eigeneFelder();
    static const std::array<QString Kunde::*, kFelder>& mitglieder();
};

// The customer table's number and writes (common::Stammdaten): the first number is "00100",
// the next the highest number in field 1 plus one; add, replace and delete by KDNr, each
// rewrite ending with one more CR LF; its lines, none when it is missing or unreadable.
const common::Stammdaten<Kunde>& kundendb();
using Kundennummer = common::Stammnummer;
using common::Loeschergebnis;
using common::Schreibergebnis;

// The stored bytes of the table (Windows-1252); empty when it is missing or cannot be read.
QByteArray kundentabelle(const QString& dbPath);

// The customer search: the lines that contain the search text, both lower-cased (as
// QString::toLower lower-cases them), in file order. The whole raw line counts, quotes and
// separators included; an empty text matches every non-empty line.
QStringList sucheKunden(const QStringList& lines, const QString& suchtext);
// The same search on the stored bytes of the table, the lines as views into them, without
// decoding the table: the shared byte search common::zeilenMitText (common/textsuche.h). The
// search windows of the customers and of the group members both search this way.
QList<QByteArrayView> sucheKunden(QByteArrayView tabelle, const QString& suchtext);

// The last line whose field 1 equals the number exactly.
std::optional<Kunde> findeKunde(const QStringList& lines, const QString& kdnr);
// The same over lines looked at in place: only the found line is read as a record.
std::optional<Kunde> findeKunde(const QList<QStringView>& lines, const QString& kdnr);
// The same over the customer table of the folder, read once (nothing when it is missing or
// cannot be read).
std::optional<Kunde> findeKundeIn(const QString& dbPath, const QString& kdnr);

} // namespace kunden
