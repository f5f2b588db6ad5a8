/*
 * Pins down the decimal type behind the amounts: which texts are numbers, how values are rounded
 * and printed, that arithmetic keeps its digits and how overflow is carried along. num() turns
 * German text into a value and str() turns printed results into something gtest can compare and
 * show. Values keep eighteen decimal places while toText() shows fifteen significant digits, so
 * differences in the last places are compared as values and not as text. The last tests cover the
 * helpers that format an amount with two places and decide whether a text is a number.
 */
#include "common/amount.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using common::Decimal;
using common::DotMode;

namespace {

// A text that does not parse is recorded as a failure and replaced by zero, so the test goes on
// without dereferencing an empty optional.
Decimal num(const char* text) {
    const auto d = Decimal::parse(QString::fromUtf8(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

std::string str(const QString& s) {
    return s.toStdString();
}

} // namespace

// Accepted texts are checked through toText(), so the expected column holds the normalised form:
// leading and trailing zeros, a plus sign and the minus of a zero disappear.
TEST(Decimal, ParseGermanText) {
    struct Case {
        const char* text;
        DotMode dots;
        const char* expected; // nullptr: no number
    };
    // With a comma in the text, DecimalPoint treats the dot as a thousands dot: "1.234,5" is
    // accepted and "12.34,5" is not. The limit of 15 digits counts the integer part before
    // printing: "-999999999999999,5" is accepted, and printing it with 15 digits then rounds it to
    // -1000000000000000.
    const Case cases[] = {
        {"12,5", DotMode::NotANumber, "12,5"},
        {"  -3,50 ", DotMode::NotANumber, "-3,5"},
        {"+7", DotMode::NotANumber, "7"},
        {"000042,000", DotMode::NotANumber, "42"},
        {",5", DotMode::NotANumber, "0,5"},
        {"5,", DotMode::NotANumber, "5"},
        {"-0,00", DotMode::NotANumber, "0"},
        {"", DotMode::NotANumber, nullptr},
        {"   ", DotMode::NotANumber, nullptr},
        {"abc", DotMode::NotANumber, nullptr},
        {",", DotMode::NotANumber, nullptr},
        {"-", DotMode::NotANumber, nullptr},
        {"1,2,3", DotMode::NotANumber, nullptr},
        {"1 000", DotMode::NotANumber, nullptr},
        {"- 5", DotMode::NotANumber, nullptr},
        {"12 €", DotMode::NotANumber, nullptr},
        {"1e3", DotMode::NotANumber, nullptr},
        {"\u0661\u0662", DotMode::NotANumber, nullptr}, // digits of another script
        // The three readings of a dot.
        {"12.5", DotMode::NotANumber, nullptr},
        {"12.5", DotMode::Thousands, nullptr},
        {"12.5", DotMode::DecimalPoint, "12,5"},
        {"1.234,5", DotMode::NotANumber, nullptr},
        {"1.234,5", DotMode::Thousands, "1234,5"},
        {"1.234,5", DotMode::DecimalPoint, "1234,5"},
        {"1.2.3", DotMode::Thousands, nullptr},
        // A thousands dot stands before a group of exactly three digits.
        {"1.234.567", DotMode::Thousands, "1234567"},
        {"-12.345,67", DotMode::Thousands, "-12345,67"},
        {"1.5", DotMode::Thousands, nullptr},
        {"12.34", DotMode::Thousands, nullptr},
        {"1.2345", DotMode::Thousands, nullptr},
        {"1.234.56", DotMode::Thousands, nullptr},
        {"1..234", DotMode::Thousands, nullptr},
        {"1.234.", DotMode::Thousands, nullptr},
        {"12.34,5", DotMode::DecimalPoint, nullptr},
        {"1.2.3", DotMode::DecimalPoint, nullptr},
        {".5", DotMode::Thousands, nullptr},
        {".5", DotMode::DecimalPoint, "0,5"},
        {"1,5.0", DotMode::Thousands, nullptr},
        // At most 15 integer digits.
        {"999999999999999", DotMode::NotANumber, "999999999999999"},
        {"-999999999999999,5", DotMode::NotANumber, "-1000000000000000"},
        {"1000000000000000", DotMode::NotANumber, nullptr},
        {"1.000.000.000.000.000", DotMode::Thousands, nullptr},
    };
    for (const auto& c : cases) {
        const auto d = Decimal::parse(QString::fromUtf8(c.text), c.dots);
        // A refused text has no value to print, so the case ends here. The dot mode is part of the
        // message because the same text appears with several modes.
        if (!c.expected) {
            EXPECT_FALSE(d.has_value()) << c.text << " dots " << int(c.dots);
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.text << " dots " << int(c.dots);
        EXPECT_EQ(str(d->toText()), c.expected) << c.text;
    }
}

TEST(Decimal, ParseRoundsBeyondEighteenPlacesHalfToEven) {
    EXPECT_EQ(num("0,0000000000000000005"), Decimal()); // tie, 0 is even
    // 1.5 units of the last place are a tie between 1 and 2 and go to the even 2.
    EXPECT_EQ(num("0,0000000000000000015"), num("0,000000000000000002"));
    // 0.51 units lie past the tie and go up to 1; the 1.4999 units below stay under it and go down
    // to 1.
    EXPECT_EQ(num("0,00000000000000000051"), num("0,000000000000000001"));
    EXPECT_EQ(num("0,0000000000000000014999"), num("0,000000000000000001"));
}

TEST(Decimal, ToTextKeepsFifteenSignificantDigits) {
    struct Case {
        Decimal value;
        const char* expected;
    };
    // One third is stored as eighteen threes; times three this gives 0,999999999999999999, which
    // fifteen digits round to "1". Large integers are cut the same way: 123456789000000001 has
    // eighteen digits, so its final 1 is printed as 0.
    const Case cases[] = {
        {Decimal(1) / Decimal(3), "0,333333333333333"},
        {Decimal(2) / Decimal(3), "0,666666666666667"},
        {Decimal(-1) / Decimal(3), "-0,333333333333333"},
        {Decimal(1) / Decimal(3) * Decimal(3), "1"},
        {Decimal(100), "100"},
        {num("1,50"), "1,5"},
        {num("-0"), "0"},
        {Decimal(), "0"},
        {num("0,000001"), "0,000001"},
        {num("123456789012345,6"), "123456789012346"},
        {num("0,1234567890123455"), "0,123456789012346"}, // tie, 5 odd: up
        {num("0,1234567890123445"), "0,123456789012344"}, // tie, 4 even: stays
        {Decimal(100000000) * Decimal(1000000000), "100000000000000000"},
        {Decimal(123456789) * Decimal(1000000000) + Decimal(1), "123456789000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(c.value.toText()), c.expected);
}

TEST(Decimal, Rounding) {
    struct Case {
        const char* value;
        int places;
        const char* halfEven;
        const char* halfAway;
        const char* truncated;
    };
    // The columns differ at ties: 0,125 is halfway between 0,12 and 0,13, so half-even takes the
    // even 0,12 and half-away takes 0,13. 0,12501 is past the tie and goes up in both. Truncation
    // cuts towards zero, so -1,99 becomes -1. A negative value rounded to zero prints without its
    // minus.
    const Case cases[] = {
        {"0,125", 2, "0,12", "0,13", "0,12"},
        {"0,375", 2, "0,38", "0,38", "0,37"},
        {"2,675", 2, "2,68", "2,68", "2,67"},
        {"-0,005", 2, "0", "-0,01", "0"},
        {"-0,125", 2, "-0,12", "-0,13", "-0,12"},
        {"1,005", 2, "1", "1,01", "1"},
        {"0,12501", 2, "0,13", "0,13", "0,12"},
        {"2,5", 0, "2", "3", "2"},
        {"3,5", 0, "4", "4", "3"},
        {"-1,99", 0, "-2", "-2", "-1"},
        {"1,23456", 4, "1,2346", "1,2346", "1,2345"},
        {"1,00005", 4, "1", "1,0001", "1"},
        {"7", 2, "7", "7", "7"},
    };
    for (const auto& c : cases) {
        const Decimal v = num(c.value);
        EXPECT_EQ(str(v.roundHalfEven(c.places).toText()), c.halfEven) << c.value;
        EXPECT_EQ(str(v.roundHalfAwayFromZero(c.places).toText()), c.halfAway) << c.value;
        EXPECT_EQ(str(v.truncate(c.places).toText()), c.truncated) << c.value;
    }
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ(num("0,1") + num("0,2"), num("0,3"));
    EXPECT_EQ(str((Decimal(1) - num("1,1")).toText()), "-0,1");
    EXPECT_EQ(num("19,99") * Decimal(3), num("59,97"));
    EXPECT_EQ(num("0,19") * num("59,97"), num("11,3943"));
    EXPECT_EQ(num("-7,5") * Decimal(2), Decimal(-15));
    EXPECT_EQ(num("-7,5") * num("-0,2"), num("1,5"));
    EXPECT_EQ(Decimal(10) / Decimal(4), num("2,5"));
    EXPECT_EQ(num("-10") / num("0,4"), Decimal(-25));

    // Largest amount times largest quantity, four places each: every digit of the product kept.
    const Decimal product = num("999999999999,9999") * num("999999,9999");
    EXPECT_FALSE(product.overflowed());
    // (10^12 - 10^-4) * (10^6 - 10^-4) is 999999999899999900,00000001. The difference is compared
    // as a value, since fifteen printed digits would not show the last places.
    EXPECT_EQ(product - Decimal(999999999899999900LL), num("0,00000001"));

    Decimal sum;
    // A hundredth has no exact binary form, so adding it up as a double would drift; here a
    // thousand of them must be exactly 10.
    for (int i = 0; i < 1000; ++i)
        sum += num("0,01");
    EXPECT_EQ(sum, Decimal(10));
}

TEST(Decimal, DivisionRoundsHalfToEvenAtTheLastPlace) {
    // Half a unit of the last place is a tie and goes to the even 0. Likewise 1.5 units become 2,
    // 2.5 units also become 2, and -1.5 units become -2.
    EXPECT_EQ(num("0,000000000000000001") / Decimal(2), Decimal());
    EXPECT_EQ(num("0,000000000000000003") / Decimal(2), num("0,000000000000000002"));
    EXPECT_EQ(num("0,000000000000000005") / Decimal(2), num("0,000000000000000002"));
    EXPECT_EQ(num("-0,000000000000000003") / Decimal(2), num("-0,000000000000000002"));
    EXPECT_EQ(Decimal(2) / Decimal(3), num("0,666666666666666667"));
}

TEST(Decimal, ComparesByValue) {
    EXPECT_EQ(num("1,50"), num("1,5"));
    EXPECT_LT(Decimal(-1), num("0,5"));
    EXPECT_GT(num("0,000000000000000001"), Decimal());
    EXPECT_TRUE(num("-0,1").isNegative());
    EXPECT_EQ(num("-2,5").abs(), num("2,5"));
    // The fraction is dropped towards zero; rounding down would give -3.
    EXPECT_EQ(num("-2,7").toInt64(), -2);
    // Empty and unreadable texts both give zero, so the result cannot be told from a typed 0;
    // parse() keeps the two apart.
    EXPECT_EQ(Decimal::parseOrZero(""), Decimal());
    EXPECT_EQ(Decimal::parseOrZero("x"), Decimal());
    EXPECT_EQ(Decimal::parseOrZero(" 4,25 "), num("4,25"));
}

TEST(Decimal, OverflowIsMarkedAndSticks) {
    const Decimal big = num("999999999999999");
    // About 10^20 still fits, while the product of `big` with itself, about 10^30, does not.
    EXPECT_FALSE((big * Decimal(100000)).overflowed());
    const Decimal tooBig = big * big;
    EXPECT_TRUE(tooBig.overflowed());
    // An overflowed value still compares on the correct side of zero, so its sign can be relied
    // on.
    EXPECT_GT(tooBig, Decimal());
    EXPECT_LT(big * -big, Decimal());
    EXPECT_TRUE((tooBig - big).overflowed());
    // Multiplying by zero does not clear the mark, and it passes through the right operand of an
    // addition as well.
    EXPECT_TRUE((Decimal(1) + tooBig * Decimal(0)).overflowed());

    const Decimal quotient = Decimal(5) / Decimal();
    // Division by zero does not throw: it gives a marked zero, so isZero() alone does not tell it
    // from a real zero.
    EXPECT_TRUE(quotient.overflowed());
    EXPECT_TRUE(quotient.isZero());

    // The start value, about 10^20, is still in range; doubling it leaves the range, so addition
    // has to detect overflow too.
    Decimal sum = big * Decimal(100000);
    sum += sum;
    EXPECT_TRUE(sum.overflowed()) << str(sum.toText());
}

TEST(Decimal, DoubleConversion) {
    EXPECT_EQ(str(Decimal::fromDouble(0.1).toText()), "0,1");
    // The double nearest to -2.675 lies slightly closer to zero. The expected -2,68 requires the
    // conversion to restore the decimal -2,675 first; that tie then goes to the even 8.
    EXPECT_EQ(str(Decimal::fromDouble(-2.675).roundHalfEven(2).toText()), "-2,68");
    EXPECT_EQ(str(Decimal::fromDouble(1e-7).toText()), "0,0000001");
    EXPECT_EQ(str(Decimal::fromDouble(1e17).toText()), "100000000000000000");
    // NaN and values out of range come back marked as overflowed.
    EXPECT_TRUE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()).overflowed());
    EXPECT_TRUE(Decimal::fromDouble(1e300).overflowed());
    EXPECT_DOUBLE_EQ(num("12,5").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(num("-0,001").toDouble(), -0.001);
}

TEST(Decimal, BetragText) {
    // Two places are always written and ties go to the even digit: 0,125 gives "0,12", 2,675 gives
    // "2,68". -0,004 rounds to zero and loses its minus.
    const std::pair<const char*, const char*> cases[] = {
        {"1234,5", "1234,50"}, {"0", "0,00"},      {"-3,5", "-3,50"}, {"0,125", "0,12"},
        {"2,675", "2,68"},     {"-0,004", "0,00"}, {"12", "12,00"},   {"0,999", "1,00"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(str(common::betragText(num(value))), expected) << value;
}

TEST(Decimal, IsNumericReadsGermanNumbers) {
    // A dot counts only as a thousands dot here, so "1.234,56" is a number and "12.5" is not.
    const std::pair<const char*, bool> cases[] = {
        {"12,5", true},     {" -3 ", true}, {"0", true},    {"12.5", false},
        {"1.234,56", true}, {"", false},    {"abc", false}, {"1,2,3", false},
        {"12,5.3", false},  {"12a", false}, {",", false},   {"+", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(common::isNumeric(QString::fromUtf8(text)), expected) << text;
}

// The one reader of typed and stored numbers: thousands dots before groups of three digits.
TEST(Decimal, ZahlLesenReadsThousandsDots) {
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"1.234,56", "1234,56"}, {"1.000", "1000"},      {"-1.000.000", "-1000000"}, {" 12,50 ", "12,5"},
        {"1.5", std::nullopt},   {"abc", std::nullopt},  {"12,3,4", std::nullopt},   {"1e3", std::nullopt},
        {"", std::nullopt},      {"1.00", std::nullopt},
    };
    for (const auto& [text, wert] : cases) {
        const auto d = common::zahlLesen(QString::fromUtf8(text));
        // This must stop the test on a mismatch: the block below dereferences `wert` after
        // checking only `d`.
        ASSERT_EQ(d.has_value(), wert.has_value()) << text;
        if (d) {
            EXPECT_EQ(str(d->toText()), *wert) << text;
        }
        // isNumeric() must agree with the reader for each text, so that a text reported as numeric
        // can also be read.
        EXPECT_EQ(common::isNumeric(QString::fromUtf8(text)), d.has_value()) << text;
    }
}
