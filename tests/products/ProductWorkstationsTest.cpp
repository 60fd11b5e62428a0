// Several workstations on one company folder: two including the same code, a store holding the
// product that the head office copies, and a reservation made while the product is altered.
#include "ProductFixture.h"
#include "platform/db/Table.h"
#include "quotes/EscolheProdServ.h"
#include "quotes/ProductSources.h"
#include "support/OwnServer.h"
#include "support/Workers.h"

#include <QProcess>
#include <functional>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::TFoCadProduto;

class ProductWorkstationsTest : public ProductFixture {
protected:
    QString pasta() const { return install.companyFolder("Plexon\\Emp1"); }
    void altera(int codigo)
    {
        ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}));
        FoCadProduto->BotaoAlterarClick();
        ASSERT_EQ(FoCadProduto->ModoDocumento, "A");
    }
    // A program that holds branch 1's product in edit until `solta` is called.
    void segura(QProcess& outra, const QString& folder, int codigo)
    {
        outra.start(QStringLiteral(PRODUCT_WORKER_PATH), {"segura", folder, QString::number(codigo)});
        ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
        ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto");
    }
    void solta(QProcess& outra)
    {
        outra.closeWriteChannel();
        ASSERT_TRUE(outra.waitForFinished(30000));
        EXPECT_EQ(outra.exitCode(), 0);
    }
    // Another workstation includes product 300 and stays in the insert: while it holds the row
    // the code is refused; once `termina` ended its hold, the next "Incluir" offers the code
    // again, takes the row over and saves, and no row of the other workstation stays.
    void retomaAbandonado(const std::function<void(QProcess&)>& termina)
    {
        QProcess outra;
        outra.start(QStringLiteral(PRODUCT_WORKER_PATH), {"abandona", pasta(), install.programDir(), "300"});
        ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
        ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto");
        TFoCadProduto& f = abre();
        inclui("300");
        EXPECT_EQ(mensagens, QStringList{"Produto ja existe"});
        EXPECT_EQ(f.ModoDocumento, "");

        termina(outra);
        mensagens.clear();
        dialogos.defaults.clear();
        inclui("300");
        EXPECT_EQ(dialogos.defaults, QStringList{"300"});  // its code is offered again
        ASSERT_EQ(f.ModoDocumento, "I") << mensagens.join('|').toStdString();
        preencheObrigatorios("PRODUTO RETOMADO");
        clica("BotaoGravar");
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz, NOME1 FROM Estproma WHERE Cod_Reduz >= 300"),
                  QStringList{"300|PRODUTO RETOMADO"});
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ComissaoProduto WHERE Cod_Reduz = 300").toInt(), 1);
        if (outra.state() != QProcess::NotRunning) solta(outra);
    }
    // Another workstation includes product 300 and stays in the insert; a third saves product
    // 301 meanwhile; `termina` ends the first one's hold. Then "Incluir" offers 300, the lowest
    // abandoned code, before 302: no code is burned.
    void ofereceCodigoAbandonado(const std::function<void(QProcess&)>& termina)
    {
        QProcess outra;
        outra.start(QStringLiteral(PRODUCT_WORKER_PATH), {"abandona", pasta(), install.programDir(), "300"});
        ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
        ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto");
        const QList<QByteArray> saida =
            runWorkers(QStringLiteral(PRODUCT_WORKER_PATH), 1, {"inclui", pasta(), install.programDir(), "301"});
        ASSERT_EQ(saida.value(0).trimmed(), "gravado");

        TFoCadProduto& f = abre();
        EXPECT_EQ(ofertado(), "302") << "a held new product is not offered";

        termina(outra);
        dialogos.defaults.clear();
        inclui("300");
        EXPECT_EQ(dialogos.defaults, QStringList{"300"});
        ASSERT_EQ(f.ModoDocumento, "I") << mensagens.join('|').toStdString();
        preencheObrigatorios("PRODUTO RETOMADO");
        clica("BotaoGravar");
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz FROM Estproma WHERE Cod_Reduz >= 300 ORDER BY Cod_Reduz"),
                  QStringList({"300", "301"}));
        EXPECT_EQ(valor("SELECT NOME1 FROM Estproma WHERE Cod_Reduz = 300").toString(), "PRODUTO RETOMADO");
        EXPECT_EQ(ofertado(), "302");
        if (outra.state() != QProcess::NotRunning) solta(outra);
    }
    // The code "Incluir" offers, its question then cancelled.
    QString ofertado()
    {
        dialogos.inputs.clear();
        dialogos.defaults.clear();
        clica("BotaoIncluir");
        return dialogos.defaults.value(0);
    }
};

TEST_F(ProductWorkstationsTest, TwoWorkstationsIncludingOneCodeSaveOneWholeProduct)
{
    const QList<QByteArray> saidas =
        runWorkers(QStringLiteral(PRODUCT_WORKER_PATH), 2, {"inclui", pasta(), install.programDir(), "300"});
    QStringList resultados;
    for (const QByteArray& s : saidas) resultados << QString::fromUtf8(s.trimmed());
    resultados.sort();
    EXPECT_EQ(resultados, (QStringList{"Produto ja existe", "gravado"}));
    const QStringList linhas = readRows("Brixel", "SELECT NOME1, Nivel6 FROM Estproma WHERE Cod_Reduz = 300");
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.first().startsWith("PRODUTO DE ")) << linhas.first().toStdString();
    EXPECT_TRUE(linhas.first().endsWith("|000300"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ComissaoProduto WHERE Cod_Reduz = 300").toInt(), 1);
}

// A workstation killed between "Incluir" and "Gravar" leaves the new product's row: while it
// lives the code is refused; once it is gone, the next "Incluir" offers that code again, takes
// the row over and saves, and no row of the dead workstation stays.
TEST_F(ProductWorkstationsTest, TheNewProductOfAWorkstationKilledBeforeGravarIsTakenOver)
{
    retomaAbandonado([](QProcess& outra) { ASSERT_TRUE(killHolder(outra, "Brixel", "Estproma", {1, 300})); });
}

// On a server of the test's own, which it restarts.
class ProductServerRestartTest : public OwnServerFirst, public ProductWorkstationsTest {};

// The same when the server restarts: the workstation's session and the record lock of its new
// product end with the restart, though the program still runs. Its product stays its own while
// the lease of its lock runs; once that ran out (the workstation cut off for longer), it is taken
// over.
TEST_F(ProductServerRestartTest, ANewProductWhoseSessionEndedWithARestartIsTakenOver)
{
    if (!server) GTEST_SKIP() << "needs a database server";
    const ScopedLeaseTimes program;
    retomaAbandonado([this](QProcess&) {
        server->restart("fast");
        mensagens.clear();
        inclui("300");
        EXPECT_EQ(mensagens, QStringList{"Produto ja existe"}) << "while its lease runs";
        runOutLeases("Brixel");
    });
}

// No code is burned by a workstation killed after "Incluir", while another saves the next one.
TEST_F(ProductWorkstationsTest, TheCodeOfAWorkstationKilledAfterIncluirIsOfferedAgain)
{
    ofereceCodigoAbandonado([](QProcess& outra) { ASSERT_TRUE(killHolder(outra, "Brixel", "Estproma", {1, 300})); });
}

// Two workstations killed after "Incluir", on 300 and on 301: "Incluir" offers the lowest
// abandoned code, 300, and once it is saved 301.
TEST_F(ProductWorkstationsTest, OfTwoAbandonedCodesTheLowestIsOfferedFirst)
{
    QProcess primeira, segunda;
    for (const auto& [outra, codigo] : {std::pair{&primeira, "300"}, std::pair{&segunda, "301"}}) {
        outra->start(QStringLiteral(PRODUCT_WORKER_PATH), {"abandona", pasta(), install.programDir(), codigo});
        ASSERT_TRUE(outra->waitForReadyRead(30000)) << outra->readAllStandardError().toStdString();
        ASSERT_EQ(outra->readAllStandardOutput().trimmed(), "pronto");
    }
    ASSERT_TRUE(killHolder(primeira, "Brixel", "Estproma", {1, 300}));
    ASSERT_TRUE(killHolder(segunda, "Brixel", "Estproma", {1, 301}));

    TFoCadProduto& f = abre();
    for (const QString esperado : {"300", "301"}) {
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_EQ(ofertado(), esperado);
        dialogos.defaults.clear();
        inclui(esperado);
        ASSERT_EQ(f.ModoDocumento, "I") << mensagens.join('|').toStdString();
        preencheObrigatorios("PRODUTO " + esperado);
        clica("BotaoGravar");
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    }
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz, NOME1 FROM Estproma WHERE Cod_Reduz >= 300 ORDER BY Cod_Reduz"),
              QStringList({"300|PRODUTO 300", "301|PRODUTO 301"}));
}

// Nor by an immediate restart of the server, though the workstation that held the code still
// runs: once the lease of its lock ran out.
TEST_F(ProductServerRestartTest, TheCodeHeldWhenTheServerRestartedImmediatelyIsOfferedAgain)
{
    if (!server) GTEST_SKIP() << "needs a database server";
    ofereceCodigoAbandonado([this](QProcess&) {
        server->restart("immediate");
        runOutLeases("Brixel");
    });
}

// A workstation killed in "Incluir" after OK on the proposed code, its name typed and two sizes
// added by "Incluir vários": while it lives the product is its own; once it is gone the next
// workstation's part picker and "Produtos" list nothing of it (taken over with its sizes as the
// first of them reads the products), and "Incluir" offers its code again.
TEST_F(ProductWorkstationsTest, AProductOfAWorkstationKilledInIncluirIsListedNowhere)
{
    QProcess outra;
    outra.start(QStringLiteral(PRODUCT_WORKER_PATH),
                {"abandona", pasta(), install.programDir(), "300", "PRODUTO ABANDONADO", "P,M"});
    ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto") << outra.readAllStandardError().toStdString();
    const auto rowsOf300 = [] {
        return readRows("Brixel",
                        "SELECT 'P', NOME1 FROM Estproma WHERE Cod_Reduz = 300 UNION ALL "
                        "SELECT 'T', TAMANHO FROM Tamanho WHERE Cod_Reduz = 300 ORDER BY 1, 2");
    };
    EXPECT_EQ(rowsOf300(), QStringList({"P|", "T|M", "T|P"})) << "the name is still being typed";
    EXPECT_EQ(readRows("Brixel", "SELECT Kind, RowKey FROM ProvisionalMark"), QStringList{"ESTPROMA|[1,300]"});
    ASSERT_TRUE(killHolder(outra, "Brixel", "Estproma", {1, 300}));

    // The main editor's part picker, as its "Peças / Serviços" opens it.
    QObject editor;
    const quotes::ProductSources fontes = quotes::criaFontesProdutos(&editor, quotes::EditorServido::Principal);
    db::Table item(QStringLiteral("Brixel"), QStringLiteral("OrcaOfii"));
    item.open();
    item.append();
    QList<int> pecas;
    modal = [&pecas](QDialog& d) {
        QAbstractItemModel* m = d.findChild<QTableView*>(QStringLiteral("DBGridPec"))->model();
        for (int r = 0; r < m->rowCount(); ++r) pecas << m->index(r, 0).data().toInt();
    };
    quotes::mostraEscolheProdServ(fontes.tbPec, fontes.qrServ, item, quotes::EditorServido::Principal);
    item.cancel();
    std::sort(pecas.begin(), pecas.end());
    EXPECT_EQ(pecas, QList<int>({101, 102, 103, 104, 105, 110}));
    EXPECT_TRUE(rowsOf300().isEmpty());
    EXPECT_TRUE(readRows("Brixel", "SELECT Kind FROM ProvisionalMark").isEmpty());

    abre();
    clica("BtnSemFiltro");
    EXPECT_EQ(listadosEmOrdem(), QList<int>({101, 102, 103, 104, 105, 110}));
    EXPECT_EQ(ofertado(), "300") << "its code is free again, and offered";
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(ProductWorkstationsTest, WorkstationsOpeningTheWorksheetAtOnceGiveTheMarginFactorsOneRow)
{
    ASSERT_EQ(valor("SELECT COUNT(*) FROM Margens").toInt(), 0);
    const QList<QByteArray> saidas = runWorkers(QStringLiteral(PRODUCT_WORKER_PATH), 4, {"margens", pasta()});
    EXPECT_EQ(saidas.size(), 4);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Margens").toInt(), 1);
}

TEST_F(ProductWorkstationsTest, AStoreHoldingTheProductIsReportedAndUntouchedWhileTheOthersAreCopied)
{
    core::contexto().NumeroClienteInstalacao = 51;
    QStringList lojas;
    for (const char* nome : {"Brixel\\Loja01", "Brixel\\Loja02", "Brixel\\Loja03"}) {
        lojas << install.companyFolder(nome);
        insertRow(lojas.last(), "Estproma", {{"Filial", 1}, {"Cod_Reduz", 101}, {"NOME1", "ANTIGO"}});
    }
    QProcess outra;
    segura(outra, lojas[1], 101);
    abre();
    altera(101);
    preencheObrigatorios("FILTRO NOVO");
    FoCadProduto->BotaoGravarClick();
    solta(outra);
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(FoCadProduto->ModoDocumento, "");
    const QStringList nomes{"FILTRO NOVO", "ANTIGO", "FILTRO NOVO"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readRows(lojas[i], "SELECT NOME1 FROM Estproma WHERE Cod_Reduz = 101"), QStringList{nomes[i]}) << i;
    EXPECT_EQ(valor("SELECT NOME1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 101").toString(), "FILTRO NOVO");
}

TEST_F(ProductWorkstationsTest, AProductHeldElsewhereAsksAboutTheOtherUser)
{
    QProcess outra;
    segura(outra, pasta(), 102);
    TFoCadProduto& f = abre();
    ASSERT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 102}));
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Cancel; };
    f.BotaoAlterarClick();
    solta(outra);
    EXPECT_EQ(mensagens, QStringList{"Existe outro usuário alterando este registro"});
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(f.TEstProma->state(), db::DatasetState::Browse);
}

TEST_F(ProductWorkstationsTest, AReservationMadeByAnotherProgramDuringAnAlterationIsKept)
{
    abre();
    altera(102);
    preencheObrigatorios("CORREIA NOVA");
    runWorkers(QStringLiteral(PRODUCT_WORKER_PATH), 1, {"reserva", pasta(), "102", "3"});
    FoCadProduto->BotaoGravarClick();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT NOME1, QTD_EMP1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 102"),
              QStringList{"CORREIA NOVA|5.5"});
}

}  // namespace
}  // namespace plexon::test
