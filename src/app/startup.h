#pragma once
// Rules of the start-up that need no window: the first number of a document table, the number
// record, the new-year and date-conflict decisions, and writing the number records.
#include "common/tabellen.h"
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace startup {

// The four document tables, in the order the start-up reads their first numbers.

// Field 2 of the first line of the table text (the newest record). Only the first line counts:
// a text that begins with a line break has no first number.
QString ersteNummerAusText(const QString& text);
// The same for the table file in `folder`; a missing or unreadable file has no first number.
QString ersteNummer(const QString& folder, const QString& file);

// The number record of a document table, without CR LF:
// 'short','<nummer>','<dd.mm.yyyy> ','','Datenbank Nummernupdate - Belegwerk-System
QString Nummernsatz(const QString& nummer, const QDate& datum);
// "0100/" and the year of `today`: the next document of the kind gets 0101.
QString neueJahresnummer(const QDate& today);

// Years are compared as four-character texts, as the numbers store them.
QString jahrVon(const QString& nummer);                            // its last four characters
QString jahrText(const QDate& today);                              // the last four characters of dd.mm.yyyy
bool istNeuesJahr(const QString& nummer, const QDate& today);      // today's year is later
bool istDatumskonflikt(const QString& nummer, const QDate& today); // the number's year is later

// Puts `line` in front of the table's text (a table that is missing or holds no non-empty line
// is created anew with that line). A table that exists but cannot be read is not touched. The
// table is read and written under the data folder's write lock; `noetig`, where given, looks at
// the first number (field 2 of the first line) as the table stands then and may answer that another
// installation has done the step meanwhile: then nothing is written. Returns an empty text on success or when
// nothing was needed, else the German message for the user.
QString nummernsatzVoranstellen(const QString& folder, const QString& file, const QString& line,
                                const std::function<bool(const QString& ersteNummer)>& noetig = {});

// The postings still due in the data folder `dbPath` (its due table, read without the lock as
// every reader reads; the lines of every installation), each named as the posting's notices name
// its document ("RG0101/2026"), in table order. None where the table is missing, cannot be read
// or holds none.
QStringList wartendeBuchungen(const QString& dbPath);
// The notice of a start whose catch-up could not have the data folder's lock while the postings
// named `namen` wait; empty without any.
QString wartendeBuchungenText(const QStringList& namen);

// Texts of the start-up's questions and notices.
QString keineDatenbankenText();
QString neuesJahrText(const QDate& today);
QString neueNummernText(const QDate& today);
QString datumskonfliktText();

} // namespace startup
