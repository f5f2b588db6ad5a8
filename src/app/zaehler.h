#pragma once
// The counts behind the control centre's counters and alarms. Every count reads its table whole;
// a table that is missing or cannot be read counts as empty. Empty lines are never records.
#include "common/tabellen.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace zaehler {

// The table's lines (split at CR LF); none when the file is missing or cannot be read, or while
// there is no data folder.
QStringList tabellenZeilen(const QString& folder, const QString& file);
int nichtLeere(const QStringList& lines);
// The same count over the table in the folder, on its stored bytes (no line is decoded).
int nichtLeereIn(const QString& folder, const QString& file);

struct Auftraege {
    int alle = 0;
    int nichtErledigt = 0; // status (field 24) neither "erledigt" nor "abgebrochen", exact case
};
Auftraege zaehleAuftraege(const QStringList& lines);

struct Entwuerfe {
    int alle = 0;
    int ab = 0; // index lines beginning with "AB" (offers)
    int ef = 0; // beginning with "EF" (delivery notes and invoices)
};
Entwuerfe zaehleEntwuerfe(const QStringList& lines);

struct OffeneBelege {
    int offen = 0;
    int ueberfaellig = 0; // by the 30-day rule
};
OffeneBelege zaehleOffeneBelege(const QStringList& lines, const QDate& today);
// The same count over the table in the folder, read once and looked at in place.
OffeneBelege zaehleOffeneBelegeIn(const QString& folder, const QDate& today);

// Stock positions below their minimum: the rows of the minimum-stock window's list, counted by
// the same rule (mindestbestand/unterschreitung.h).
int zaehleUnterMindestbestand(const QStringList& lines);
// The same count over the stock table in the folder, read once and looked at in place.
int zaehleUnterMindestbestandIn(const QString& folder);

// The start-up's two alarms, each table read once: stock below its minimum and the open and
// overdue documents. No widgets and no shared state: it may run off the GUI thread.
struct Startzahlen {
    int unterMindestbestand = 0;
    OffeneBelege offeneBelege;
};
Startzahlen zaehleStartzahlen(const QString& folder, const QDate& today);

// Caption of the open-documents button: "12 offene Belege".
QString offeneBelegeText(int n);
// The overdue warning for n > 0.
QString ueberfaelligText(int n);

} // namespace zaehler
