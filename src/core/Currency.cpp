/*
 * Implements fixed-point arithmetic on ten-thousandths held in 64 bits. Each operation widens to
 * __int128, rounds with divRound wherever it divides, and narrows through fit, which throws when
 * the result leaves 64 bits. Text and doubles both reach a raw value through rawFromDecimal, which
 * rounds a digit string with a power-of-ten exponent to four decimals, halves to even. parseRaw
 * builds that digit string from locale text, and fromDouble builds it from the shortest text that
 * reads back as the same double. toString goes the other way and rounds halves away from zero.
 */
#include "core/Currency.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace plexon::core {

namespace {

// HalfEven serves the arithmetic and rounded; HalfAwayFromZero serves only toString.
enum class Rounding { HalfEven, HalfAwayFromZero };

constexpr __int128 Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr __int128 Int64Max = std::numeric_limits<std::int64_t>::max();

std::int64_t fit(__int128 v)
{
    if (v < Int64Min || v > Int64Max) throwValorForaDoLimite();
    return static_cast<std::int64_t>(v);
}

// Callers pass 0 to 4, after checkDecimals, so the result is at most 10000; zero or a negative n
// gives 1.
__int128 pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// num / den rounded to an integer; exact, since both are integers.
__int128 divRound(__int128 num, __int128 den, Rounding mode)
{
    if (den == 0) throw std::domain_error("Divisão por zero");
    // Integer division truncates toward zero, so r takes num's sign; comparing 2|r| with |den|
    // then decides the rounding: 25/10 gives q=2, twice=10, an exact half, which stays 2 under
    // HalfEven and becomes 3 away from zero.
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r != 0) {
        const __int128 twice = 2 * (r < 0 ? -r : r);
        const __int128 absDen = den < 0 ? -den : den;
        const bool away = twice > absDen || (twice == absDen && (mode == Rounding::HalfAwayFromZero || (q & 1) != 0));
        // Steps in the sign of the true quotient: -25/10 truncates to -2 and moves to -3.
        if (away) q += ((num < 0) != (den < 0)) ? -1 : 1;
    }
    return q;
}

// Raw ten-thousandths of the decimal (-1)^negative * digits * 10^exponent, rounded halves
// to even. `digits` holds ASCII digits only, of any length.
std::int64_t rawFromDecimal(bool negative, std::string digits, int exponent)
{
    // Example: digits "12345" with exponent -2 (123.45) give shift 2, so "00" is appended and the
    // result is 1234500 raw.
    const int shift = exponent + Currency::Decimals;
    bool roundUp = false;
    if (shift >= 0) {
        // Zero returns before the length check, so a zero with a huge exponent gives 0 instead of
        // throwing.
        if (digits.find_first_not_of('0') == std::string::npos) return 0;
        // With a nonzero digit, more than 40 appended zeros already exceed 64 bits, so this throws
        // before building a huge string.
        if (shift > 40) throwValorForaDoLimite();
        digits.append(static_cast<std::size_t>(shift), '0');
    } else {
        const std::size_t dropped = static_cast<std::size_t>(-shift);
        // Past every digit: less than a tenth of a raw unit, which rounds to nothing.
        if (dropped > digits.size()) return 0;
        const std::string tail = digits.substr(digits.size() - dropped);
        digits.erase(digits.size() - dropped);
        // The first dropped digit is compared with 5, and the digits after it tell an exact half
        // from more than half. Example 0.00015: digits "15", tail "5", kept "1" is odd, so it
        // rounds up to 2.
        const bool restNonZero = tail.find_first_not_of('0', 1) != std::string::npos;
        const bool keptOdd = !digits.empty() && (digits.back() - '0') % 2 == 1;
        roundUp = tail[0] > '5' || (tail[0] == '5' && (restNonZero || keptOdd));
    }
    __int128 magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
        // Int64Max + 1 is allowed so that the magnitude of the 64-bit minimum can still be
        // negated; fit checks the final value.
        if (magnitude > Int64Max + 1) throwValorForaDoLimite();
    }
    if (roundUp) ++magnitude;
    return fit(negative ? -magnitude : magnitude);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Parses `text` in `locale`; nullopt for text that is not a number.
std::optional<std::int64_t> parseRaw(const QString& text, const QLocale& locale)
{
    const QString s = text.trimmed();
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    qsizetype i = 0;
    bool negative = false;
    for (const QString& sign :
         {QStringLiteral("-"), locale.negativeSign(), QStringLiteral("+"), locale.positiveSign()}) {
        if (!sign.isEmpty() && s.startsWith(sign)) {
            // Signs are tried in the order listed and the first match wins; only "-" or the
            // locale's negative sign makes the value negative.
            negative = sign == u"-" || sign == locale.negativeSign();
            i = sign.size();
            break;
        }
    }

    // Whole part: groups of three after the first once a separator has been seen.
    std::string digits;
    int groupLength = 0;
    bool grouped = false;
    while (i < s.size()) {
        if (isAsciiDigit(s[i])) {
            digits.push_back(static_cast<char>(s[i].unicode()));
            ++groupLength;
            ++i;
        } else if (!group.isEmpty() && s.mid(i, group.size()) == group) {
            // Rejects an empty group, a leading group longer than three, and later groups not
            // exactly three long: "1234.567" fails at the separator in pt_BR.
            if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3)) return std::nullopt;
            grouped = true;
            groupLength = 0;
            i += group.size();
        } else {
            break;
        }
    }
    // The last group is held to three as well, so "12.34" in pt_BR is rejected.
    if (grouped && groupLength != 3) return std::nullopt;

    int fractionDigits = 0;
    // A decimal separator with no digits after it is accepted, as in "5,".
    if (i < s.size() && s.mid(i, point.size()) == point) {
        i += point.size();
        for (; i < s.size() && isAsciiDigit(s[i]); ++i, ++fractionDigits)
            digits.push_back(static_cast<char>(s[i].unicode()));
    }
    // Rejects trailing text and text with no digits at all, such as "-" or ",". "1.234,56" ends
    // here with digits "123456" and exponent -2, which gives raw 12345600.
    if (i != s.size() || digits.empty()) return std::nullopt;
    return rawFromDecimal(negative, digits, -fractionDigits);
}

void checkDecimals(int decimals)
{
    if (decimals < 0 || decimals > Currency::Decimals) throw std::invalid_argument("Casas decimais fora de 0 a 4");
}

}  // namespace

void throwValorForaDoLimite()
{
    throw std::overflow_error("Valor fora do limite");
}

Currency Currency::fromWideRaw(__int128 tenThousandths)
{
    return fromRaw(fit(tenThousandths));
}

std::int64_t Currency::checkedUnits(__int128 units)
{
    // Any 64-bit integer times 10^4 fits in __int128, so only fit can fail.
    return fit(units * Scale);
}

Currency Currency::fromDouble(double value)
{
    if (std::isnan(value)) throw std::invalid_argument("Valor inválido: NaN");
    if (std::isinf(value)) throwValorForaDoLimite();
    // Most values lie clear of a half ten-thousandth: there the product's nearest integer is the
    // rounding of the shortest decimal below, since below 2^50 the product and that decimal each
    // stray from the value times 10^4 by at most 1/8.
    const double scaled = value * Scale;
    if (std::fabs(scaled) < 0x1p50) {
        const double nearest = std::nearbyint(scaled);
        // Example: 0.1 + 0.2 scales to 3000.0000000000005, which lies near 3000 and is taken
        // directly. A value near a half, such as 0.00005 scaled to about 0.5, goes on to the text
        // path.
        if (std::fabs(scaled - nearest) < 0.25) return fromRaw(static_cast<std::int64_t>(nearest));
    }
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);  // shortest round trip
    if (ec != std::errc()) throwValorForaDoLimite();
    const std::string text(buf, end);

    bool negative = false;
    std::string digits;
    int exponent = 0;
    bool inFraction = false;
    // Splits the text into digits and a power of ten: "1.5e-05" gives digits "15" and exponent -1
    // - 5 = -6.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            inFraction = true;
        } else if (c == 'e') {
            exponent += std::stoi(text.substr(i + 1));
            break;
        } else {
            digits.push_back(c);
            if (inFraction) --exponent;
        }
    }
    return fromRaw(rawFromDecimal(negative, digits, exponent));
}

std::optional<Currency> Currency::tryParse(const QString& text, const QLocale& locale)
{
    try {
        // Overflow becomes nullopt here, while parse lets std::overflow_error through.
        if (const auto raw = parseRaw(text, locale)) return fromRaw(*raw);
    } catch (const std::overflow_error&) {
    }
    return std::nullopt;
}

Currency Currency::parse(const QString& text, const QLocale& locale)
{
    if (const auto raw = parseRaw(text, locale)) return fromRaw(*raw);
    throw std::invalid_argument(("Valor inválido: \"" + text + "\"").toStdString());
}

double Currency::toDouble() const
{
    return static_cast<double>(raw_) / static_cast<double>(Scale);
}

QString Currency::toString(int decimals, bool groupDigits, const QLocale& locale) const
{
    checkDecimals(decimals);
    const __int128 unit = pow10(Decimals - decimals);
    // Rounds before the sign is split off, so raw -5 at 0 decimals shows "0", not "-0". Example:
    // raw 12345 at 2 decimals gives 123 (1.23).
    __int128 shown = divRound(raw_, unit, Rounding::HalfAwayFromZero);
    const bool negative = shown < 0;
    if (negative) shown = -shown;
    const __int128 f = pow10(decimals);

    QLocale loc = locale;
    QLocale::NumberOptions options = loc.numberOptions();
    options.setFlag(QLocale::OmitGroupSeparator, !groupDigits);
    loc.setNumberOptions(options);

    // The sign is written by hand because the magnitude is printed. The whole part gets group
    // separators unless OmitGroupSeparator is set.
    QString out = negative ? loc.negativeSign() : QString();
    out += loc.toString(static_cast<qlonglong>(shown / f));
    if (decimals > 0)
        out += loc.decimalPoint() + QString::number(static_cast<qlonglong>(shown % f)).rightJustified(decimals, u'0');
    return out;
}

Currency Currency::rounded(int decimals) const
{
    checkDecimals(decimals);
    const __int128 unit = pow10(Decimals - decimals);
    // Example: raw 12350 at 2 decimals gives 123.5, which rounds to even 124, so 12400. Scaling
    // back can leave 64 bits, and fromWideRaw throws.
    return fromWideRaw(divRound(raw_, unit, Rounding::HalfEven) * unit);
}

int Currency::decimalsUsed() const
{
    int decimals = Decimals;
    // Strips trailing zeros: 23750 becomes 2375, so 3 decimals; zero gives 0.
    for (std::int64_t r = raw_; decimals > 0 && r % 10 == 0; r /= 10) --decimals;
    return decimals;
}

Currency Currency::abs() const
{
    // The 64-bit minimum has no positive counterpart, so negating it throws.
    return raw_ < 0 ? -*this : *this;
}

Currency Currency::operator-() const
{
    return fromWideRaw(-static_cast<__int128>(raw_));
}

Currency operator+(Currency a, Currency b)
{
    return Currency::fromWideRaw(static_cast<__int128>(a.raw_) + b.raw_);
}

Currency operator-(Currency a, Currency b)
{
    return Currency::fromWideRaw(static_cast<__int128>(a.raw_) - b.raw_);
}

Currency operator*(Currency a, Currency b)
{
    // The raw product carries 10^8 per unit: 1.5 × 2.5 is 15000 × 25000 = 375000000, divided by
    // 10000 gives 37500 (3.75).
    return Currency::fromWideRaw(divRound(static_cast<__int128>(a.raw_) * b.raw_, Currency::Scale, Rounding::HalfEven));
}

Currency operator/(Currency a, Currency b)
{
    // The numerator is scaled first to keep four decimals: 1/3 is 10000 × 10000 / 30000, which
    // rounds to 3333. A zero divisor throws std::domain_error in divRound.
    return Currency::fromWideRaw(divRound(static_cast<__int128>(a.raw_) * Currency::Scale, b.raw_, Rounding::HalfEven));
}

}  // namespace plexon::core
