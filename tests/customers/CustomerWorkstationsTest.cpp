// Several workstations including customers in one range at once, each taking the code ranges
// dialog's next code: every code is saved once, with its own personal-data row.
#include "RegisterFixture.h"
#include "support/Workers.h"

#include <QSet>

namespace plexon::test {
namespace {

class CustomerWorkstationsTest : public RegisterFixture {};

TEST_F(CustomerWorkstationsTest, WorkstationsTakingTheNextCodeAtOnceEachSaveTheirOwn)
{
    limites();
    constexpr int kEstacoes = 8;
    constexpr int kClientes = 20;
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    const QList<QByteArray> saidas = runWorkers(QStringLiteral(CUSTOMER_WORKER_PATH), kEstacoes,
                                                {"grava", pasta, install.programDir(), QString::number(kClientes)});
    QSet<int> codigos;
    for (const QByteArray& saida : saidas) {
        const QList<QByteArray> linhas = saida.trimmed().split('\n');
        EXPECT_EQ(linhas.size(), kClientes);
        for (const QByteArray& l : linhas) codigos.insert(l.toInt());
    }
    ASSERT_EQ(codigos.size(), kEstacoes * kClientes);  // no code saved twice
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor WHERE Cod_Clifor > 450 AND Cod_Clifor < 1000").toInt(), kEstacoes * kClientes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), kEstacoes * kClientes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2 c2 WHERE NOT EXISTS (SELECT 1 FROM Clifor c WHERE c.Filial = "
                    "c2.Filial AND c.Cod_Clifor = c2.Cod_Clifor)")
                  .toInt(),
              0);
    EXPECT_EQ(valor("SELECT UltCod_Cli FROM LIMITCOD WHERE Filial = 1").toInt(),
              valor("SELECT MAX(Cod_Clifor) FROM Clifor WHERE Cod_Clifor < 1000").toInt());
    EXPECT_EQ(valor("SELECT MAX(Cod_Clifor) FROM Clifor WHERE Cod_Clifor < 1000").toInt(), 450 + kEstacoes * kClientes);
}

}  // namespace
}  // namespace plexon::test
