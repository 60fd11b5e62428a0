// Several workstations at once on the service registers and the agenda.
#include "ServiceFixture.h"

#include "support/Workers.h"

#include <algorithm>

namespace plexon::test {
namespace {

// The shared service fixture is used as it is. Each test drives separate worker processes against
// one database.
class ConcurrentRegistersTest : public ServiceFixture {};

TEST_F(ConcurrentRegistersTest, EightProgramsBookingOneDayTakeTheSequencesOneToEight)
{
    // This entry is on the 16th and in branch 2, so it does not shift the sequences of the 15th.
    insertRow("Brixel", "AgendaServicos", {{"Filial", 2}, {"Data", QDate(2026, 12, 16)}, {"Sequencia", 1}});
    QList<int> obtidas;
    // Eight workers book the 15th at once and each prints the sequence it got. Sorted, these must
    // be exactly 1 to 8, with no gap or repeat, and eight rows must be stored.
    for (const QByteArray& saida : runWorkers(QStringLiteral(SERVICE_WORKER_PATH), 8, {"agenda", pasta, "2026-12-15"}))
        obtidas << saida.trimmed().toInt();
    std::sort(obtidas.begin(), obtidas.end());
    EXPECT_EQ(obtidas, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM AgendaServicos WHERE Data = ?", {QDate(2026, 12, 15)}), QStringList{"8"});
}

TEST_F(ConcurrentRegistersTest, TwoProgramsIncludingAtOnceBothSaveWithDistinctCodesAndTheirOwnComponents)
{
    // An equipment already there, with a component that must stay where it is.
    insertRow("Brixel", "Compress", {{"Filial", 1}, {"Codigo", 4}, {"Descricao", "EXISTENTE"}});
    insertRow("Brixel", "CompreIt", {{"Filial", 1}, {"CodCompressor", 4}, {"Item", 1}, {"Descricao", "ANTIGO"}});
    // Two workers include registers tagged ALFA and BETA at the same time. Output 0 is ALFA's and
    // output 1 is BETA's, which the loop below relies on.
    const QList<QByteArray> saidas =
        runWorkers(QStringLiteral(SERVICE_WORKER_PATH), {{"registers", pasta, "ALFA"}, {"registers", pasta, "BETA"}});
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_EQ(linhas("SELECT Codigo FROM Marcas ORDER BY Codigo"), (QStringList{"1", "2"}));
    EXPECT_EQ(linhas("SELECT Codigo FROM Resptec ORDER BY Codigo"), (QStringList{"1", "2"}));
    // Equipment 4 already exists, so the two new ones get 5 and 6 in either order. Each has its
    // own items 1 and 2 described with its tag.
    EXPECT_EQ(linhas("SELECT Codigo FROM Compress ORDER BY Codigo"), (QStringList{"4", "5", "6"}));
    for (const char* tag : {"ALFA", "BETA"}) {
        SCOPED_TRACE(tag);
        const QStringList equipamento = linhas("SELECT Codigo FROM Compress WHERE Descricao = ?", {tag});
        ASSERT_EQ(equipamento.size(), 1);
        EXPECT_EQ(linhas("SELECT Item, Descricao FROM CompreIt WHERE Filial = 1 AND CodCompressor = ? ORDER BY Item",
                         {equipamento.first().toInt()}),
                  (QStringList{QStringLiteral("1|%1 1").arg(tag), QStringLiteral("2|%1 2").arg(tag)}));
        const QString saida = QString::fromUtf8(saidas[QLatin1String(tag) == QLatin1String("ALFA") ? 0 : 1]);
        EXPECT_TRUE(saida.contains(QStringLiteral("equipamento ") + equipamento.first())) << saida.toStdString();
    }
    EXPECT_EQ(linhas("SELECT Descricao FROM CompreIt WHERE CodCompressor = 4"), QStringList{"ANTIGO"});
    // The count is 2 components per new equipment plus the untouched ANTIGO: 2 + 2 + 1 = 5.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM CompreIt"), QStringList{"5"});
}

}  // namespace
}  // namespace plexon::test
