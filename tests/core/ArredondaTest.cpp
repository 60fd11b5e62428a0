/*
 * Tests Arredonda, for doubles and for Currency values, and TruncateDecimals. Arredonda rounds
 * halves away from zero to 0 to 6 decimals, and the other counts shown round to whole units. It
 * mirrors negatives and refuses NaN, infinity and scaled values beyond its range with
 * overflow_error. The Currency overload must agree with the double one and with the figure
 * Currency::toString shows. TruncateDecimals cuts toward zero.
 */
#include "core/Arredonda.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace plexon::core;

namespace plexon::foundation {
namespace {

struct Caso {
    double valor;
    int casas;
    double esperado;
};

TEST(Arredonda, TableOfCases)
{
    // Halves go up rather than to even: 1.5, 2.5 and 3.5 give 2, 3 and 4. 2.3449999 reaches 2.35
    // while 2.34499 stays 2.34, so only digits well past the decimals are taken as binary error.
    const Caso casos[] = {
        // guard digits absorb the binary error, then the first guard digit rounds half up
        {2.345, 2, 2.35},
        {2.344, 2, 2.34},
        {2.5, 0, 3},
        {1.5, 0, 2},
        {3.5, 0, 4},
        {2.34499, 2, 2.34},
        {2.3449999, 2, 2.35},
        {1.005, 2, 1.01},
        {0.005, 2, 0.01},
        {0.004, 2, 0},
        {0, 2, 0},
        {1234567.895, 2, 1234567.9},
        {0.285, 2, 0.29},
        // each number of decimals
        {1.23456789, 0, 1},
        {1.23456789, 1, 1.2},
        {1.23456789, 2, 1.23},
        {1.23456789, 3, 1.235},
        {1.23456789, 4, 1.2346},
        {1.23456789, 5, 1.23457},
        {1.23456789, 6, 1.234568},
        {0.0000005, 6, 0.000001},
        {0.00000049, 6, 0},
        // decimals out of 0..6 round to whole units
        {7.126, 7, 7},
        {7.5, 7, 8},
        {7.5, -1, 8},
        {7.49, -3, 7},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Arredonda(c.valor, c.casas), c.esperado) << c.valor << " com " << c.casas << " casas";
}

// A negative value is the mirror of the positive: the magnitude is rounded, the sign kept.
TEST(Arredonda, NegativeValuesMirrorThePositive)
{
    const Caso casos[] = {
        {-2.345, 2, -2.35},
        {-2.344, 2, -2.34},
        {-2.349, 2, -2.35},
        {-2.3499999, 2, -2.35},
        {-2.34499, 2, -2.34},
        {-1.9, 0, -2},
        {-1.5, 0, -2},
        {-1.4, 0, -1},
        {-2.5, 0, -3},
        {-1.005, 2, -1.01},
        {-0.005, 2, -0.01},
        {-0.285, 2, -0.29},
        {-1.23456789, 4, -1.2346},
        {-0.0000005, 6, -0.000001},
        {-7.126, 7, -7},
        {-7.5, -1, -8},
        {-1234567.895, 2, -1234567.9},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Arredonda(c.valor, c.casas), c.esperado) << c.valor << " com " << c.casas << " casas";
        // Each case is run again with its sign flipped, so the table checks both directions.
        EXPECT_EQ(Arredonda(-c.valor, c.casas), -c.esperado) << -c.valor << " com " << c.casas << " casas";
    }
    // Raw values are ten-thousandths. Stepping by 13 from 1 to 300000 covers 0.0001 to 30 with
    // varied last digits, at every count from 0 to 6.
    for (std::int64_t raw = 1; raw <= 300000; raw += 13)
        for (int casas = 0; casas <= 6; ++casas) {
            const Currency c = Currency::fromRaw(raw);
            const Currency negativo = Currency::fromRaw(-raw);
            ASSERT_EQ(Arredonda(negativo, casas).raw(), -Arredonda(c, casas).raw())
                << -raw << " com " << casas << " casas";
            // the figure shown agrees with the rounded value stored from it
            if (casas <= Currency::Decimals) {
                // toString accepts at most Currency::Decimals decimals, hence the guard. Showing
                // the negative value must round it the way Arredonda stores it.
                ASSERT_EQ(negativo.toString(casas), Arredonda(negativo, casas).toString(casas)) << -raw;
            }
        }
}

TEST(Arredonda, ZeroResultIsPositiveZero)
{
    // -0.004 rounds to zero at 2 decimals, and the zero must not carry the minus sign that signbit
    // would detect.
    EXPECT_FALSE(std::signbit(Arredonda(-0.004, 2)));
    EXPECT_FALSE(std::signbit(Arredonda(-0.0, 2)));
}

TEST(Arredonda, ScaledValueOutOfRangeIsRefused)
{
    // At 0 decimals 9e14 passes and 1e15 fails. 1e13 at 2 decimals scales to 1e15 and fails too,
    // so the limit applies to the value times ten to the decimals.
    EXPECT_EQ(Arredonda(9e14, 0), 9e14);
    EXPECT_THROW(Arredonda(1e15, 0), std::overflow_error);
    EXPECT_THROW(Arredonda(1e13, 2), std::overflow_error);
    EXPECT_THROW(Arredonda(-1e13, 2), std::overflow_error);
    // NaN and infinity are refused with the same overflow_error as a value that is too large.
    EXPECT_THROW(Arredonda(std::numeric_limits<double>::quiet_NaN(), 2), std::overflow_error);
    EXPECT_THROW(Arredonda(std::numeric_limits<double>::infinity(), 2), std::overflow_error);
    try {
        Arredonda(1e300, 2);
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "Valor fora do limite");
    }
}

TEST(Arredonda, FixedPointTableOfCases)
{
    struct CasoFixo {
        std::int64_t raw;
        int casas;
        std::int64_t esperado;
    };
    // Raw 23450 is 2.345, which at 2 decimals becomes 2.35 (23500). 12345 at 4, 5 or 6 decimals
    // has no digit to drop. 75000 at 7 decimals rounds to whole units, giving 8.
    const CasoFixo casos[] = {
        {23450, 2, 23500},   {23449, 2, 23400},   {25000, 0, 30000},   {35000, 0, 40000},
        {12345, 3, 12350},   {12345, 4, 12345},   {12345, 5, 12345},   {12345, 6, 12345},
        {75000, 7, 80000},   {-23450, 2, -23500}, {-23449, 2, -23400}, {-23499, 2, -23500},
        {-15000, 0, -20000}, {-19000, 0, -20000}, {-14999, 0, -10000}, {-75000, 7, -80000},
    };
    for (const CasoFixo& c : casos)
        EXPECT_EQ(Arredonda(Currency::fromRaw(c.raw), c.casas).raw(), c.esperado)
            << c.raw << " com " << c.casas << " casas";
    // The largest raw value is ...477.5807, which rounds up to ...478 and leaves the int64 range.
    EXPECT_THROW(Arredonda(Currency::fromRaw(std::numeric_limits<std::int64_t>::max()), 0), std::overflow_error);
}

// The fixed-point form must agree with the double form on every value both can hold.
TEST(Arredonda, FixedPointAgreesWithDouble)
{
    // Steps of 7 from -300000 to 300000 span -30 to 30, and the doubles must be exactly equal.
    for (std::int64_t raw = -300000; raw <= 300000; raw += 7)
        for (int casas = 0; casas <= 6; ++casas) {
            const Currency c = Currency::fromRaw(raw);
            ASSERT_EQ(Arredonda(c, casas).toDouble(), Arredonda(c.toDouble(), casas))
                << raw << " com " << casas << " casas";
        }
}

}  // namespace
}  // namespace plexon::foundation

// The cut drops the digits beyond the decimals toward zero, on either sign.
TEST(TruncateDecimals, DropsTheFractionTowardZero)
{
    struct CasoCorte {
        const char* valor;
        int casas;
        const char* esperado;
    };
    // -0.0099 cuts to 0, and 9 or -1 decimals cut to whole units.
    const CasoCorte casos[] = {
        {"12.5125", 2, "12.51"}, {"19.999", 2, "19.99"}, {"11.2300", 2, "11.23"}, {"13.5795", 2, "13.57"},
        {"0.0099", 2, "0"},      {"-1.239", 2, "-1.23"}, {"-0.0099", 2, "0"},     {"7.9999", 0, "7"},
        {"7.9999", 3, "7.999"},  {"7.9999", 4, "7.9999"}, {"7.9999", 9, "7"},     {"7.9999", -1, "7"},
    };
    const QLocale c = QLocale::c();
    for (const CasoCorte& k : casos)
        EXPECT_EQ(TruncateDecimals(Currency::parse(QLatin1String(k.valor), c), k.casas),
                  Currency::parse(QLatin1String(k.esperado), c))
            << k.valor << " com " << k.casas << " casas";
}
