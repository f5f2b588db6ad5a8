/*
 * Parses, prints, rounds and calculates with decimal numbers held as a signed 128-bit count of
 * 10^-18 units. Text enters through parseRaw, which parse() and fromDouble() share with different
 * digit limits, and leaves through toText(). Products and quotients work on magnitudes: multiply
 * builds a 256-bit product, divideRounded brings it back to 18 places, and the operator puts the
 * sign on afterwards. Raw values stay within plus or minus kMaxRaw, so negating one cannot
 * overflow; a result found outside that range is clamped and marked, and the mark passes on to
 * what is computed from it.
 */
#include "common/amount.h"

#include "common/toolbase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace common {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

constexpr i128 kMaxRaw = static_cast<i128>(~u128(0) >> 1); // 2^127 - 1
constexpr u128 kOneU = 1000000000000000000ULL;
constexpr int kMaxParseIntDigits = 15;

// Holds for n up to 38, since 10^39 no longer fits 128 bits. The largest n passed here is 24, when
// toText() cuts a 39-digit magnitude to 15 digits.
u128 pow10(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Unsigned subtraction wraps modulo 2^128, so even the smallest i128, whose negation does not fit
// its own type, gives its proper magnitude.
u128 magnitude(i128 v) {
    return v < 0 ? u128(0) - u128(v) : u128(v);
}

int digitCount(u128 v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Fills the buffer from its end backwards; 48 characters leave room for the 39 digits a u128 can
// have. The do loop runs once for 0, which gives "0" and not an empty text.
QString digitsOf(u128 v) {
    char buf[48];
    int pos = sizeof buf;
    do {
        buf[--pos] = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    return QString::fromLatin1(buf + pos, int(sizeof buf) - pos);
}

// Unsigned 256-bit number, four 64-bit limbs, least significant first. Only what the exact
// product and quotient need.
struct U256 {
    std::uint64_t w[4] = {0, 0, 0, 0};
    bool bit(int i) const { return (w[i / 64] >> (i % 64)) & 1u; }
    void setBit(int i) { w[i / 64] |= std::uint64_t(1) << (i % 64); }
};

// Long multiplication in base 2^64: four partial products, added column by column, with the upper
// half of each column sum carried into the next limb.
U256 multiply(u128 a, u128 b) {
    const std::uint64_t a0 = std::uint64_t(a), a1 = std::uint64_t(a >> 64);
    const std::uint64_t b0 = std::uint64_t(b), b1 = std::uint64_t(b >> 64);
    const u128 p00 = u128(a0) * b0, p01 = u128(a0) * b1, p10 = u128(a1) * b0, p11 = u128(a1) * b1;
    U256 r;
    r.w[0] = std::uint64_t(p00);
    // Three terms below 2^64 add up to less than 2^66, so the column sum cannot overflow u128.
    const u128 mid = (p00 >> 64) + std::uint64_t(p01) + std::uint64_t(p10);
    r.w[1] = std::uint64_t(mid);
    const u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + std::uint64_t(p11);
    r.w[2] = std::uint64_t(high);
    r.w[3] = std::uint64_t((high >> 64) + (p11 >> 64));
    return r;
}

// n / d rounded half to even. Returns false when the quotient does not fit kMaxRaw.
bool divideRounded(const U256& n, u128 d, u128& quotient) {
    // Binary long division: the bits of n move into the remainder from the top, and each time d
    // fits, it is subtracted and the quotient bit set. d must not be 0; operator/ tests that first
    // and operator* passes 10^18.
    U256 q;
    u128 r = 0;
    for (int i = 255; i >= 0; --i) {
        // r < d, so 2r + 1 < 2^129: a carry out of the top bit means r already exceeds d.
        const bool carry = (r >> 127) != 0;
        r = (r << 1) | u128(n.bit(i));
        if (carry || r >= d) {
            r -= d;
            q.setBit(i);
        }
    }
    if (q.w[2] != 0 || q.w[3] != 0)
        return false;
    u128 result = (u128(q.w[1]) << 64) | q.w[0];
    // Comparing r with what is missing to d finds the half without doubling r. 5 / 2 gives 2 with
    // r = rest = 1, a tie, and the even 2 stays; 7 / 2 gives 3 with the same tie and becomes 4.
    const u128 rest = d - r;
    if (r > rest || (r == rest && (result & 1)))
        ++result;
    if (result > u128(kMaxRaw))
        return false;
    quotient = result;
    return true;
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The text without sign and blanks, split into integer and fraction digits. Read in place: a
// count over thousands of stock lines parses without building a string per number.
std::optional<i128> parseRaw(QStringView input, DotMode dots, int maxIntDigits) {
    // Most stored numbers are plain digits: read them straight away.
    if (!input.isEmpty() && input.size() <= std::min(maxIntDigits, 20)) {
        // No range check is needed here: 20 digits stay below 10^20, and times 10^18 that is below
        // 10^38, while kMaxRaw is about 1.7 * 10^38.
        u128 whole = 0;
        qsizetype i = 0;
        for (; i < input.size() && isAsciiDigit(input[i]); ++i)
            whole = whole * 10 + u128(input[i].unicode() - '0');
        // Another character ends the loop early; the text is then read again from its start by the
        // full path below.
        if (i == input.size())
            return i128(whole * kOneU);
    }
    QStringView s = input.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    // The sign must touch the number: in "- 5" the blank is left in the integer part and fails the
    // digit test.
    if (s.front() == QLatin1Char('+') || s.front() == QLatin1Char('-')) {
        negative = s.front() == QLatin1Char('-');
        s = s.sliced(1);
    }
    if (s.count(QLatin1Char(',')) > 1)
        return std::nullopt;
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    QStringView intPart, fracPart;
    bool thousands = false; // the integer part holds separators to skip
    // Only a text without a comma can have a decimal point. "12.5" splits into 12 and 5 here,
    // while "1.234,5" takes the other branch, where its dot is a separator.
    if (comma < 0 && dots == DotMode::DecimalPoint && s.contains(QLatin1Char('.'))) {
        if (s.count(QLatin1Char('.')) > 1)
            return std::nullopt;
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        intPart = s.first(dot);
        fracPart = s.sliced(dot + 1);
    } else {
        intPart = comma < 0 ? s : s.first(comma);
        fracPart = comma < 0 ? QStringView() : s.sliced(comma + 1);
        if (fracPart.contains(QLatin1Char('.')))
            return std::nullopt;
        if (intPart.contains(QLatin1Char('.'))) {
            // A separator needs a digit in front of it and exactly three digits after it:
            // "1.234.567" is a number, "1.5" and "12.34" are none.
            if (dots == DotMode::NotANumber || !isAsciiDigit(intPart.front()))
                return std::nullopt;
            for (qsizetype dot = intPart.indexOf(QLatin1Char('.')); dot >= 0;
                 dot = intPart.indexOf(QLatin1Char('.'), dot + 1)) {
                // The group reaches to the next dot or to the end: "1.234.567" tests "234" and
                // "567", and "1..234" fails on a group of length 0.
                const QStringView gruppe = intPart.sliced(dot + 1);
                const qsizetype ende = gruppe.indexOf(QLatin1Char('.'));
                if ((ende < 0 ? gruppe.size() : ende) != 3)
                    return std::nullopt;
            }
            thousands = true;
        }
    }
    // A lone sign or comma has no digits and is no number; ",5" and "5," pass as 0,5 and 5.
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    for (QChar c : fracPart)
        if (!isAsciiDigit(c))
            return std::nullopt;

    // Leading zeros do not count towards the digit limit.
    u128 whole = 0;
    int digits = 0;
    for (QChar c : intPart) {
        if (thousands && c == QLatin1Char('.'))
            continue;
        if (!isAsciiDigit(c))
            return std::nullopt;
        if (digits == 0 && c == QLatin1Char('0'))
            continue;
        if (++digits > maxIntDigits)
            return std::nullopt;
        whole = whole * 10 + u128(c.unicode() - '0');
    }
    // A short fraction is filled up with zeros to 18 digits, so ",5" becomes 5 * 10^17.
    u128 frac = 0;
    for (int i = 0; i < Decimal::kPlaces; ++i)
        frac = frac * 10 + (i < fracPart.size() ? u128(fracPart[i].unicode() - '0') : 0);
    // Digits beyond the 18th place: round half to even.
    if (fracPart.size() > Decimal::kPlaces) {
        const QStringView rest = fracPart.sliced(Decimal::kPlaces);
        const char first = char(rest.front().unicode());
        bool moreThanHalf = first > '5';
        if (first == '5')
            for (qsizetype i = 1; i < rest.size() && !moreThanHalf; ++i)
                moreThanHalf = rest[i] != QLatin1Char('0');
        const bool tie = first == '5' && !moreThanHalf;
        // This may carry into the integer part: eighteen nines and a 5 after "0," are a tie with
        // an odd last digit, frac becomes 10^18, and the sum below gives exactly 1.
        if (moreThanHalf || (tie && (frac & 1)))
            ++frac;
    }
    // whole * 10^18 + frac must not pass kMaxRaw (the division is done once, at compile time).
    constexpr u128 kMaxWhole = u128(kMaxRaw) / kOneU;
    // Moving frac to the right side keeps the test itself from overflowing; the first condition
    // ensures that whole * kOneU fits.
    if (whole > kMaxWhole || whole * kOneU > u128(kMaxRaw) - frac)
        return std::nullopt;
    const i128 raw = i128(whole * kOneU + frac);
    return negative ? -raw : raw;
}

} // namespace

// Takes raw without a range check, so the caller must keep it within plus or minus kMaxRaw.
Decimal Decimal::fromRaw(i128 raw, bool overflow) {
    Decimal d;
    d.raw_ = raw;
    d.overflow_ = overflow;
    return d;
}

std::optional<Decimal> Decimal::parse(QStringView text, DotMode dots) {
    const auto raw = parseRaw(text, dots, kMaxParseIntDigits);
    if (!raw)
        return std::nullopt;
    return fromRaw(*raw, false);
}

Decimal Decimal::parseOrZero(QStringView text, DotMode dots) {
    return parse(text, dots).value_or(Decimal());
}

Decimal Decimal::fromDouble(double value) {
    if (std::isnan(value))
        return fromRaw(0, true);
    // Infinity ends here too. The limit lies just below the largest value, about 1.7014 * 10^20.
    if (std::fabs(value) >= 1.7e20)
        return fromRaw(value < 0 ? -kMaxRaw : kMaxRaw, true);
    char buf[512];
    // Writes the shortest digits that read back as the same double, without an exponent: 0.1 gives
    // "0.1", not its long binary expansion.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return fromRaw(0, true);
    // Values below 1.7 * 10^20 can have 21 integer digits, more than parse() admits.
    const auto raw = parseRaw(QString::fromLatin1(buf, res.ptr - buf), DotMode::DecimalPoint, 21);
    if (!raw)
        return fromRaw(value < 0 ? -kMaxRaw : kMaxRaw, true);
    return fromRaw(*raw, false);
}

QString Decimal::toText() const {
    if (raw_ == 0)
        return QStringLiteral("0");
    u128 m = magnitude(raw_);
    const int digits = digitCount(m);
    // Cuts to 15 significant digits by rounding at the power of ten behind them. 1/3 has 18
    // digits, so p = 1000, q = 333333333333333 and r = 333, which rounds down and prints
    // "0,333333333333333".
    if (digits > 15) {
        const u128 p = pow10(digits - 15);
        u128 q = m / p;
        const u128 r = m % p, rest = p - r;
        if (r > rest || (r == rest && (q & 1)))
            ++q;
        m = q * p;
    }
    QString text = digitsOf(m / kOneU);
    const u128 frac = m % kOneU;
    if (frac != 0) {
        // The leading zeros of the fraction must come back before the trailing ones go: 0,05 has
        // frac = 5 * 10^16, 17 digits, padded to "050000000000000000" and cut to "05".
        QString f = digitsOf(frac).rightJustified(kPlaces, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += QLatin1Char(',') + f;
    }
    return raw_ < 0 ? QLatin1Char('-') + text : text;
}

// Goes through decimal text because from_chars returns the double nearest to it; dividing raw_ by
// 10^18 in floating point would round more than once.
double Decimal::toDouble() const {
    const u128 m = magnitude(raw_);
    const QByteArray text = (digitsOf(m / kOneU) + QLatin1Char('.') +
                             digitsOf(m % kOneU).rightJustified(kPlaces, QLatin1Char('0')))
                                .toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return raw_ < 0 ? -value : value;
}

qint64 Decimal::toInt64() const {
    const i128 whole = raw_ / kOne;
    if (whole > i128(INT64_MAX))
        return INT64_MAX;
    if (whole < i128(INT64_MIN))
        return INT64_MIN;
    return qint64(whole);
}

// Splits the magnitude at the last kept place and lets the remainder decide. 2,345 to two places
// gives q = 234 with r equal to rest: Even keeps 2,34, AwayFromZero gives 2,35, Down 2,34. Working
// on the magnitude makes negative values round symmetrically.
Decimal Decimal::roundTo(int places, Tie tie) const {
    if (places >= kPlaces)
        return *this;
    if (places < 0)
        places = 0;
    const u128 p = pow10(kPlaces - places);
    const u128 m = magnitude(raw_);
    u128 q = m / p;
    const u128 r = m % p, rest = p - r;
    bool up = false;
    switch (tie) {
    case Tie::Even:
        up = r > rest || (r == rest && (q & 1));
        break;
    case Tie::AwayFromZero:
        up = r != 0 && r >= rest;
        break;
    case Tie::Down:
        break;
    }
    if (up)
        ++q;
    if (q > u128(kMaxRaw) / p) // only the largest values can round past the range
        return fromRaw(raw_ < 0 ? -kMaxRaw : kMaxRaw, true);
    const i128 result = i128(q * p);
    return fromRaw(raw_ < 0 ? -result : result, overflow_);
}

Decimal Decimal::roundHalfEven(int places) const {
    return roundTo(places, Tie::Even);
}
Decimal Decimal::roundHalfAwayFromZero(int places) const {
    return roundTo(places, Tie::AwayFromZero);
}
Decimal Decimal::truncate(int places) const {
    return roundTo(places, Tie::Down);
}

Decimal Decimal::abs() const {
    return fromRaw(raw_ < 0 ? -raw_ : raw_, overflow_);
}

Decimal Decimal::operator-() const {
    return fromRaw(-raw_, overflow_);
}

// Only two numbers of the same sign can leave the range, so the sign of a tells which end to clamp
// to. The second test catches -2^127, which fits i128 but could not be negated.
Decimal operator+(const Decimal& a, const Decimal& b) {
    i128 sum;
    if (__builtin_add_overflow(a.raw_, b.raw_, &sum) || sum < -kMaxRaw)
        return Decimal::fromRaw(a.raw_ < 0 ? -kMaxRaw : kMaxRaw, true);
    return Decimal::fromRaw(sum, a.overflow_ || b.overflow_);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + (-b);
}

// Both factors carry 10^18, so their product carries 10^36 and one division by 10^18 restores the
// scale: 1,5 * 2 is 3 * 10^36, then 3 * 10^18.
Decimal operator*(const Decimal& a, const Decimal& b) {
    const bool negative = (a.raw_ < 0) != (b.raw_ < 0);
    u128 q;
    if (!divideRounded(multiply(magnitude(a.raw_), magnitude(b.raw_)), kOneU, q))
        return Decimal::fromRaw(negative ? -kMaxRaw : kMaxRaw, true);
    return Decimal::fromRaw(negative ? -i128(q) : i128(q), a.overflow_ || b.overflow_);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.raw_ == 0)
        return Decimal::fromRaw(0, true);
    const bool negative = (a.raw_ < 0) != (b.raw_ < 0);
    u128 q;
    // Scaling the dividend by 10^18 first keeps 18 places in the quotient; dividing the raw values
    // directly would cancel the scale and leave whole numbers.
    if (!divideRounded(multiply(magnitude(a.raw_), kOneU), magnitude(b.raw_), q))
        return Decimal::fromRaw(negative ? -kMaxRaw : kMaxRaw, true);
    return Decimal::fromRaw(negative ? -i128(q) : i128(q), a.overflow_ || b.overflow_);
}

// Rounding comes first because toText() alone would keep up to 15 significant digits, so 1/3 would
// show fifteen threes.
QString betragText(const Decimal& amount) {
    return FormatBetrag(amount.roundHalfEven(2).toText());
}

// Asks zahlLesen itself, so the test and the reading cannot disagree about a text.
bool isNumeric(const QString& text) {
    return zahlLesen(text).has_value();
}

std::optional<Decimal> zahlLesen(QStringView text) {
    return Decimal::parse(text, DotMode::Thousands);
}

} // namespace common
