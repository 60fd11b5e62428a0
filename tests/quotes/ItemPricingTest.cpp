// The net price and total of an item, and the document totals summed over its stored items.
#include "QuoteFixture.h"
#include "quotes/ItemPricing.h"

namespace plexon::test {
namespace {

using core::Currency;

// Parses with the C locale, so every case writes a dot as the decimal separator whatever default
// locale another fixture sets; both sides of each comparison are then the same money type.
Currency c(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto), QLocale::c());
}

// One row per case: gross unit price, money discount, percentage discount and quantity as inputs,
// then the expected net unit price and item total, all as texts for c().
struct CasoPreco {
    const char *bruto, *valDesc, *perDesc, *quantidade, *liquido, *total;
};

TEST(ItemPricingTest, NetPriceAndTotalInTheMoneyType)
{
    // The zero-quantity row keeps the net price at the gross 10 while the total is 10 × 0 = 0; the
    // first row shows the percentage replacing the money discount rather than adding to it (90,
    // not 85).
    const CasoPreco casos[] = {
        {"100", "5", "10", "1", "90", "90"},               // the percentage wins over the money discount
        {"100", "5", "0", "2", "95", "190"},               // no percentage: the money discount
        {"12.345", "0", "10", "1", "11.1105", "11.1105"},  // 10 % of 12.345 is 1.2345, kept to 4 places
        {"0.3333", "0", "0", "3", "0.3333", "0.9999"},     // no rounding to cents at item level
        {"10", "0", "0", "0", "10", "0"},
        {"1.00005", "0", "0", "1", "1", "1"},  // operands taken to 4 places, halves to even
    };
    for (const CasoPreco& k : casos) {
        const quotes::PrecoItem p = quotes::CalculaPrecoLiq(c(k.bruto), c(k.valDesc), c(k.perDesc), c(k.quantidade));
        // The streamed values only label a failing case, since the loop itself names none.
        EXPECT_EQ(p.precoUniLiq, c(k.liquido)) << k.bruto << " " << k.perDesc;
        EXPECT_EQ(p.totalItem, c(k.total)) << k.bruto << " " << k.quantidade;
    }
}

// Each helper works on the one document with branch 1, type "Osv" and number 7, the key that
// totais passes to somaItens.
class DocumentTotalsTest : public QuoteFixture {
protected:
    // Stores an item row straight into OrcaOfii; TotalItem defaults to 0, so a sum built from the
    // stored total instead of quantity × net price would come out wrong.
    void item(const QString& tipoItem, int numero, double quantidade, double liquido, double totalItem = 0)
    {
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", "Osv"},
                            {"NumOrca", 7},
                            {"TipoItem", tipoItem},
                            {"Item", numero},
                            {"Quantidade", quantidade},
                            {"PrecoUniLiq", liquido},
                            {"TotalItem", totalItem}});
    }
    // The deductible arrives as text and goes through c(), so a value such as "0.005" is kept to
    // four places.
    quotes::TotaisDocumento totais(const char* franquia = "0")
    {
        return quotes::somaItens(banco(), {1, "Osv", 7}, c(franquia));
    }
};

TEST_F(DocumentTotalsTest, PartsServicesAndTheTotalAreRoundedToCents)
{
    // Parts are 3 × 0.3333 = 0.9999 and 1 × 9.0051; the service is 2 × 12.5 = 25.
    item("Peca", 1, 3, 0.3333);
    item("Peca", 2, 1, 9.0051);
    item("Serv", 3, 2, 12.5);
    // Same branch and number under type "Orc": had it been counted, the parts would read 1010.01.
    insere("OrcaOfii", {{"Filial", 1},
                        {"Tipo", "Orc"},
                        {"NumOrca", 7},
                        {"TipoItem", "Peca"},
                        {"Item", 1},
                        {"Quantidade", 1},
                        {"PrecoUniLiq", 1000}});  // another document
    const quotes::TotaisDocumento t = totais();
    EXPECT_EQ(t.pecas, c("10.01"));  // 0.9999 + 9.0051 = 10.005
    EXPECT_EQ(t.servicos, c("25"));
    EXPECT_EQ(t.total, c("35.01"));  // rounded from the whole sum, not from the rounded parts
}

TEST_F(DocumentTotalsTest, TheSumsUseQuantityTimesNetPriceNotTheStoredItemTotal)
{
    // The stored total 999 is ignored and 2 × 10 = 20 is used; there is no part, so the parts sum
    // is zero.
    item("Serv", 1, 2, 10, 999);
    EXPECT_EQ(totais().servicos, c("20"));
    EXPECT_EQ(totais().pecas, c("0"));
}

TEST_F(DocumentTotalsTest, ADeductibleAboveTheItemsGivesANegativeTotal)
{
    // With a deductible of 20 the total is 10.004 − 20 = −9.996, which rounds to −10.00.
    item("Peca", 1, 1, 10.004);
    EXPECT_EQ(totais("20").total, c("-10"));
    EXPECT_EQ(totais("0.005").total, c("10"));  // 9.999 rounds to 10.00
}

TEST_F(DocumentTotalsTest, TheHeaderRecordGetsTheTotalsWithoutBeingPosted)
{
    // A header for 1/Osv/7 with a deductible of 1 and no totals stored.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 7}, {"ValorFranquia", 1.0}});
    item("Peca", 1, 2, 5);
    db::Table cabecalho(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    cabecalho.open();
    // ASSERT stops the test here, so edit() is only reached on a positioned record.
    ASSERT_TRUE(cabecalho.findKey({1, "Osv", 7}));
    cabecalho.edit();
    // CalculaTotais fills the record being edited: parts 2 × 5 = 10, total 10 − 1 = 9.
    quotes::CalculaTotais(cabecalho);
    EXPECT_DOUBLE_EQ(cabecalho.fieldByName("ValorPecas").asFloat(), 10);
    EXPECT_DOUBLE_EQ(cabecalho.fieldByName("ValorTotal").asFloat(), 9);
    // The stored row still has no total because the record is never posted; cancel then drops the
    // edit buffer.
    EXPECT_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), 0);
    cabecalho.cancel();
}

}  // namespace
}  // namespace plexon::test
