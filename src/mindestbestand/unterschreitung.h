#pragma once
// The stock positions below their minimum: the one rule behind the minimum-stock window's list
// and the control centre's below-minimum count, so that both always agree.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

namespace mindestbestand {

// One row of the below-minimum list, as the stock table's lines produce it, in their order.
// A quantity position is a row of its own when its stock is less than its minimum; a single-item
// article is one row ("mehrere") when it has fewer pieces in store than the minimum of the
// position being looked at, made by the first position of the article that finds this. A
// position without a minimum never counts; stock or minimum that is no number counts as below
// (a damaged line is shown rather than hidden), and so does a single item's unreadable minimum.
// Articles already listed are compared by their whole number, never as a part of another.
struct Unterschreitung {
    qsizetype zeile = 0;  // index of the line that made the row
    bool mehrere = false; // the row of a single-item article
    int stueck = 0;       // its pieces: the non-empty lines carrying the article number
};

// Each line is read once (fields 2, 4 and 5 in place; the single-item flag only for a position
// below its minimum); pieces are tallied per article number in the same walk.
std::vector<Unterschreitung> unterschreitungen(const QList<QStringView>& zeilen);
// The same on the stored bytes of the table (Windows-1252, one byte per character).
std::vector<Unterschreitung> unterschreitungen(const QList<QByteArrayView>& zeilen);

// A row of the minimum-stock window's position list, as the list shows it: the texts as stored.
struct Bestandszeile {
    QString LagerNr; // "mehrere" for a single-item article
    QString ArtNr;
    QString Bezeichnung;
    QString Hersteller;
    QString VK;
    QString MindestMenge;
    QString IstBestand; // stock, or the pieces of a single-item article
    bool operator==(const Bestandszeile&) const = default;
};

inline const QString kMehrere = QStringLiteral("mehrere");

// The position row of a stock line: fields 1, 2, 3, 20, 32, 5 and 4.
Bestandszeile positionszeile(QStringView zeile);

// The below-minimum list over the stock table in the folder, read once; a table that is missing
// or cannot be read gives no rows.
std::vector<Bestandszeile> unterMindestbestandListe(const QString& ordner);
// Its number of rows, without building the rows: the control centre's count.
int unterMindestbestandAnzahl(const QString& ordner);

} // namespace mindestbestand
