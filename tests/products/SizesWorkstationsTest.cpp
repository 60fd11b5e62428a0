// Two workstations adding sizes at once: every new size text becomes one grade under a code of
// its own, and each grade reaches the other company. A region or size of a workstation killed
// while it was typed.
#include "ProductFixture.h"
#include "support/PageTabs.h"
#include "support/Workers.h"
#include "products/ConsRegiaoFiscal.h"
#include "products/FiscalRegionPage.h"
#include "products/SizesPage.h"

#include <QComboBox>
#include <QProcess>

namespace plexon::test {
namespace {

using products::TFoCadProduto;

// Empty subclass that gives these tests their own suite name over ProductFixture's setup and
// helpers.
class SizesWorkstationsTest : public ProductFixture {};

TEST_F(SizesWorkstationsTest, TwoProgramsRegisteringSizesAtOnceGetDistinctCodesAndOneGradePerText)
{
    const QString emp1 = install.companyFolder("Plexon\\Emp1");
    const QString emp2 = install.companyFolder("Plexon\\Emp2");
    insertRow(emp2, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 9000}, {"NOME1", "DA EMPRESA 2"}});
    // Both companies are listed in the installation's Empresa table with codes 1 and 2. The grades
    // read from the second company at the end must match the first company's row for row.
    for (int i = 1; i <= 2; ++i)
        insertRow(install.installDir(), "Empresa", {{"Codigo", i}, {"Diretorio", QString("Plexon\\Emp%1").arg(i)}});
    const QString programa = QStringLiteral(PRODUCT_WORKER_PATH);
    // Both workers start together on the first company, for products 101 and 102. C1 to C4 are in
    // both lists, so 4 A texts, 4 B texts and 4 shared C texts give the 12 grades expected below.
    const QList<QByteArray> saidas =
        runWorkers(programa, {{"tamanhos", emp1, install.programDir(), "101", "A1,A2,A3,A4,C1,C2,C3,C4"},
                              {"tamanhos", emp1, install.programDir(), "102", "B1,B2,B3,B4,C1,C2,C3,C4"}});
    for (const QByteArray& s : saidas) EXPECT_EQ(s.trimmed(), "ok");
    const QStringList grades = readRows(emp1, "SELECT Codigo, Tamanho FROM Tamanhos ORDER BY Codigo");
    // Twelve rows means each shared C text became one grade, not one per worker. The joined rows
    // are printed when the count is wrong.
    ASSERT_EQ(grades.size(), 12) << grades.join(' ').toStdString();
    QStringList textos;
    for (int i = 0; i < grades.size(); ++i) {
        // Codes run from 1 to 12 in order with no gap or repeat, so row i carries code i + 1.
        EXPECT_EQ(grades[i].section('|', 0, 0), QString::number(i + 1));
        textos << grades[i].section('|', 1);
    }
    // Which worker reached each text first depends on timing, so only the sorted texts are
    // compared.
    textos.sort();
    EXPECT_EQ(textos, (QStringList{"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1", "C2", "C3", "C4"}));
    EXPECT_EQ(readRows(emp2, "SELECT Codigo, Tamanho FROM Tamanhos ORDER BY Codigo"), grades);
    // Each product keeps all 8 of its sizes in Tamanho, the shared C texts included.
    for (int codigo : {101, 102})
        EXPECT_EQ(readRows(emp1, "SELECT COUNT(*) FROM Tamanho WHERE Filial = 1 AND Cod_Reduz = ?", {codigo}),
                  QStringList{"8"});
}

// A fiscal region or a size another workstation was typing, its product altered there, when it was
// killed: while it lives the row is its own (the register's opening here leaves it); once it is
// gone, the opening leaves none of it, and "Incluir" takes its place again.
TEST_F(SizesWorkstationsTest, TheRegionAndTheSizeOfAWorkstationKilledBeforeOkAreSwept)
{
    // tipo is the worker's argument and the trace label, and valor is the text typed. tabela and
    // campo say where that text lands for product 101, and marca is the ProvisionalMark row, as
    // Kind|RowKey, that the held row leaves.
    struct Detalhe {
        const char *tipo, *valor, *tabela, *campo, *marca;
    };
    const Detalhe detalhes[] = {
        {"regiao", "1", "ALIQBASE", "REGIAOFISC", "ALIQBASE|[1,101,\"1\"]"},
        {"tamanho", "GG", "Tamanho", "TAMANHO", "TAMANHO|[1,101,\"GG\"]"},
    };
    // Only the region case opens the fiscal-region chooser. It is answered with region 1 and
    // confirmed, and any other dialog is left alone.
    modal = [](QDialog& d) {
        if (auto* escolha = qobject_cast<products::TfoConsRegiaoFiscal*>(&d)) {
            escolha->ComboBox1->setEditText(QStringLiteral("Região - 1"));
            escolha->BtnConfirma->click();
        }
    };
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    for (const Detalhe& d : detalhes) {
        SCOPED_TRACE(d.tipo);
        const QString linhas = QStringLiteral("SELECT %1 FROM %2 WHERE Filial = 1 AND Cod_Reduz = 101").arg(d.campo, d.tabela);
        // Queues valor as the answer to the input prompt, switches to the detail's tab and clicks
        // its Incluir. The ASSERT inside leaves only this lambda.
        const auto inclui = [&](TFoCadProduto& f) {
            dialogos.inputs = {d.valor};
            const bool regiao = QByteArray(d.tipo) == "regiao";
            ASSERT_TRUE(clickTab(f.PageControl1, regiao ? f.TsRegiaoFiscal : f.TsTamanho));
            QTest::mouseClick(regiao ? f.PaginaRegiao->RegiaoBotaoIncluir : f.PaginaTamanho->TamanhoBotaoIncluir,
                              Qt::LeftButton);
        };
        QProcess outra;
        // The other workstation types the same detail for product 101 and prints "pronto" once the
        // row is held. The wait gives it up to 60 seconds.
        outra.start(QStringLiteral(PRODUCT_WORKER_PATH), {"detalhe", pasta, install.programDir(), "101", d.tipo, d.valor});
        ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
        ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto") << outra.readAllStandardError().toStdString();
        EXPECT_EQ(readRows("Brixel", "SELECT Kind, RowKey FROM ProvisionalMark"), QStringList{d.marca});

        // Opening and closing the register while the holder lives must leave its row and its mark
        // in place.
        abre().close();
        liberaExclusoes();
        EXPECT_EQ(readRows("Brixel", linhas), QStringList{d.valor}) << "its holder lives";
        EXPECT_EQ(readRows("Brixel", "SELECT Kind, RowKey FROM ProvisionalMark"), QStringList{d.marca});

        // Once the holding process is killed, the next opening of the register sweeps both the row
        // and its mark.
        ASSERT_TRUE(killHolder(outra, "Brixel", d.tabela, {1, 101, d.valor}));
        TFoCadProduto& f = abre();
        EXPECT_TRUE(readRows("Brixel", linhas).isEmpty());
        EXPECT_TRUE(readRows("Brixel", "SELECT Kind FROM ProvisionalMark").isEmpty());
        // Altering product 101 and including the same text gives no message, since the swept row
        // no longer stands in the way.
        ASSERT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
        clica("BotaoAlterar");
        mensagens.clear();
        inclui(f);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(readRows("Brixel", linhas), QStringList{d.valor});
        // The detail included here belongs to the product's edit, so the product's Cancelar
        // removes it and leaves no mark.
        clica("BotaoCancelar");
        EXPECT_TRUE(readRows("Brixel", linhas).isEmpty()) << "given up with the product's Cancelar";
        EXPECT_TRUE(readRows("Brixel", "SELECT Kind FROM ProvisionalMark").isEmpty());
        f.close();
        liberaExclusoes();
    }
}

}  // namespace
}  // namespace plexon::test
