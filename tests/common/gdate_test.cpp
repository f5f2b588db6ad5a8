/*
 * Checks that German dates are written as zero-padded day.month.year and read back leniently.
 * Writing is compared with fixed strings. Reading is checked twice: against a table of texts with
 * known dates, and against a regular expression that works out the expected date on its own.
 */
#include "common/gdate.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(GermanDate, Writes) {
    EXPECT_EQ(common::germanDate(QDate(2026, 6, 5)), "05.06.2026");
    EXPECT_EQ(common::germanDate(QDate(2007, 12, 31)), "31.12.2007");
    // A null date is written as an empty text, not as zeros.
    EXPECT_TRUE(common::germanDate(QDate()).isEmpty());
}

TEST(GermanDate, Reads) {
    struct Case {
        const char* text;
        QDate expected; // invalid: no date
    };
    // Two-digit years turn at 30: "31.12.29" is 2029, "1.1.30" is 1930. Four-digit years count
    // from 0100 on, so "0099" is refused and not taken for 1999.
    const Case cases[] = {
        {"05.06.2026", QDate(2026, 6, 5)},
        {"5.6.2026", QDate(2026, 6, 5)},
        {" 5.06.2026 ", QDate(2026, 6, 5)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"31.12.29", QDate(2029, 12, 31)},
        {"1.1.30", QDate(1930, 1, 1)},
        {"01.01.00", QDate(2000, 1, 1)},
        {"01.01.99", QDate(1999, 1, 1)},
        {"01.01.0100", QDate(100, 1, 1)},
        {"29.02.2023", QDate()},
        {"31.04.2026", QDate()},
        {"32.01.2026", QDate()},
        {"0.01.2026", QDate()},
        {"1.13.2026", QDate()},
        {"05.06.026", QDate()},
        {"05.06.20266", QDate()},
        {"005.06.2026", QDate()},
        {"05-06-2026", QDate()},
        {"5.6.", QDate()},
        {"05.06.2026x", QDate()},
        {"01.01.0099", QDate()},
        {"", QDate()},
        {"\u0660\u0665.06.2026", QDate()}, // digits of another script
    };
    for (const auto& c : cases) {
        const auto d = common::parseGermanDate(QString::fromUtf8(c.text));
        EXPECT_EQ(common::isGermanDate(QString::fromUtf8(c.text)), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            // ASSERT ends the test here, because dereferencing an empty optional below would be
            // undefined.
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_EQ(*d, c.expected) << c.text;
        } else {
            EXPECT_FALSE(d.has_value()) << c.text;
        }
    }
}

TEST(GermanDate, TenCharacterFormReadsAsThePattern) {
    // Day, month and year at their edges, and a non-digit in every place.
    const QStringList texts = {"01.01.2026", "31.12.1999", "29.02.2024", "29.02.2023", "00.01.2026",
                               "32.01.2026", "15.00.2026", "15.13.2026", "15.06.0099", "15.06.0100",
                               "1a.06.2026", "15.0b.2026", "15.06.20x6", "15-06-2026", "15.06.2026",
                               " 5.06.2026", "15.06.202 ", "١٥.06.2026"};
    const QRegularExpression pattern("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4}|[0-9]{2})$");
    for (const QString& t : texts) {
        const auto m = pattern.match(t.trimmed());
        std::optional<QDate> erwartet;
        // The 100 limit also drops two-digit years, which the parser does accept; a text such as
        // "15.06.26" added above would fail.
        if (m.hasMatch() && m.captured(3).toInt() >= 100) {
            const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
            if (d.isValid())
                erwartet = d;
        }
        // Two empty optionals compare equal, so this covers refused texts too.
        EXPECT_EQ(common::parseGermanDate(t), erwartet) << t.toStdString();
    }
}
