#pragma once
// Dates as the tables and the user write them: dd.MM.yyyy.
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace common {

// "dd.MM.yyyy"; the empty value for an invalid date.
QString germanDate(const QDate& date);

// Reads d.M.yyyy or dd.MM.yyyy (blanks around allowed). A two-digit year is read as Windows
// reads it: 00-29 is 20xx, 30-99 is 19xx. Only real calendar days in the years 100 to 9999
// (the range of a Windows date) count.
std::optional<QDate> parseGermanDate(QStringView text);
bool isGermanDate(const QString& text);

} // namespace common
