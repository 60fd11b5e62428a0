// The quantity of a product reserved by service orders: relative changes by exactly the quantity,
// and a reservation that only the free quantity can cover, also with several programs at once.
#include "QuoteFixture.h"
#include "quotes/StockReservation.h"

namespace plexon::test {
namespace {

using core::Currency;

class StockReservationTest : public QuoteFixture {
protected:
    void produto(int codigo, double fisico, double reservado)
    {
        insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", codigo}, {"QTD_FIS", fisico}, {"QTD_EMP1", reservado}});
    }
    double reservado(int codigo)
    {
        return valor("SELECT QTD_EMP1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = ?", {codigo}).toDouble();
    }
};

TEST_F(StockReservationTest, ReserveAndReleaseChangeOnlyTheirProductByExactlyTheQuantity)
{
    produto(100, 10, 7);
    produto(200, 10, 1);
    EXPECT_TRUE(quotes::reservaEstoque(banco(), 1, 100, 3));
    EXPECT_EQ(reservado(100), 10);
    EXPECT_TRUE(quotes::liberaEstoque(banco(), 1, 100, Currency::parse("2.5", QLocale::c())));
    EXPECT_EQ(reservado(100), 7.5);
    // More than was reserved: what a part of zero or less gave back stays counted.
    EXPECT_TRUE(quotes::liberaEstoque(banco(), 1, 200, 4));
    EXPECT_EQ(reservado(200), -3);
    EXPECT_TRUE(quotes::reservaEstoque(banco(), 1, 200, 4));
    EXPECT_EQ(reservado(200), 1);
    EXPECT_FALSE(quotes::reservaEstoque(banco(), 1, 999, 1));  // no such product: nothing written
    EXPECT_FALSE(quotes::liberaEstoque(banco(), 2, 100, 1));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Estproma"), 2);
}

TEST_F(StockReservationTest, AReservationBeyondTheFreeQuantityIsRefusedWithTheFreeQuantity)
{
    produto(100, 10, 7);
    EXPECT_EQ(quotes::reservaSeHouverSaldo(banco(), 1, 100, 4), std::optional<Currency>(3));
    EXPECT_EQ(reservado(100), 7);
    EXPECT_EQ(quotes::reservaSeHouverSaldo(banco(), 1, 100, 3), std::nullopt);
    EXPECT_EQ(reservado(100), 10);
    EXPECT_EQ(quotes::saldoLivre(banco(), 1, 100), std::optional<Currency>(0));
    EXPECT_EQ(quotes::reservaSeHouverSaldo(banco(), 1, 999, 3), std::nullopt);  // gone: skipped
    EXPECT_EQ(quotes::saldoLivre(banco(), 1, 999), std::nullopt);
}

TEST_F(StockReservationTest, FractionsThatDoNotAddUpExactlyInBinaryStillFit)
{
    produto(100, 0.3, 0.1);
    EXPECT_EQ(quotes::reservaSeHouverSaldo(banco(), 1, 100, Currency::parse("0.2", QLocale::c())), std::nullopt);
}

TEST_F(StockReservationTest, ProgramsReservingAtOnceNeverTakeMoreThanTheStock)
{
    produto(100, 50, 0);
    const int programas = 4, cada = 20;
    int obtidas = 0;
    for (const QByteArray& saida :
         rodaWorkers(programas, {"reserve", db::aliases::resolve("Brixel"), QString::number(cada), "100"}))
        obtidas += saida.trimmed().toInt();
    EXPECT_EQ(obtidas, 50);
    EXPECT_EQ(reservado(100), 50);
}

}  // namespace
}  // namespace plexon::test
