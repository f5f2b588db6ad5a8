#pragma once
// Exact decimal arithmetic for amounts, quantities and rates. Every rounding decision is made
// on exact decimal values, never on a binary floating-point number.
//
// A Decimal is a fixed-point number with 18 decimal places held in a signed 128-bit integer,
// so its magnitude stays below about 1.7 * 10^20.
// Limits:
// - parse() accepts at most 15 digits before the decimal mark (|value| < 10^15), the 15
//   significant digits that toText() writes; fraction digits beyond 18 are rounded half to even.
// - + - * are exact as long as the result has no more than 18 places and fits the range
//   (amounts up to 10^12 times quantities up to 10^6, both with 4 places, are exact);
//   * and / round half to even at the 18th place.
// - A result outside the range is clamped to the largest magnitude and marked overflowed();
//   division by zero gives 0, also marked. The mark sticks to every result computed from it.
#include <QString>
#include <compare>
#include <concepts>
#include <optional>

namespace common {

// How a "." in typed or stored text is read.
enum class DotMode {
    NotANumber,   // a "." makes the text no number
    Thousands,    // dots in the integer part are thousands separators, each before a group of
                  // exactly three digits ("1.234,5", "1.234.567"); "1.5" or "12.34" is no number
    DecimalPoint, // without a comma, one "." is the decimal mark ("12.5" is 12,5); with a comma,
                  // dots are thousands separators as with Thousands
};

class Decimal {
public:
    static constexpr int kPlaces = 18;

    constexpr Decimal() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(T whole) : raw_(static_cast<__int128>(whole) * kOne) {}
    Decimal(double) = delete; // use fromDouble() on purpose
    Decimal(float) = delete;

    // German number text: decimal comma, optional sign, blanks around. Empty text or anything
    // else gives nullopt.
    static std::optional<Decimal> parse(QStringView text, DotMode dots = DotMode::NotANumber);
    static std::optional<Decimal> parse(const QString& text, DotMode dots = DotMode::NotANumber) {
        return parse(QStringView(text), dots);
    }
    // parse(), with 0 for a text that is no number (the empty value counts as 0).
    static Decimal parseOrZero(QStringView text, DotMode dots = DotMode::NotANumber);
    static Decimal parseOrZero(const QString& text, DotMode dots = DotMode::NotANumber) {
        return parseOrZero(QStringView(text), dots);
    }
    // The double's shortest decimal form, rounded to 18 places.
    static Decimal fromDouble(double value);

    // As numbers are written throughout: decimal comma, no thousands separators, at most 15
    // significant digits (rounded half to even), no trailing zeros, no exponent, never "-0".
    QString toText() const;
    double toDouble() const;
    // Whole part, cut toward zero (round first where needed); clamped to the qint64 range.
    qint64 toInt64() const;

    Decimal roundHalfEven(int places) const;
    Decimal roundHalfAwayFromZero(int places) const;
    Decimal truncate(int places) const; // toward zero

    Decimal abs() const;
    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }
    bool overflowed() const { return overflow_; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

    // Compare values only (the overflow mark is not part of the value).
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.raw_ == b.raw_; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return a.raw_ <=> b.raw_; }

private:
    static constexpr __int128 kOne = 1000000000000000000LL; // 10^18
    static Decimal fromRaw(__int128 raw, bool overflow);
    enum class Tie { Even, AwayFromZero, Down };
    Decimal roundTo(int places, Tie tie) const;

    __int128 raw_ = 0; // value * 10^18
    bool overflow_ = false;
};

// An amount as stored and shown: rounded to two places (half to even), written by toText()
// and padded by FormatBetrag (1234,5 gives "1234,50", 0 gives "0,00").
QString betragText(const Decimal& amount);

// The German IsNumeric: decimal comma, optional sign, blanks around, dots as thousands
// separators before groups of three digits ("1.234,5"; "12.5" is no number). Pair it with
// Decimal::parse(text, DotMode::Thousands). Currency signs, exponents and more than 15 integer
// digits are not numbers here.
bool isNumeric(const QString& text);

// The one reading of a number a person typed into a box or a table holds, on leaving a box, on
// saving and in every total: isNumeric's notation ("1.234,56" and "1.000" are 1234,56 and 1000;
// "1.5", "abc", "12,3,4" and "1e3" are none).
std::optional<Decimal> zahlLesen(QStringView text);
inline std::optional<Decimal> zahlLesen(const QString& text) {
    return zahlLesen(QStringView(text));
}

} // namespace common
