#pragma once
// The supplier table Lieferantendb.dbf: the record, the supplier number from 90000 and the three
// writes (add, replace, delete), the search and the text a supplier leaves in an article slot.
#include "common/records.h"
#include "common/stammtabelle.h"
#include "kunden/kundendb.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace lieferanten {

// One supplier, field n of the record line. The members bear the names of the editor's boxes;
// fields 3 to 30 and the field-by-field work are those of every master record.
struct Lieferant : common::Stammsatz<Lieferant> {
    static constexpr int kFelder = 38;
    static constexpr int kPasswort = 37;

    QString LFNr;                  // 1: five digits from 90000, the key
    QString LFName;                // 2
    QString Bank, KTO, BLZ, ZZiel; // 31-34
    QString UKDNr;                 // 35: our customer number at the supplier
    QString ZugName, ZugPW;        // 36, 37: login to the supplier's ordering system
    QString Erfassdatum;           // 38: day of the first save, kept by every later save

    static std::span<const common::EigenesFeld> eigeneFelder();
    static const std::array<QString Lieferant::*, kFelder>& mitglieder();

    // The shared address fields as a customer value, for the letter and the data sheet that
    // suppliers share with customers (LFNr as KDNr, LFName as KDName).
    kunden::Kunde alsKunde() const;
    // The text an article's supplier slot takes: number, name and town, one blank between.
    QString slottext() const;
};

// The supplier table's number and writes (common::Stammdaten): the first number is "90000",
// the next the highest number in field 1 plus one; add, replace and delete by LFNr, each
// rewrite ending with one more empty line; its lines, none when it is missing or unreadable.
const common::Stammdaten<Lieferant>& lieferantendb();
using Lieferantennummer = common::Stammnummer;
using common::Loeschergebnis;
using common::Schreibergebnis;

// The lines that contain the search text, both lower-cased, in file order. The whole raw line
// counts (separators included) except the ordering-system password, which no search reveals.
QStringList sucheLieferanten(const QStringList& lines, const QString& suchtext);

// The same over the stored bytes of the table, read as the search window shows them: per hit
// its fields 1 to 5 (LFNr, LFName, Straße, PLZ, Wohnort). Only the hits are decoded.
std::vector<QStringList> sucheLieferantenZeilen(const QByteArray& tabelle, const QString& suchtext);
// The stored bytes of the table; empty when it is missing or cannot be read.
QByteArray lieferantenBytes(const QString& dbPath);

// The last line whose field 1 equals the number exactly.
std::optional<Lieferant> findeLieferant(const QStringList& lines, const QString& lfnr);

} // namespace lieferanten
