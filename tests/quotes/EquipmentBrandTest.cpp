// Brands typed on a document: found by the exact text, created otherwise.
#include "QuoteFixture.h"
#include "quotes/EquipmentBrand.h"

namespace plexon::test {
namespace {

class EquipmentBrandTest : public QuoteFixture {};

TEST_F(EquipmentBrandTest, TheTextMustMatchExactlyEvenInLetterCase)
{
    insere("Marcas", {{"Codigo", 3}, {"Descricao", "Bosch"}});
    // Brand 3 already exists, so new brands take the next codes: "BOSCH" is created as 4 and then
    // found again, "Bosch " with its trailing space becomes 5, and empty text gives 0 without a
    // row, leaving three rows.
    EXPECT_EQ(quotes::brandCode(banco(), "Bosch"), 3);
    EXPECT_EQ(quotes::brandCode(banco(), "BOSCH"), 4);
    EXPECT_EQ(quotes::brandCode(banco(), "BOSCH"), 4);
    EXPECT_EQ(quotes::brandCode(banco(), "Bosch "), 5);
    EXPECT_EQ(quotes::brandCode(banco(), ""), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Marcas"), 3);
    EXPECT_EQ(quotes::brandDescription(banco(), 4), "BOSCH");
    EXPECT_EQ(quotes::brandDescription(banco(), 9), "");
}

TEST_F(EquipmentBrandTest, TheFirstBrandGetsCodeOne)
{
    // With an empty Marcas table the first code is 1.
    EXPECT_EQ(quotes::brandCode(banco(), "Weg"), 1);
}

}  // namespace
}  // namespace plexon::test
