// Trips of a service order: km and hours from the readings, their values, the order's sums and
// the numbering of new trips, also with several programs adding at once.
#include "QuoteFixture.h"
#include "quotes/TripCalculations.h"

namespace plexon::test {
namespace {

using core::Currency;
using namespace quotes;

// quantidadeKm gives a distance only when the arrival reading is above the departure reading, so
// 10620 - 10500 = 120. A reading that goes back, one that stays the same, or a missing one gives
// no value rather than zero or a negative count.
TEST(TripCalculations, KmDrivenFromTheFirmsReadings)
{
    EXPECT_EQ(quantidadeKm(10500, 10620), 120);
    EXPECT_EQ(quantidadeKm(10620, 10500), std::nullopt);
    EXPECT_EQ(quantidadeKm(10500, 10500), std::nullopt);
    EXPECT_EQ(quantidadeKm(10500, std::nullopt), std::nullopt);
    // Currency::fromRaw(15000) is 1,50, as the locale test below confirms with "1,50" read as raw
    // 15000. Four raw digits therefore make one unit, and 120 km at 1,50 comes to 180.
    EXPECT_EQ(valorTotalKm(120, Currency::fromRaw(15000)), Currency(180));
}

TEST(TripCalculations, HoursAwayAndAtTheCustomer)
{
    // Time away runs from leaving the firm to coming back, so 07:40 to 18:10 gives 10:30. A return
    // before the departure, or a default invalid QTime, gives no value.
    EXPECT_EQ(horasDeslocamento(QTime(7, 40), QTime(18, 10)), QTime(10, 30));
    EXPECT_EQ(horasDeslocamento(QTime(18, 10), QTime(7, 40)), std::nullopt);
    EXPECT_EQ(horasDeslocamento(QTime(), QTime(18, 10)), std::nullopt);

    // Lunch is taken off the stay: 08:30 to 17:45 is 9:15, and removing the 1:15 lunch from 12:00
    // to 13:15 leaves 8:00. With no lunch times the whole 9:15 counts.
    EXPECT_EQ(horasCliente(QTime(8, 30), QTime(17, 45), QTime(12, 0), QTime(13, 15)), QTime(8, 0));
    EXPECT_EQ(horasCliente(QTime(8, 30), QTime(17, 45), QTime(), QTime()), QTime(9, 15));
    // Lunch out of order is not taken off.
    EXPECT_EQ(horasCliente(QTime(8, 30), QTime(17, 45), QTime(13, 15), QTime(12, 0)), QTime(9, 15));
    // Lunch typed before the customer times: nothing until both are in.
    EXPECT_EQ(horasCliente(QTime(), QTime(), QTime(12, 0), QTime(13, 15)), std::nullopt);
    // If either customer time is missing there is still no value, even when both lunch times are
    // in.
    EXPECT_EQ(horasCliente(QTime(8, 30), QTime(), QTime(12, 0), QTime(13, 15)), std::nullopt);
    EXPECT_EQ(horasCliente(QTime(), QTime(17, 45), QTime(12, 0), QTime(13, 15)), std::nullopt);
    // A lunch longer than the stay leaves the field as it was.
    EXPECT_EQ(horasCliente(QTime(12, 30), QTime(13, 0), QTime(12, 0), QTime(14, 0)), std::nullopt);
}

TEST(TripCalculations, HourValueChargesHoursAndMinutes)
{
    // Hours are charged with their minutes as a fraction. So 2:30 at 80 is 2.5 × 80 = 200, and
    // 2:20 is 7/3 × 80 = 186.666…, held to four raw decimals as 1866667 (rounded up). An invalid
    // time charges 0.
    EXPECT_EQ(valorTotalHoras(QTime(2, 30), Currency(80)), Currency(200));
    EXPECT_EQ(valorTotalHoras(QTime(2, 20), Currency(80)), Currency::fromRaw(1866667));
    EXPECT_EQ(valorTotalHoras(QTime(), Currency(80)), Currency(0));
}

TEST(TripCalculations, ParameterAmountsReadInTheUsersLocale)
{
    // The amount is parsed in the default locale, so pt_BR is set first. "1.234,56" with grouping
    // gives raw 12345600, an empty string gives zero, and text that is no number throws
    // std::invalid_argument.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(valorDoParametro(QStringLiteral("1,50")), Currency::fromRaw(15000));
    EXPECT_EQ(valorDoParametro(QStringLiteral("1.234,56")), Currency::fromRaw(12345600));
    EXPECT_EQ(valorDoParametro(QString()), Currency(0));
    EXPECT_THROW(valorDoParametro(QStringLiteral("abc")), std::invalid_argument);
    // QLocale::setDefault is process-wide, so the C locale is put back for what runs next.
    QLocale::setDefault(QLocale::c());
}

class TripTotalsTest : public QuoteFixture {
protected:
    // viagem inserts one OrcaDesloc row for branch 1 and code 3, with the given Seq and the
    // per-trip totals that the sums read. The tipo argument lets a row of another document type
    // share the same code and Seq.
    void viagem(int seq, int km, QTime hr, double vKm, double vHr, double desp, const char* tipo = "Osv")
    {
        insere("OrcaDesloc", {{"Filial", 1},
                              {"Tipo", tipo},
                              {"Codigo", 3},
                              {"Seq", seq},
                              {"QuantKm", km},
                              {"QuantHr", hr},
                              {"ValorTotKm", vKm},
                              {"ValorTotHr", vHr},
                              {"ValorDesp", desp}});
    }
    // The key (Filial, Tipo, Codigo) of the service order whose trips are summed.
    const DocumentKey ordem{1, "Osv", 3};
};

TEST_F(TripTotalsTest, SumsOfTheOrdersTripsGoIntoTheComplement)
{
    viagem(1, 120, QTime(5, 0), 180, 400, 35.5);
    viagem(2, 40, QTime(4, 30), 60.1, 360, 0);
    // This "Orc" row has the same code and Seq but belongs to another document, so its 999 km and
    // 9 hours stay out. That leaves 120 + 40 = 160 km and 5:00 + 4:30 = 570 minutes.
    viagem(1, 999, QTime(9, 0), 1, 1, 1, "Orc");
    const TotaisDeslocamento t = somaDeslocamentos(banco(), ordem);
    EXPECT_EQ(t.totalKm, 160);
    EXPECT_EQ(t.totalMinutos, 9 * 60 + 30);

    // The order's complement row must exist and be in edit before TotalizaDeslocamentos writes the
    // sums. Those sums are km value 180 + 60.1 = 240.1, hours value 400 + 360 = 760 and expenses
    // 35.5 + 0.
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 3}});
    db::Table complemento(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic_2"));
    complemento.open();
    ASSERT_TRUE(complemento.findKey({1, "Osv", 3}));
    complemento.edit();
    ASSERT_TRUE(TotalizaDeslocamentos(complemento, t));
    complemento.post();
    EXPECT_EQ(valor("SELECT TotalKm FROM OrcaOfic_2").toInt(), 160);
    EXPECT_EQ(valor("SELECT TotalHr FROM OrcaOfic_2").toTime(), QTime(9, 30));
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotKm FROM OrcaOfic_2").toDouble(), 240.1);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotHr FROM OrcaOfic_2").toDouble(), 760);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotDesp FROM OrcaOfic_2").toDouble(), 35.5);

    // Sums of a day or more do not fit the time field: refused, nothing written.
    viagem(3, 10, QTime(14, 30), 0, 0, 0);
    complemento.edit();
    // A third trip of 14:30 brings the hours to 9:30 + 14:30 = 24:00, a whole day, so the call
    // returns false and TotalKm keeps 160. The cancel then drops the edit.
    EXPECT_FALSE(TotalizaDeslocamentos(complemento, somaDeslocamentos(banco(), ordem)));
    EXPECT_EQ(complemento.fieldByName("TotalKm").asInteger(), 160);
    complemento.cancel();
    // Leaving a trip out of the sum (the one being changed).
    EXPECT_EQ(somaDeslocamentos(banco(), ordem, 3).totalMinutos, 9 * 60 + 30);
}

TEST_F(TripTotalsTest, NewTripsTakeTheNextSeqOfTheOrder)
{
    // postTripWithNextSeq sets Seq itself, and each order (Filial, Tipo, Codigo) counts from 1 on
    // its own. After Seq 2 is deleted the next trip gets 4, past the highest stored, so the gap is
    // not reused.
    db::Table t(QStringLiteral("Brixel"), QStringLiteral("OrcaDesloc"));
    t.open();
    // nova appends a row, fills only the key fields and returns the Seq the post gave it.
    const auto nova = [&t](const char* tipo, int codigo) {
        t.append();
        t.setValue("Filial", 1);
        t.setValue("Tipo", tipo);
        t.setValue("Codigo", codigo);
        return postTripWithNextSeq(t);
    };
    EXPECT_EQ(nova("Osv", 3), 1);
    EXPECT_EQ(nova("Osv", 3), 2);
    EXPECT_EQ(nova("Osv", 3), 3);
    EXPECT_EQ(nova("Osv", 4), 1);
    banco().exec("DELETE FROM OrcaDesloc WHERE Codigo = 3 AND Seq = 2");
    EXPECT_EQ(nova("Osv", 3), 4);
}

TEST_F(TripTotalsTest, ProgramsAddingTripsAtOnceGetDistinctSeqs)
{
    const int programas = 4, cada = 10;
    QList<int> seqs;
    // Each of the programas workers adds cada trips to order 3 and prints every Seq it received,
    // one per line.
    for (const QByteArray& linha : rodaWorkers(programas, "trip", {QString::number(cada), "3"})) seqs << linha.toInt();
    // Once sorted, the 40 numbers must be exactly 1 to 40, so no two programs got the same Seq and
    // none was skipped.
    std::sort(seqs.begin(), seqs.end());
    ASSERT_EQ(seqs.size(), programas * cada);
    for (int i = 0; i < seqs.size(); ++i) EXPECT_EQ(seqs[i], i + 1);
}

}  // namespace
}  // namespace plexon::test
