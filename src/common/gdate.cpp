/*
 * Converts between QDate and the text form dd.MM.yyyy. Ten-character texts with dots in the usual
 * places are read digit by digit, others by a regular expression; either way QDate checks the
 * calendar, so 31.02.2024 is refused.
 */
#include "common/gdate.h"

#include <QRegularExpression>

namespace common {

QString germanDate(const QDate& date) {
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

std::optional<QDate> parseGermanDate(QStringView text) {
    // The usual stored form "dd.mm.yyyy" is read directly; every other text goes the long way.
    if (text.size() == 10 && text[2] == u'.' && text[5] == u'.') {
        int ziffern[8];
        int k = 0;
        for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            const char16_t c = text[i].unicode();
            // A non-digit leaves k below 8 and sends the text on to the pattern. " 4.11.2024" has
            // ten characters and both dots in place, fails here on its blank, and is read below
            // after trimming.
            if (c < u'0' || c > u'9')
                break;
            ziffern[k++] = c - u'0';
        }
        if (k == 8) {
            const int year = ziffern[4] * 1000 + ziffern[5] * 100 + ziffern[6] * 10 + ziffern[7];
            if (year < 100)
                return std::nullopt;
            const QDate date(year, ziffern[2] * 10 + ziffern[3], ziffern[0] * 10 + ziffern[1]);
            if (!date.isValid())
                return std::nullopt;
            return date;
        }
    }
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4}|[0-9]{2})")));
    const auto m = pattern.match(text.trimmed().toString());
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // The count of written digits decides, not the value: "29" becomes 2029 and "30" becomes 1930,
    // while "0029" stays 29 and is refused.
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
