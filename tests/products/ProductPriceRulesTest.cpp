// The price rules of the product register, as tables of exact results to the cent.
#include "products/PriceSheetRules.h"
#include "products/ProductPriceRules.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace plexon::products {
namespace {

using core::Currency;

Currency v(const char* texto)
{
    // Parsing with the C locale makes "." the decimal separator whatever the machine's locale, so
    // every table reads the same everywhere.
    return Currency::parse(QLatin1String(texto), QLocale::c());
}

// A product with these lists (1 upwards) and costs.
ProductPrices precos(std::initializer_list<const char*> listas, const char* custo = "0")
{
    ProductPrices p;
    int n = 1;
    // Lists are numbered from 1, so the first text fills list 1 and each next one the following
    // list; lists not given keep what ProductPrices starts with.
    for (const char* l : listas) p.list(n++) = v(l);
    p.lastCost = v(custo);
    return p;
}

TEST(ProductPriceRules, ListsFromList1FollowTheBranchPercentages)
{
    struct Caso {
        int instalacao;
        const char* lista1;
        ListPercentages percentuais;
        std::array<const char*, 5> esperadas;  // lists 2 to 6
    };
    // Worked: list 2 is 12.345 × 1.10 = 13.5795 and list 4 is 12.345 × 0.95 = 11.72775, kept as
    // 11.7278 at installation 1 but cut to 11.72 at 47; a percentage of 0 leaves the list's own
    // price, and a list 1 of 0 leaves list 2 at 0 despite its 10%.
    const Caso casos[] = {
        {1, "12.345", {v("10"), 0, v("-5"), 0, v("33.3333")}, {"13.5795", "7", "11.7278", "9", "16.4600"}},
        {47, "12.345", {v("10"), 0, v("-5"), 0, v("33.3333")}, {"13.57", "7", "11.72", "9", "16.46"}},
        {1, "0", {v("10"), 0, 0, 0, 0}, {"0", "7", "8", "9", "10"}},
    };
    for (const Caso& c : casos) {
        ProductPrices p = precos({c.lista1, "6", "7", "8", "9", "10"});
        ListsFromList1(p, c.percentuais, c.instalacao);
        for (int n = 2; n <= 6; ++n) EXPECT_EQ(p.list(n), v(c.esperadas[n - 2])) << c.instalacao << " lista " << n;
        // List 1 is the source of the others and must come out unchanged.
        EXPECT_EQ(p.list(1), v(c.lista1));
    }
}

TEST(ProductPriceRules, MarkupFromPriceOverEachInstallationsCost)
{
    struct Caso {
        int instalacao;
        const char *lista1, *custo, *intermediario, *markup;
    };
    // Worked: 100 over a cost of 80 gives 25; at 150 the intermediate cost 50 is used instead of
    // the last cost, giving 100; at 170, 10.01 over 3 is 233.666…, kept as 233.67; a price or cost
    // of 0 gives 0.
    const Caso casos[] = {
        {8, "100", "80", "0", "25"},       {160, "100", "0", "0", "0"},     {160, "0", "10", "0", "0"},
        {150, "100", "80", "50", "100"},   {170, "11.23", "10", "0", "12.3"},  {170, "10.01", "3", "0", "233.67"},
        {1, "100", "80", "50", "7"},  // no rule: the mark-up stays
    };
    for (const Caso& c : casos) {
        // List 6 holds the mark-up; it starts at 7 so that a case with no rule is seen to keep it.
        ProductPrices p = precos({c.lista1, "0", "0", "0", "0", "7"}, c.custo);
        p.intermediateCost = v(c.intermediario);
        MarkupFromPrice(p, c.instalacao);
        EXPECT_EQ(p.list(6), v(c.markup)) << c.instalacao << " " << c.lista1 << " sobre " << c.custo;
    }
}

TEST(ProductPriceRules, PriceFromMarkupAndFromTheLastCost)
{
    struct Caso {
        int instalacao;
        bool custo;  // leaving the last cost (D) instead of the mark-up (C)
        const char *ultimoCusto, *lista1, *markup, *markup2;
        std::array<const char*, 4> esperadas;  // lists 1 to 4
    };
    // At 81 list 1 stays at 20 above the mark-up price 15 but is raised from 12 to 15; list 2 is
    // then 95% of list 1, list 3 is 125% of it and list 4 is 95% of list 3, as 18.75 × 0.95 =
    // 17.8125 kept as 17.81. At 170, 10 × 1.12345 is cut to 11.23, while 171 keeps 11.2345.
    const Caso casos[] = {
        {81, false, "10", "20", "50", "0", {"20", "19", "25", "23.75"}},
        {81, false, "10", "12", "50", "0", {"15", "14.25", "18.75", "17.81"}},
        {81, true, "10", "12", "50", "0", {"15", "14.25", "18.75", "17.81"}},
        {170, false, "10", "0", "12.345", "0", {"11.23", "2", "3", "4"}},
        {170, true, "10", "0", "12.345", "0", {"11.23", "2", "3", "4"}},
        {171, false, "10", "0", "12.345", "0", {"11.2345", "2", "3", "4"}},
        {160, true, "10", "0", "50", "20", {"15", "12", "3", "4"}},
        {160, false, "10", "0", "50", "20", {"15", "2", "3", "4"}},  // C leaves list 2
        {1, true, "10", "9", "50", "20", {"9", "2", "3", "4"}},
    };
    for (const Caso& c : casos) {
        // List 6 carries the mark-up and list 7 the second mark-up; list 5 stays 0.
        ProductPrices p = precos({c.lista1, "2", "3", "4", "0", c.markup, c.markup2}, c.ultimoCusto);
        if (c.custo)
            PricesFromLastCost(p, c.instalacao);
        else
            PriceFromMarkup(p, c.instalacao);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(p.list(n), v(c.esperadas[n - 1])) << c.instalacao << (c.custo ? " D" : " C") << " lista " << n;
    }
}

TEST(ProductPriceRules, SecondMarkupOfInstallation160)
{
    // List 2 is 12 and the last cost is 10.
    ProductPrices p = precos({"0", "12", "0", "0", "0", "0", "0"}, "10");
    // 12 over 10 is a second mark-up of 20 in list 7; the other way round, 35 on a cost of 10
    // gives 13.5, and with a cost of 0 the mark-up is 0 rather than a division by zero.
    Markup2FromList2(p);
    EXPECT_EQ(p.list(7), v("20"));
    p.list(7) = v("35");
    List2FromMarkup2(p);
    EXPECT_EQ(p.list(2), v("13.5"));
    p.lastCost = 0;
    Markup2FromList2(p);
    EXPECT_EQ(p.list(7), v("0"));
}

TEST(ProductPriceRules, List2FromPricePerKiloRoundsHalfUp)
{
    struct Caso {
        const char *ct, *densidade, *lista2;
        bool mudou;
    };
    // Worked: 1.25 × 1.3 = 1.625 rounds half up to 1.63, and 3.333 × 3 = 9.999 rounds to 10; a
    // factor of 0 leaves list 2 at 9 and reports no change.
    const Caso casos[] = {{"1.25", "1.3", "1.63", true}, {"2.5", "0", "9", false}, {"3.333", "3", "10", true}};
    for (const Caso& c : casos) {
        ProductPrices p = precos({"0", "9"});
        p.pricePerKilo = v(c.ct);
        p.priceFactor = v(c.densidade);
        EXPECT_EQ(List2FromPricePerKilo(p), c.mudou) << c.ct;
        EXPECT_EQ(p.list(2), v(c.lista2)) << c.ct << " x " << c.densidade;
    }
}

TEST(ProductPriceRules, ListMarginsOverTheEntryPrice)
{
    // Ten lists are given, so each of the ten margins has a list behind it.
    ProductPrices p = precos({"10", "0", "-3", "0", "15", "0", "0", "0", "0", "13.3333"});
    p.entryPrice = v("10");
    const std::array<Currency, 10> m = ListMargins(p);
    EXPECT_EQ(m[0], v("0"));
    EXPECT_EQ(m[2], v("0"));  // a list not above 0
    // 15 over the entry price 10 is a 50% margin; 13.3333 over 10 gives 33.333.
    EXPECT_EQ(m[4], v("50"));
    EXPECT_EQ(m[9], v("33.333"));
    // An entry price of 0 gives every margin 0 rather than a division by zero.
    p.entryPrice = 0;
    for (Currency margem : ListMargins(p)) EXPECT_EQ(margem, v("0"));
    p.entryPrice = v("3");
    EXPECT_EQ(ListMargins(p)[0], v("233.3333"));  // computed whole, then kept to 4 decimals
}

TEST(PriceSheetRules, NetCostChainKeepsEachStepToFourDecimals)
{
    struct Caso {
        PurchaseChain c;
        const char* liquido;
    };
    // The last case shows that the net price is not held at 0: it may come out negative.
    const Caso casos[] = {
        {{v("100"), v("10"), v("5"), v("10"), 0, 0, v("2"), 0}, "95.5"},
        {{v("10"), 0, 0, 0, v("5"), v("10"), 0, v("0.5")}, "12.1"},
        {{v("33.33"), v("3.333"), 0, v("1.111"), 0, 0, 0, 0}, "32.5771"},  // 33.33 - 1.1109, + 0.3580
        {{v("10"), v("100"), v("1"), 0, 0, 0, 0, 0}, "-1"},
    };
    for (const Caso& k : casos) EXPECT_EQ(NetPurchasePrice(k.c), v(k.liquido)) << k.liquido;
}

TEST(PriceSheetRules, MarginPricesCutToTheCentByInstallation)
{
    struct Caso {
        int instalacao;
        const char* liquido;
        double fator;
        const char* preco;  // nullptr: the column keeps its price
    };
    // Worked: 132 divides by the factor, 10.01 / 0.8 = 12.5125 cut to 12.51, and gives no price
    // for a factor of 0; 86 and 239 add the factor as a percentage, 19.99 × 1.15 = 22.9885 cut to
    // 22.98, and a factor of 0 keeps the price. The results are cut, not rounded: 29.9999 / 3
    // gives 9.99.
    const Caso casos[] = {
        {132, "10.01", 0.8, "12.51"}, {277, "95.5", 0.8, "119.37"}, {132, "12", 1.2, "10"},
        {132, "1", 3, "0.33"},        {132, "10", 0, nullptr},      {86, "10.01", 20, "12.01"},
        {239, "10", 20, "12"},        {86, "10", 0, "10"},          {86, "0.07", 10, "0.07"},
        {86, "19.99", 15, "22.98"},   {132, "29.9999", 3, "9.99"},  {132, "1000", 0.83335, "1199.97"},
    };
    for (const Caso& k : casos) {
        const std::optional<Currency> preco = MarginPrice(k.instalacao, v(k.liquido), k.fator);
        if (!k.preco) {
            EXPECT_FALSE(preco.has_value()) << k.instalacao;
            EXPECT_FALSE(MarginColumnStatement(k.instalacao, 1, k.fator).has_value());
            continue;
        }
        ASSERT_TRUE(preco.has_value()) << k.instalacao << " " << k.liquido;
        EXPECT_EQ(*preco, v(k.preco)) << k.instalacao << " " << k.liquido << " " << k.fator;
    }
    // The statement matches MarginPrice: 86 multiplies by 1 + 20/100 = 1.2, which is bound as the
    // parameter, 132 divides, and the column number names the MARGEM column.
    const std::optional<MarginColumnUpdate> u = MarginColumnStatement(86, 3, 20);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->sql.toStdString(), "UPDATE PRECOS\nSET MARGEM3 = plx_cut(PRECOCOMPRALIQ * ?, 2)");
    EXPECT_DOUBLE_EQ(u->parametro, 1.2);
    EXPECT_EQ(MarginColumnStatement(132, 7, 0.8)->sql.toStdString(), "UPDATE PRECOS\nSET MARGEM7 = plx_cut(PRECOCOMPRALIQ / ?, 2)");
}

TEST(PriceSheetRules, WholesaleRoundsAndListsCut)
{
    // WholesalePrice rounds: 12.34 × 0.9 = 11.106 becomes 11.11, and 10.05 × 0.5 = 5.025 rounds
    // half up to 5.03.
    EXPECT_EQ(WholesalePrice(v("12.34"), 0.9), v("11.11"));
    EXPECT_EQ(WholesalePrice(v("10"), 0.12345), v("1.23"));
    EXPECT_EQ(WholesalePrice(v("10.05"), 0.5), v("5.03"));
    // ListPriceFromSheet cuts instead of rounding: 19.999 becomes 19.99.
    EXPECT_EQ(ListPriceFromSheet(v("19.999")), v("19.99"));
    EXPECT_EQ(ListPriceFromSheet(v("11.11")), v("11.11"));
}

}  // namespace
}  // namespace plexon::products
