// Brands typed on a document: found by the exact text, created otherwise.
#include "QuoteFixture.h"
#include "quotes/MarcaEquipamento.h"

namespace plexon::test {
namespace {

class MarcaEquipamentoTest : public QuoteFixture {};

TEST_F(MarcaEquipamentoTest, TheTextMustMatchExactlyEvenInLetterCase)
{
    insere("Marcas", {{"Codigo", 3}, {"Descricao", "Bosch"}});
    // An exact match returns the existing code.
    EXPECT_EQ(quotes::CodigoMarca(banco(), "Bosch"), 3);
    // A different letter case is a new brand, given the next code after the highest, 3 + 1.
    EXPECT_EQ(quotes::CodigoMarca(banco(), "BOSCH"), 4);
    // The second lookup finds the brand the first one created.
    EXPECT_EQ(quotes::CodigoMarca(banco(), "BOSCH"), 4);
    // A trailing space also counts as different text, so it gets 5.
    EXPECT_EQ(quotes::CodigoMarca(banco(), "Bosch "), 5);
    // Empty text gives 0 and creates nothing, so three brands remain: 3, 4 and 5.
    EXPECT_EQ(quotes::CodigoMarca(banco(), ""), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Marcas"), 3);
    EXPECT_EQ(quotes::DescricaoMarca(banco(), 4), "BOSCH");
    // An unknown code gives an empty description.
    EXPECT_EQ(quotes::DescricaoMarca(banco(), 9), "");
}

TEST_F(MarcaEquipamentoTest, TheFirstBrandGetsCodeOne)
{
    // With no brands yet, numbering starts at 1.
    EXPECT_EQ(quotes::CodigoMarca(banco(), "Weg"), 1);
}

}  // namespace
}  // namespace plexon::test
