// The level editor's tree: numbering of rows and levels, the document total of group and
// subgroup rows, and the header discount spread over them.
#include "LevelFixture.h"
#include "quotes/LevelTree.h"

namespace plexon::test {
namespace {

using core::Currency;
using quotes::DocumentKey;

// Quote 1 of branch 1; the rows of other numbers and types in the tests must not affect it.
const DocumentKey kDoc{1, QStringLiteral("Orc"), 1};

class LevelTreeTest : public LevelFixture {
protected:
    // These helpers select by Item alone, so they read the row with that item number in whichever
    // document has it.
    double liquido(int item) { return valor("SELECT PrecoUniLiq FROM OrcaOfii WHERE Item = ?", {item}).toDouble(); }
    double total(int item) { return valor("SELECT TotalItem FROM OrcaOfii WHERE Item = ?", {item}).toDouble(); }
};

TEST_F(LevelTreeTest, ADocumentWithoutRowsStartsAtOneAndLevelsCountWithinTheirParent)
{
    EXPECT_EQ(quotes::ProximoItem(banco(), kDoc), 1);
    EXPECT_EQ(quotes::ultimoNivel1(banco(), kDoc), 0);
    linha({.item = 1, .nivel1 = 1});
    linha({.item = 4, .nivel1 = 1, .nivel2 = 1});
    linha({.item = 3, .nivel1 = 1, .nivel2 = 1, .nivel3 = 2});
    linha({.item = 2, .nivel1 = 2, .nivel2 = 5});
    linha({.numero = 2, .item = 9, .nivel1 = 7, .nivel2 = 9, .nivel3 = 9});  // another document
    linha({.tipo = "Osv", .item = 8, .nivel1 = 8});                          // another type
    // Items 1 to 4 give 5. Item 9 of document 2 and item 8 of type "Osv" do not count.
    EXPECT_EQ(quotes::ProximoItem(banco(), kDoc), 5);
    EXPECT_EQ(quotes::ultimoNivel1(banco(), kDoc), 2);
    // Within group 1 the highest subgroup is 1; group 3 has none, so 0.
    EXPECT_EQ(quotes::ultimoNivel2(banco(), kDoc, 1), 1);
    EXPECT_EQ(quotes::ultimoNivel2(banco(), kDoc, 3), 0);
    // Within group 1 and subgroup 1 the highest third level is 2; group 2 and subgroup 5 has none.
    EXPECT_EQ(quotes::ultimoNivel3(banco(), kDoc, 1, 1), 2);
    EXPECT_EQ(quotes::ultimoNivel3(banco(), kDoc, 2, 5), 0);
}

TEST_F(LevelTreeTest, OnlyGroupAndSubgroupRowsCountInTheTotal)
{
    linha({.item = 1, .nivel1 = 1, .totalItem = 100.5});
    linha({.item = 2, .nivel1 = 1, .nivel2 = 1, .totalItem = 20.25});
    linha({.item = 3, .nivel1 = 1, .nivel2 = 1, .nivel3 = 1, .totalItem = 999});
    // A row with no group but a subgroup still counts as a subgroup.
    linha({.item = 4, .nivel1 = 0, .nivel2 = 1, .totalItem = 0.0001});  // subgroup of a document without groups
    const quotes::TotaisNiveis t = quotes::TotalizaNiveis(banco(), kDoc);
    // The item row's 999 is left out. The subgroups are 20.25 + 0.0001.
    EXPECT_EQ(t.grupos, Currency::parse("100.5", QLocale::c()));
    EXPECT_EQ(t.subgrupos, Currency::parse("20.2501", QLocale::c()));
    EXPECT_EQ(t.total(), Currency::parse("120.7501", QLocale::c()));  // four decimals, not rounded to cents
}

struct CasoDesconto {
    const char* nome;
    // The header's money and percentage discounts; in each case only one of them is nonzero.
    double valDesc, perDesc;        // header
    double rowPerDesc, rowValDesc;  // the row's own
    double liquido, total;
};

class HeaderDiscountTest : public LevelTreeTest, public ::testing::WithParamInterface<CasoDesconto> {};

// Two units at a gross 100 give 200. The discount is taken from the gross price each time, so a
// second spread gives the same result instead of discounting again.
TEST_P(HeaderDiscountTest, IsTakenFromTheGrossPriceAndGivesTheSameResultWhenSpreadAgain)
{
    const CasoDesconto& c = GetParam();
    linha({.item = 1,
           .nivel1 = 1,
           .quantidade = 2,
           .precoUniBru = 100,
           .perDesc = c.rowPerDesc,
           .valDesc = c.rowValDesc});
    for (int vez = 0; vez < 2; ++vez) {
        const quotes::TotaisNiveis t = quotes::EspalhaDescontoCabecalho(banco(), kDoc, Currency::fromDouble(c.valDesc),
                                                                        Currency::fromDouble(c.perDesc));
        EXPECT_DOUBLE_EQ(liquido(1), c.liquido) << "pass " << vez;
        EXPECT_DOUBLE_EQ(total(1), c.total) << "pass " << vez;
        // The returned tree total equals this single row's total.
        EXPECT_EQ(t.total(), Currency::fromDouble(c.total));
    }
}

// For example, 20 of a gross 200 is 10 %, giving 90 per unit. A row's 5 % adds to the header's 10
// %, giving 85. A row's 3 adds to the header's 10 per unit, giving 87.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderDiscountTest,
                         ::testing::Values(CasoDesconto{"Percent", 0, 10, 0, 0, 90, 180},
                                           CasoDesconto{"Money", 20, 0, 0, 0, 90, 180},
                                           CasoDesconto{"RowPercentPlusHeaderPercent", 0, 10, 5, 0, 85, 170},
                                           CasoDesconto{"RowMoneyPlusHeaderMoney", 20, 0, 0, 3, 87, 174}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LevelTreeTest, TheSpreadLeavesItemRowsAndOtherDocumentsAlone)
{
    linha({.item = 1, .nivel1 = 1, .quantidade = 1, .precoUniBru = 200});
    linha({.item = 2, .nivel1 = 1, .nivel2 = 1, .quantidade = 3, .precoUniBru = 100, .totalItem = 300});
    linha({.item = 3, .nivel1 = 1, .nivel2 = 1, .nivel3 = 1, .quantidade = 4, .precoUniBru = 50, .totalItem = 200});
    linha({.numero = 2, .item = 1, .nivel1 = 1, .quantidade = 1, .precoUniBru = 70, .totalItem = 70});
    // 50.00 of a gross 500.00 (the item row's 200.00 does not count) is 10 %.
    const quotes::TotaisNiveis t = quotes::EspalhaDescontoCabecalho(banco(), kDoc, 50, 0);
    // At 10 %, the group row's 200 becomes 180 and the subgroup's 300 becomes 270.
    EXPECT_EQ(t.grupos, Currency(180));
    EXPECT_EQ(t.subgrupos, Currency(270));
    // The item row keeps its 50 and 200, and the other document keeps its 70.
    EXPECT_DOUBLE_EQ(liquido(3), 50);
    EXPECT_DOUBLE_EQ(total(3), 200);
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE NumOrca = 2").toDouble(), 70);
    // A fresh total of the tree agrees with what the spread returned.
    EXPECT_EQ(quotes::TotalizaNiveis(banco(), kDoc).total(), Currency(450));
}

TEST_F(LevelTreeTest, AMoneyDiscountBecomesAPercentageOfThreeDecimals)
{
    linha({.item = 1, .nivel1 = 1, .quantidade = 3, .precoUniBru = 100});
    quotes::EspalhaDescontoCabecalho(banco(), kDoc, 10, 0);  // 10 of 300 = 3.333 %
    // 100 less 3.333 is 96.667 per unit; 3 × 96.667 = 290.001, not 290.
    EXPECT_DOUBLE_EQ(liquido(1), 96.667);
    EXPECT_DOUBLE_EQ(total(1), 290.001);
}

}  // namespace
}  // namespace plexon::test
