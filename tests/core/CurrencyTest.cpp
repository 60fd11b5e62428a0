/*
 * Tests Currency, a fixed-point amount whose raw int64 counts ten-thousandths, and PrintedTotals.
 * Products, quotients, rounded, fromDouble and parsing round halves to even at the last kept
 * decimal, while toString rounds halves away from zero. Results past the int64 range throw
 * overflow_error with "Valor fora do limite". PrintedTotals adds lines printed to the cent and
 * keeps a document total and a group total. From these it gives the discount, the difference from
 * a stored total and that difference's caption.
 */
#include "core/Currency.h"
#include "core/Arredonda.h"
#include "core/PrintedTotals.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <vector>

using namespace plexon::core;

namespace plexon::foundation {
namespace {

// Money cannot be built from a bare double or float, only through fromDouble. An int converts
// implicitly and counts whole units.
static_assert(!std::is_constructible_v<Currency, double>, "money never comes from a bare double");
static_assert(!std::is_constructible_v<Currency, float>);
static_assert(std::is_convertible_v<int, Currency>);

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

// Builds a Currency from a raw count of ten-thousandths, whereas Currency(n) takes whole units.
Currency r(std::int64_t raw)
{
    return Currency::fromRaw(raw);
}

const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);

TEST(Currency, ProductsRoundHalvesToEven)
{
    struct Caso {
        Currency a, b, esperado;
    };
    // Products round at the fourth decimal with halves to the even digit: 0.00015 goes up to
    // 0.0002 and 0.00025 down to 0.0002. 5001 puts the product just past the half, so it rounds
    // up.
    const Caso casos[] = {
        {r(1), r(5000), r(0)},    // 0.0001 * 0.5 = 0.00005 -> 0.0000
        {r(3), r(5000), r(2)},    // 0.00015 -> 0.0002
        {r(5), r(5000), r(2)},    // 0.00025 -> 0.0002
        {r(7), r(5000), r(4)},    // 0.00035 -> 0.0004
        {r(-3), r(5000), r(-2)},  // symmetric for negatives
        {r(-5), r(5000), r(-2)},        {r(3), r(-5000), r(-2)},        {r(1), r(5001), r(1)},  // just above the half
        {r(12345), r(20000), r(24690)}, {r(33333), r(30000), r(99999)}, {Currency(12), Currency(3), Currency(36)},
    };
    for (const Caso& c : casos) EXPECT_EQ((c.a * c.b).raw(), c.esperado.raw()) << c.a.raw() << " * " << c.b.raw();
}

TEST(Currency, QuotientsRoundHalvesToEven)
{
    struct Caso {
        Currency a, b, esperado;
    };
    // 1 / 3 keeps four decimals, 0.3333. 1 / 0.0003 is 3333.3333..., which is raw 33333333.
    const Caso casos[] = {
        {Currency(1), Currency(3), r(3333)}, {Currency(2), Currency(3), r(6667)},
        {r(1), Currency(2), r(0)},  // 0.00005 -> 0
        {r(3), Currency(2), r(2)},  // 0.00015 -> 0.0002
        {r(-3), Currency(2), r(-2)},         {r(3), Currency(-2), r(-2)},
        {r(-3), Currency(-2), r(2)},         {Currency(10), Currency(4), r(25000)},
        {Currency(1), r(3), r(33333333)},  // 1 / 0.0003
    };
    for (const Caso& c : casos) EXPECT_EQ((c.a / c.b).raw(), c.esperado.raw()) << c.a.raw() << " / " << c.b.raw();
}

TEST(Currency, IntegersMixWithMoney)
{
    const Currency preco = r(12345);  // 1.2345
    EXPECT_EQ(preco * 3, r(37035));
    EXPECT_EQ(3 * preco, r(37035));
    // 1.2345 / 2 is 0.61725, exactly halfway, so it goes to the even 0.6172.
    EXPECT_EQ(preco / 2, r(6172));  // 0.61725 -> even
    EXPECT_EQ(preco + 1, r(22345));
    EXPECT_EQ(1 - preco, r(-2345));
    EXPECT_TRUE(preco > 1 && preco < 2 && 0 < preco);
    EXPECT_EQ(Currency(), 0);
    Currency total;
    // fromDouble(0.1) is exactly raw 1000, so ten of them make exactly 1, unlike a sum of doubles.
    for (int i = 0; i < 10; ++i) total += Currency::fromDouble(0.1);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(-preco, r(-12345));
    EXPECT_EQ((-preco).abs(), preco);
}

TEST(Currency, RoundedHalvesToEven)
{
    // rounded(n) keeps n decimals with halves to even, so 1.2345 at 3 becomes 1.234 and 1.2355
    // becomes 1.236. fromDouble(1.005) is held exactly, so at 2 decimals it is a true half and
    // goes to 1.00, where Arredonda gives 1.01.
    EXPECT_EQ(r(12345).rounded(3), r(12340));
    EXPECT_EQ(r(12355).rounded(3), r(12360));
    EXPECT_EQ(r(12346).rounded(3), r(12350));
    EXPECT_EQ(Currency::fromDouble(2.5).rounded(0), 2);
    EXPECT_EQ(Currency::fromDouble(3.5).rounded(0), 4);
    EXPECT_EQ(Currency::fromDouble(-2.5).rounded(0), -2);
    EXPECT_EQ(Currency::fromDouble(1.005).rounded(2), Currency::fromDouble(1.0));
    EXPECT_EQ(r(12345).rounded(4), r(12345));
    // Counts of 5 and -1 throw invalid_argument, not overflow_error.
    EXPECT_THROW(r(1).rounded(5), std::invalid_argument);
    EXPECT_THROW(r(1).rounded(-1), std::invalid_argument);
}

TEST(Currency, OutOfRangeIsRefused)
{
    auto refused = [](auto f) {
        try {
            f();
        } catch (const std::overflow_error& e) {
            return std::string(e.what()) == "Valor fora do limite";
        }
        return false;
    };
    EXPECT_TRUE(refused([] { return r(Max) + r(1); }));
    EXPECT_TRUE(refused([] { return r(Min) - r(1); }));
    EXPECT_TRUE(refused([] { return r(Max) * 2; }));
    // Dividing by r(1), which is 0.0001, multiplies by 10000 and overflows.
    EXPECT_TRUE(refused([] { return r(Max) / r(1); }));  // / 0.0001
    // Min has no positive counterpart in int64, so negating it or taking its abs overflows.
    EXPECT_TRUE(refused([] { return -r(Min); }));
    EXPECT_TRUE(refused([] { return r(Min).abs(); }));
    EXPECT_TRUE(refused([] { return Currency(Max); }));
    // Currency(n) multiplies whole units by 10000. 10^15 units overflow, while 922337203685477,
    // the largest whole count that fits, gives raw 9223372036854770000.
    EXPECT_TRUE(refused([] { return Currency(1'000'000'000'000'000LL); }));
    // Max is 922337203685477.5807, and rounding it to units goes up past the range.
    EXPECT_TRUE(refused([] { return r(Max).rounded(0); }));
    EXPECT_TRUE(refused([] { return Currency::fromDouble(1e15); }));
    EXPECT_TRUE(refused([] { return Currency::fromDouble(-1e300); }));
    EXPECT_TRUE(refused([] { return Currency::fromDouble(std::numeric_limits<double>::infinity()); }));
    // Results that fit pass even when the operands are the extremes.
    EXPECT_EQ(r(Max) - r(Max), 0);
    EXPECT_EQ(r(Min) + r(Max), r(-1));
    EXPECT_EQ(Currency(922'337'203'685'477LL), r(9'223'372'036'854'770'000LL));
}

TEST(Currency, DivisionByZeroIsRefused)
{
    // Division by zero is a domain_error, whether the divisor is the int 0 or a zero Currency.
    EXPECT_THROW(Currency(1) / 0, std::domain_error);
    EXPECT_THROW(Currency(0) / Currency(), std::domain_error);
    EXPECT_THROW(r(1) / r(0), std::domain_error);
}

TEST(Currency, FromStoredDoubles)
{
    struct Caso {
        double valor;
        std::int64_t raw;
    };
    // fromDouble reads the double as its shortest decimal and rounds that with halves to even. 0.1
    // + 0.2 prints as 0.30000000000000004, so it gives 3000. 2.00005 gives 2.0000 and 2.00015
    // gives 2.0002. -1.23455 gives -1.2346, and 0.000050000001 lies past the half, so it gives 1.
    const Caso casos[] = {
        {0.1 + 0.2, 3000},  // 0.30000000000000004
        {0.1, 1000},
        {2.345, 23450},
        {1.005, 10050},
        {0.00005, 0},
        {0.00015, 2},
        {0.00025, 2},
        {2.00005, 20000},
        {2.00015, 20002},
        {1.23456, 12346},
        {-1.23455, -12346},
        {-0.00005, 0},
        {0.000050000001, 1},
        {1e-300, 0},
        {5e-324, 0},
        {0.0, 0},
        {123456789.1234, 1234567891234},
        // Between 2^50 and 2^53 ten-thousandths the product of the double and 10^4 strays from
        // its decimal by up to half a unit: only the decimal gives the last digit.
        {848513924392.404, 8485139243924040LL},
        {696257417088.013, 6962574170880130LL},
        {-571385960242.633, -5713859602426330LL},
        {1e14, 1'000'000'000'000'000'000LL},
        {922337203685477.5, 9223372036854775000LL},
    };
    for (const Caso& c : casos) EXPECT_EQ(Currency::fromDouble(c.valor).raw(), c.raw) << c.valor;
    // NaN throws invalid_argument, while infinity and magnitudes such as 1e15 throw
    // overflow_error.
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST(Currency, DoubleRoundTrip)
{
    // Raw to double and back returns the same raw for each of these, up to 123456789012.3456.
    for (std::int64_t raw :
         {0LL, 1LL, -1LL, 12345LL, 10050LL, 999999999LL, -123456789012LL, 1234567890123456LL, -99999999999999LL})
        EXPECT_EQ(Currency::fromDouble(r(raw).toDouble()).raw(), raw);
    EXPECT_EQ(r(23450).toDouble(), 2.345);
    EXPECT_EQ(r(-1).toDouble(), -0.0001);
}

// Whatever the path a double takes, it becomes its shortest decimal rounded halves to even: the
// same as that decimal typed. Values of every size, with two to seven decimals, halves among them.
TEST(Currency, DoubleIsItsShortestDecimal)
{
    // The fixed seed keeps the 200000 values the same on every run, so a failing case can be
    // reproduced from its printed text.
    std::mt19937_64 sorteio(7);
    const double escalas[] = {1e-6, 1e-4, 1e-2, 1, 1e2, 1e5, 1e7, 1e8, 1e9};
    for (int i = 0; i < 200000; ++i) {
        const int casas = 2 + int(sorteio() % 6);
        const double inteiro = double(std::int64_t(sorteio() % 2'000'000'000) - 1'000'000'000);
        // An integer within ±10^9 is divided by 10^2 to 10^7, scaled by 10^-6 to 10^9 and divided
        // by 1000. The result runs from far below 0.0001 up to about 10^13.
        double valor = inteiro / std::pow(10.0, casas) * escalas[sorteio() % std::size(escalas)] / 1e3;
        // Every third value is put on a half ten-thousandth, as near as a double holds it, so the
        // halves-to-even rule is exercised.
        if (i % 3 == 0) valor = (std::trunc(valor * 1e4) + 0.5) / 1e4;  // a half ten-thousandth
        char texto[64];
        // to_chars in fixed format with no precision writes the shortest text that reads back as
        // the same double, and tryParse with the C locale reads it as if typed.
        const auto fim = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed).ptr;
        const auto digitado = Currency::tryParse(QString::fromLatin1(texto, fim - texto), QLocale::c());
        ASSERT_TRUE(digitado) << texto;
        ASSERT_EQ(Currency::fromDouble(valor).raw(), digitado->raw()) << texto;
    }
}

// A quantity prints with every decimal it has, never fewer than the layout's.
TEST(Currency, QuantitiesPrintWithEveryDecimalTheyHave)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    struct Caso {
        double valor;
        int minimo;
        const char* texto;
    };
    // The text keeps each nonzero decimal and pads with zeros up to minimo, so 2.375 with 2 prints
    // 2,375 and 2 with 2 prints 2,00.
    const Caso casos[] = {{2.375, 2, "2,375"}, {2, 2, "2,00"},         {2.5, 3, "2,500"},
                          {0, 2, "0,00"},      {-0.0001, 2, "-0,0001"}, {1234.5678, 0, "1.234,5678"}};
    for (const Caso& c : casos)
        EXPECT_EQ(textWithItsDecimals(Currency::fromDouble(c.valor), c.minimo, brasil), QString::fromLatin1(c.texto))
            << c.valor;
}

// The printed sums: lines to the cent at the gross price; with a discount the total is the net
// value to the cent and the discount what lies between; without one, the printed sum itself.
TEST(Currency, PrintedTotalsAddThePrintedLines)
{
    const auto d = [](double v) { return Currency::fromDouble(v); };
    PrintedTotals t;
    // add takes quantity, gross price and net price and returns the line at the gross price to the
    // cent. 2.375 x 125.5 = 298.0625 prints 298.06, and 1.5 x 10.333 = 15.4995 prints 15.50.
    EXPECT_EQ(t.add(d(2.375), d(125.5), d(125.5)), d(298.06));  // 298,0625
    EXPECT_EQ(t.add(d(1.5), d(10.333), d(10.333)), d(15.50));   // 15,4995
    EXPECT_FALSE(t.document().discounted);
    // No net price was below its gross so far, so the total is the sum of the printed lines,
    // 298.06 + 15.50 = 313.56, with no discount.
    EXPECT_EQ(t.document().total(), d(313.56));
    EXPECT_EQ(t.document().discount(), Currency());
    t.startGroup();
    // The group started here holds only this line: gross 3 x 33.9 = 101.70, and net 3 x 31.527 =
    // 94.581, which shows as 94.58.
    EXPECT_EQ(t.add(d(3), d(33.9), d(31.527)), d(101.7));
    EXPECT_EQ(t.group().gross, d(101.7));
    EXPECT_EQ(t.group().total(), d(94.58));  // 94,581
    EXPECT_EQ(t.document().gross, d(415.26));
    // The document's net total rounds the exact sum of net values once, 408.143 to 408.14. The
    // discount is gross minus that total, 415.26 - 408.14 = 7.12.
    EXPECT_EQ(t.document().total(), d(408.14));  // 298,0625 + 15,4995 + 94,581 = 408,143
    EXPECT_EQ(t.document().discount(), d(7.12));
    EXPECT_EQ(t.difference(d(408.14)), Currency());
}

// The totals and what lies between the printed figures and the stored total, which rounds the
// exact net sum once (the lines' rounding adds up only where no line rounds).
TEST(Currency, PrintedTotalsCloseOnTheStoredTotal)
{
    const auto d = [](double v) { return Currency::fromDouble(v); };
    struct Linha {
        double quantidade, bruto, liquido;
    };
    const struct {
        const char* caso;
        std::vector<Linha> linhas;
        double soma, desconto, total, diferenca;
    } casos[] = {
        // Three lines of 1 x 0,015 net: 0,045 in all, to the cent 0,05, where lines rounded one by
        // one would make 0,06.
        {"0,015 líquido", {{1, 0.02, 0.015}, {1, 0.02, 0.015}, {1, 0.02, 0.015}}, 0.06, 0.01, 0.05, 0},
        {"0,015 sem desconto", {{1, 0.015, 0.015}, {1, 0.015, 0.015}, {1, 0.015, 0.015}}, 0.06, 0, 0.06, -0.01},
        // 2,375 x 13,33 at -7,5 %, 1,5 x 7,77 at -0,50, 2,375 x 45,67, 0,333 x 99,99.
        {"frações com desconto",
         {{2.375, 13.33, 12.3302}, {1.5, 7.77, 7.27}, {2.375, 45.67, 45.67}, {0.333, 99.99, 99.99}},
         185.09, 3.14, 181.95, 0},
        {"frações sem desconto",
         {{2.375, 13.33, 13.33}, {1.5, 7.77, 7.77}, {2.375, 45.67, 45.67}, {0.333, 99.99, 99.99}},
         185.09, 0, 185.09, -0.01},
        {"0,125 x 42,75 + 0,125 x 38,90", {{0.125, 42.75, 42.75}, {0.125, 38.9, 38.9}}, 10.2, 0, 10.2, 0.01},
    };
    for (const auto& c : casos) {
        PrintedTotals t;
        Currency exato;
        for (const Linha& l : c.linhas) {
            t.add(d(l.quantidade), d(l.bruto), d(l.liquido));
            exato += d(l.quantidade) * d(l.liquido);
        }
        // Arredonda rounds halves away from zero, so an exact 0.045 is stored as 0.05.
        const Currency guardado = core::Arredonda(exato, 2);  // as the editors store it
        EXPECT_EQ(t.document().gross, d(c.soma)) << c.caso;
        EXPECT_EQ(t.document().discount(), d(c.desconto)) << c.caso;
        EXPECT_EQ(t.document().total(), d(c.total)) << c.caso;
        EXPECT_EQ(t.difference(guardado), d(c.diferenca)) << c.caso;
        // Each case must close: gross less discount plus difference equals the stored total. In
        // the second case that is 0.06 - 0 - 0.01 = 0.05.
        EXPECT_EQ(t.document().gross - t.document().discount() + t.difference(guardado), guardado) << c.caso;
        // Within half a cent a line the lines' rounding makes it; beyond, something else does.
        EXPECT_EQ(t.differenceCaption(guardado), "Arredondamento") << c.caso;
        // One more cent per line puts the gap past half a cent per line, so the caption turns to
        // "Diferença".
        EXPECT_EQ(t.differenceCaption(guardado + d(0.01 * double(c.linhas.size()))), "Diferença") << c.caso;
    }
}

// A stored total that differs from the printed lines by more than their rounding is a
// "Diferença" whichever its sign; within half a cent a line, "Arredondamento" either way.
TEST(Currency, PrintedTotalsNameADifferenceByItsSizeNotItsSign)
{
    const auto d = [](double v) { return Currency::fromDouble(v); };
    const struct {
        std::vector<std::pair<double, double>> linhas;  // quantity, price
        double guardado;
        const char* legenda;
    } casos[] = {
        {{{1, 10}}, 9, "Diferença"},
        {{{1, 10}}, 11, "Diferença"},
        {{{1, 10}}, 9.99, "Diferença"},
        {{{1, 10}}, 10.01, "Diferença"},
        {{{0.125, 42.75}}, 5.35, "Diferença"},  // 5,34375 prints as 5,34: a cent is more than its rounding
        {{{0.125, 42.75}, {0.125, 38.9}}, 10.21, "Arredondamento"},        // 5,34 + 4,86 of 10,20625
        {{{1, 0.015}, {1, 0.015}, {1, 0.015}}, 0.05, "Arredondamento"},  // 3 x 0,02 of 0,045
        {{{1, 0.015}, {1, 0.015}, {1, 0.015}}, 0.04, "Diferença"},
    };
    // One line allows half a cent, so 9.99 and 10.01 already count as Diferença. Three lines of
    // 0.015 print 0.06 and allow 1.5 cents, so 0.05 is Arredondamento and 0.04 is not.
    for (const auto& c : casos) {
        PrintedTotals t;
        for (const auto& [quantidade, preco] : c.linhas) t.add(d(quantidade), d(preco), d(preco));
        // With nothing left out, charged returns the stored total unchanged.
        const Currency cobrado = t.charged(d(c.guardado), Currency());
        EXPECT_EQ(cobrado, d(c.guardado));
        EXPECT_EQ(t.document().gross + t.difference(cobrado), d(c.guardado)) << c.guardado;
        EXPECT_EQ(t.differenceCaption(cobrado), QString::fromUtf8(c.legenda)) << c.guardado;
    }
}

// A paper that leaves items out charges the printed ones: their net value to the cent, plus what
// the stored total holds beyond all the items' (a deductible), so that it adds up on its face.
TEST(Currency, PrintedTotalsOfAPaperThatLeavesItemsOut)
{
    const auto d = [](double v) { return Currency::fromDouble(v); };
    struct Linha {
        double quantidade, bruto, liquido;
    };
    // 2,375 x 13,33 at -7,5 %, 1,5 x 7,77 at -0,50, 2,375 x 45,67, 0,333 x 99,99.
    const std::vector<Linha> comDesconto{{2.375, 13.33, 12.3302}, {1.5, 7.77, 7.27}, {2.375, 45.67, 45.67},
                                         {0.333, 99.99, 99.99}};
    const std::vector<Linha> semDesconto{{2.375, 13.33, 13.33}, {1.5, 7.77, 7.77}, {2.375, 45.67, 45.67},
                                         {0.333, 99.99, 99.99}};
    const struct {
        const char* caso;
        const std::vector<Linha>& linhas;
        std::vector<int> deixados;  // positions of the lines left out
        double franquia;            // taken off the stored total
        double cobrado, desconto, diferenca;
        const char* legenda;
    } casos[] = {
        {"o último deixado", comDesconto, {3}, 0, 148.66, 3.13, 0, ""},
        {"o primeiro deixado", comDesconto, {0}, 0, 152.67, 0.76, 0, ""},
        {"dois deixados", comDesconto, {1, 3}, 0, 137.75, 2.38, 0, ""},
        {"nenhum deixado", comDesconto, {}, 0, 181.95, 3.14, 0, ""},
        {"sem desconto, o último deixado", semDesconto, {3}, 0, 151.78, 0, -0.01, "Arredondamento"},
        {"franquia de 10,00", comDesconto, {3}, 10, 138.66, 3.13, -10, "Diferença"},
    };
    for (const auto& c : casos) {
        PrintedTotals t;
        Currency exato, deixado;
        // exato sums every line's net value and deixado sums those of the lines left out. Only the
        // other lines go into the totals.
        for (std::size_t i = 0; i < c.linhas.size(); ++i) {
            const Linha& l = c.linhas[i];
            exato += d(l.quantidade) * d(l.liquido);
            if (std::find(c.deixados.begin(), c.deixados.end(), int(i)) != c.deixados.end())
                deixado += d(l.quantidade) * d(l.liquido);
            else
                t.add(d(l.quantidade), d(l.bruto), d(l.liquido));
        }
        // Subtracting franquia makes the stored total hold less than all the items, and charged
        // passes that gap on to the paper.
        const Currency guardado = core::Arredonda(exato - d(c.franquia), 2);  // as the editors store it
        const Currency cobrado = t.charged(guardado, deixado);
        EXPECT_EQ(cobrado, d(c.cobrado)) << c.caso;
        EXPECT_EQ(t.document().discount(), d(c.desconto)) << c.caso;
        EXPECT_EQ(t.difference(cobrado), d(c.diferenca)) << c.caso;
        EXPECT_EQ(t.document().gross - t.document().discount() + t.difference(cobrado), cobrado) << c.caso;
        // An empty legenda leaves the caption unchecked.
        if (*c.legenda) {
            EXPECT_EQ(t.differenceCaption(cobrado), QString::fromUtf8(c.legenda)) << c.caso;
        }
    }
}

TEST(Currency, ParsesTypedText)
{
    struct Caso {
        QString texto;
        std::int64_t raw;
    };
    // In pt-BR '.' groups digits and ',' marks decimals, and either side of the comma may be
    // empty. Digits past the fourth decimal round with halves to even: 0,00015 and 0,000151 both
    // give 0,0002.
    const Caso casos[] = {
        {"1.234,56", 12345600},
        {"1234,56", 12345600},
        {"  -1.234,5 ", -12345000},
        {"0,0001", 1},
        {",5", 5000},
        {"12,", 120000},
        {"+3", 30000},
        {"1.234.567,89", 12345678900},
        {"0,00005", 0},
        {"0,00015", 2},
        {"0,000151", 2},
        {"007", 70000},
        {"-0", 0},
        {"922.337.203.685.477,5807", Max},
        {"-922337203685477,5808", Min},
    };
    // parse and tryParse must agree on every accepted text.
    for (const Caso& c : casos) {
        EXPECT_EQ(Currency::parse(c.texto, ptBR).raw(), c.raw) << c.texto.toStdString();
        EXPECT_EQ(Currency::tryParse(c.texto, ptBR), r(c.raw)) << c.texto.toStdString();
    }
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    // With en-US the two separators swap roles.
    EXPECT_EQ(Currency::parse("1,234.56", enUS), r(12345600));
    EXPECT_EQ(Currency::parse("1234.56", enUS), r(12345600));
}

TEST(Currency, RefusesBadText)
{
    // Dots that do not group thousands the way pt-BR writes them (1.5, 1234.567, .123, 1..234) are
    // refused. So are inner spaces, trailing signs, currency signs and exponents.
    for (const char* texto : {"", "  ", "abc", "1.5", "12.34,5", "1,2,3", "1234.567", "--1", "1 234", "R$ 10", "1e5",
                              "-", ",", "1,5-", ".123", "1..234", "12a"}) {
        EXPECT_EQ(Currency::tryParse(texto, ptBR), std::nullopt) << texto;
        try {
            Currency::parse(texto, ptBR);
            ADD_FAILURE() << "aceitou " << texto;
        } catch (const std::invalid_argument& e) {
            // parse's invalid_argument message quotes the text exactly as given.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString("Valor inválido: \"%1\"").arg(texto));
        }
    }
    // A value one past Max makes tryParse return nullopt, while parse of a number too large throws
    // overflow_error instead of invalid_argument.
    EXPECT_EQ(Currency::tryParse("922.337.203.685.477,5808", ptBR), std::nullopt);
    EXPECT_THROW(Currency::parse("99999999999999999999", ptBR), std::overflow_error);
}

TEST(Currency, FormatsForDisplay)
{
    struct Caso {
        std::int64_t raw;
        int casas;
        bool agrupa;
        QString texto;
    };
    // toString rounds halves away from zero, unlike the arithmetic: raw 50 (0.005) shows 0,01 and
    // -50 shows -0,01. -0.0049 shows 0,00 with no sign.
    const Caso casos[] = {
        {12345678, 2, true, "1.234,57"},
        {12345678, 4, true, "1.234,5678"},
        {12345678, 0, true, "1.235"},
        {12345678, 2, false, "1234,57"},
        {50, 2, true, "0,01"},
        {-50, 2, true, "-0,01"},  // halves away from zero
        {49, 2, true, "0,00"},
        {-49, 2, true, "0,00"},  // no "-0,00"
        {-12345678, 2, true, "-1.234,57"},
        {10000, 2, true, "1,00"},
        {Max, 2, true, "922.337.203.685.477,58"},
        {Min, 4, true, "-922.337.203.685.477,5808"},
    };
    for (const Caso& c : casos) EXPECT_EQ(r(c.raw).toString(c.casas, c.agrupa, ptBR), c.texto) << c.raw;
    EXPECT_EQ(r(12345678).toString(2, true, QLocale(QLocale::English, QLocale::UnitedStates)), "1,234.57");
    // toString refuses 5 decimals with invalid_argument.
    EXPECT_THROW(r(1).toString(5, true, ptBR), std::invalid_argument);
    // What is shown reads back.
    EXPECT_EQ(Currency::parse(r(-12345678).toString(4, true, ptBR), ptBR), r(-12345678));
}

}  // namespace
}  // namespace plexon::foundation
