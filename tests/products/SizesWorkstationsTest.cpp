// Two workstations adding sizes at once: every new size text becomes one grade under a code of
// its own, and each grade reaches the other company.
#include "ProductFixture.h"
#include "support/Workers.h"

namespace plexon::test {
namespace {

class SizesWorkstationsTest : public ProductFixture {};

TEST_F(SizesWorkstationsTest, TwoProgramsRegisteringSizesAtOnceGetDistinctCodesAndOneGradePerText)
{
    const QString emp1 = install.companyFolder("Plexon\\Emp1");
    const QString emp2 = install.companyFolder("Plexon\\Emp2");
    insertRow(emp2, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 9000}, {"NOME1", "DA EMPRESA 2"}});
    for (int i = 1; i <= 2; ++i)
        insertRow(install.installDir(), "Empresa", {{"Codigo", i}, {"Diretorio", QString("Plexon\\Emp%1").arg(i)}});
    const QString programa = QStringLiteral(PRODUCT_WORKER_PATH);
    const QList<QByteArray> saidas =
        runWorkers(programa, {{"tamanhos", emp1, install.programDir(), "101", "A1,A2,A3,A4,C1,C2,C3,C4"},
                              {"tamanhos", emp1, install.programDir(), "102", "B1,B2,B3,B4,C1,C2,C3,C4"}});
    for (const QByteArray& s : saidas) EXPECT_EQ(s.trimmed(), "ok");
    const QStringList grades = readRows(emp1, "SELECT Codigo, Tamanho FROM Tamanhos ORDER BY Codigo");
    ASSERT_EQ(grades.size(), 12) << grades.join(' ').toStdString();
    QStringList textos;
    for (int i = 0; i < grades.size(); ++i) {
        EXPECT_EQ(grades[i].section('|', 0, 0), QString::number(i + 1));
        textos << grades[i].section('|', 1);
    }
    textos.sort();
    EXPECT_EQ(textos, (QStringList{"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1", "C2", "C3", "C4"}));
    EXPECT_EQ(readRows(emp2, "SELECT Codigo, Tamanho FROM Tamanhos ORDER BY Codigo"), grades);
    for (int codigo : {101, 102})
        EXPECT_EQ(readRows(emp1, "SELECT COUNT(*) FROM Tamanho WHERE Filial = 1 AND Cod_Reduz = ?", {codigo}),
                  QStringList{"8"});
}

}  // namespace
}  // namespace plexon::test
