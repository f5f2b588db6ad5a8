#pragma once
// Read side of the appointment table Termindb.dbf for the hub's strip: day (field 1), begin
// (field 2) and subject (field 4).
#include "common/tabellen.h"
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace termine {

struct TerminZeile {
    QString Beginn;
    QString Betreff;
};

// Every day with an appointment and the appointments of `tag`, from Termindb.dbf in the data
// folder `dbPath`, its stored bytes walked once; only the lines of `tag` are decoded. A missing or
// unreadable table has no appointments.
struct Streifen {
    QList<QDate> tage;
    QList<TerminZeile> zeilen;
};
Streifen terminstreifen(const QString& dbPath, const QDate& tag);
// The same from the table's stored bytes at hand (as just written).
Streifen terminstreifen(const QByteArray& tabelle, const QDate& tag);

// "Termine: Mo. 15.06.2026"
QString ueberschrift(const QDate& tag);

} // namespace termine
