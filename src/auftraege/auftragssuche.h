#pragma once
// The order search: the list rows of the order table, found by the order number or by any text
// of the record, with done orders hidden on request, and the colour of an order's status.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace auftraege {

// One list row: fields 1, 3, 7, 16, 17, 25, 27 and 24 of a record.
struct Listenzeile {
    QStringList spalten; // eight cells
    QString status() const { return spalten.value(7); }
    QString nummer() const { return spalten.value(0); }
};
Listenzeile listenzeile(const QString& zeile);

// A typed order number with zeros put in front up to seven characters; a longer one as typed.
QString nummerAuffuellen(const QString& eingabe);

struct Suchanfrage {
    QString nummer;             // already filled with zeros; when set, the text is not looked at
    QString text;               // found anywhere in the record line, without regard to case
    bool ohneErledigte = false; // leaves out status "erledigt" (exact)
};
// The rows of the matching non-empty lines in table order (newest first).
std::vector<Listenzeile> auftraegeSuchen(const QStringList& zeilen, const Suchanfrage& anfrage);
// The same on the table's stored bytes (Windows-1252): each line is looked at in place, the text
// sought in a copy of the table with capitals made small byte by byte, and only the lines taken
// are decoded.
std::vector<Listenzeile> auftraegeSuchen(const QByteArray& tabelle, const Suchanfrage& anfrage);
// The table's lines; none when it is missing or cannot be read.
QStringList auftragszeilen(const QString& datenordner);
// The table's stored bytes; empty when it is missing or cannot be read.
QByteArray auftragsbytes(const QString& datenordner);

// The text colour of a row by its status (compared in lower case); none for any other status.
std::optional<QColor> statusFarbe(const QString& status);

} // namespace auftraege
