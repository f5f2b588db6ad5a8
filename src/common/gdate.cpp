#include "common/gdate.h"

#include <QRegularExpression>

namespace common {

QString germanDate(const QDate& date) {
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

std::optional<QDate> parseGermanDate(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4}|[0-9]{2})")));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    else if (year < 100)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isGermanDate(const QString& text) {
    return parseGermanDate(text).has_value();
}

} // namespace common
