#pragma once
// Money and quantities: fixed point with four decimals in a signed 64-bit integer.
// Every product and quotient is rounded to the nearest ten-thousandth, halves to even.
// Leaving the 64-bit range throws std::overflow_error ("Valor fora do limite"), dividing
// by zero throws std::domain_error ("Divisão por zero"); nothing wraps silently.
#include <QLocale>
#include <QString>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace plexon::core {

class Currency {
public:
    static constexpr int Decimals = 4;
    static constexpr std::int64_t Scale = 10000;  // raw units per whole unit

    constexpr Currency() = default;

    // Whole units: Currency(5) is 5.0000. Implicit so that `price * 3` and `total == 0` read
    // naturally; floating-point values must go through fromDouble.
    template <std::integral T>
    requires(!std::same_as<T, bool>) Currency(T units) : raw_(checkedUnits(static_cast<__int128>(units))) {}
    template <std::floating_point T>
    Currency(T) = delete;

    // From ten-thousandths: fromRaw(12345) is 1.2345.
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }
    // The same from a wide intermediate; throws std::overflow_error outside 64 bits.
    static Currency fromWideRaw(__int128 tenThousandths);

    // From a stored floating-point number: the shortest decimal text that reads back as
    // the same double (0.1 + 0.2 is 0.30000000000000004) rounded exactly to four decimals,
    // halves to even (0.00005 gives 0, 0.00015 gives 0.0002). NaN and infinities throw.
    static Currency fromDouble(double value);

    // Text typed in `locale` ("1.234,56", "1234,56", "-0,5" in pt_BR): optional blanks and
    // sign, ASCII digits, group separators only between groups of three in the whole part,
    // one decimal separator. Extra decimals round to four, halves to even.
    // Bad text throws std::invalid_argument ("Valor inválido: ..."); tryParse gives nullopt.
    static Currency parse(const QString& text, const QLocale& locale = QLocale());
    static std::optional<Currency> tryParse(const QString& text, const QLocale& locale = QLocale());

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const;  // nearest double to the decimal value

    // Text in `locale` with `decimals` (0..4) decimals, halves rounded away from zero, as
    // amounts are printed: this agrees with Arredonda for values of either sign, so a
    // shown 4-decimal figure matches the 2-decimal total stored from it.
    QString toString(int decimals = 2, bool groupDigits = true, const QLocale& locale = QLocale()) const;

    // Rounded to `decimals` (0..4), halves to even.
    Currency rounded(int decimals) const;
    // The fewest decimals (0..4) that show the value exactly: 2.375 has 3, 2.5 has 1.
    int decimalsUsed() const;

    Currency abs() const;
    Currency operator-() const;
    Currency operator+() const { return *this; }

    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }
    Currency& operator*=(Currency b) { return *this = *this * b; }
    Currency& operator/=(Currency b) { return *this = *this / b; }

    friend constexpr bool operator==(const Currency&, const Currency&) = default;
    friend constexpr auto operator<=>(const Currency&, const Currency&) = default;

private:
    static std::int64_t checkedUnits(__int128 units);

    std::int64_t raw_ = 0;
};

// Throws the out-of-range error every fixed-point and rounding routine uses.
[[noreturn]] void throwValorForaDoLimite();

}  // namespace plexon::core
