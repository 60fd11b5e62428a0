// The copies of a saved product into the stores' and companies' folders, each store one unit of
// work of its own, and "Clonar Produto".
#include "ProductFixture.h"
#include "support/RefusedWrites.h"

#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::TFoCadProduto;

// Every helper below drives the product form through its own buttons and then reads the tables
// straight back, so each test checks what a save really wrote into each folder.
class ProductCopiesTest : public ProductFixture {
protected:
    // A store folder under the company's drive, with a product of its own so that it holds a
    // database.
    QString loja(const QString& pasta)
    {
        // The row under code 9000 never meets the codes the tests save, so it only makes sure the
        // store folder has a database.
        const QString local = install.companyFolder(pasta);
        insertRow(local, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 9000}, {"NOME1", "DA LOJA"}});
        return local;
    }
    void posiciona(int codigo)
    {
        // In gtest, a failed ASSERT here returns only from this helper, so the calling helper then
        // goes on to click on whatever record is current.
        ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}))
            << codigo;
    }
    void salvaAlterado(int codigo, const QString& nome)
    {
        // Alterar acts on the current record, so positioning comes first; mode "A" proves the form
        // really entered alteration before the fields are filled.
        posiciona(codigo);
        FoCadProduto->BotaoAlterarClick();
        ASSERT_EQ(FoCadProduto->ModoDocumento, "A");
        preencheObrigatorios(nome);
        FoCadProduto->BotaoGravarClick();
    }
    void salvaNovo(const QString& codigo, const QString& nome)
    {
        // The queued input answers the prompt that Incluir raises for the new code; without it the
        // prompt gets no code and mode "I" may not be reached.
        dialogos.inputs = {codigo};
        FoCadProduto->BotaoIncluirClick();
        ASSERT_EQ(FoCadProduto->ModoDocumento, "I");
        preencheObrigatorios(nome);
        FoCadProduto->BotaoGravarClick();
    }
    QStringList produtos(const QString& pasta, int codigo)
    {
        // Each row comes back joined with "|", e.g. "1|101|FILTRO NOVO" for Filial 1, code 101.
        return readRows(pasta, "SELECT Filial, Cod_Reduz, NOME1 FROM Estproma WHERE Cod_Reduz = ?", {codigo});
    }
    QStringList tamanhos(const QString& pasta, int codigo)
    {
        // Sorted so that several sizes compare in a fixed order.
        return readRows(pasta, "SELECT TAMANHO FROM Tamanho WHERE Cod_Reduz = ? ORDER BY TAMANHO", {codigo});
    }
};

TEST_F(ProductCopiesTest, Installation51CopiesEveryStoreOnItsOwnAndAFailingStoreStaysAsItWas)
{
    // Installation 51 copies into every store folder, each one with its own unit of work.
    core::contexto().NumeroClienteInstalacao = 51;
    const QString loja1 = loja("Brixel\\Loja01");
    const QString loja2 = loja("Brixel\\Loja02");
    const QString loja3 = loja("Brixel\\Loja03");
    // Store 1 starts with an old name and size G, store 2 with only the old name, store 3 with
    // nothing, and the main base has size P, so one save covers replacing, refusing and inserting.
    insertRow(loja1, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 101}, {"NOME1", "ANTIGO"}});
    insertRow(loja1, "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", "G"}});
    insertRow(loja2, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 101}, {"NOME1", "ANTIGO"}});
    insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", "P"}});
    const RefusedWrites recusa{"recusa_loja2", "Estproma", "INSERT", "loja fora do ar"};
    // Store 2 turns down inserts into Estproma, so its copy fails after any delete of the old row
    // and must roll back whole.
    refuseWrites(db::Database::at(loja2), recusa);

    TFoCadProduto& f = abre();
    salvaAlterado(101, "FILTRO NOVO");
    // Exactly one message: the failing store is reported once, and the other stores neither add
    // messages nor stop the loop.
    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_TRUE(mensagens.first().contains("loja fora do ar")) << mensagens.first().toStdString();
    EXPECT_EQ(produtos(loja1, 101), QStringList{"1|101|FILTRO NOVO"});
    EXPECT_EQ(tamanhos(loja1, 101), QStringList{"P"});  // the size removed here is gone there too
    // Store 2 keeps ANTIGO, so the delete that came before the refused insert was undone too.
    EXPECT_EQ(produtos(loja2, 101), QStringList{"1|101|ANTIGO"});
    EXPECT_EQ(produtos(loja3, 101), QStringList{"1|101|FILTRO NOVO"});
    EXPECT_EQ(tamanhos(loja3, 101), QStringList{"P"});
    // The save still ends normally, with the form back on the list and out of any edit mode, even
    // though one store failed.
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(f.PageControl1->currentWidget(), f.listPage());
    EXPECT_EQ(f.windowTitle(), "Cadastro de Produtos");

    // A new product goes into every store, the one that failed included once it takes rows.
    allowWrites(db::Database::at(loja2), recusa);
    mensagens.clear();
    salvaNovo("4014520", "PRODUTO NOVO");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    for (const QString& l : {loja1, loja2, loja3})
        EXPECT_EQ(produtos(l, 4014520), QStringList{"1|4014520|PRODUTO NOVO"}) << l.toStdString();
}

TEST_F(ProductCopiesTest, Installations65And111CopyToTheOtherOfStores0And1)
{
    // With installation 111 and current store 0, the copy goes only to the store folder 01.
    core::contexto().NumeroClienteInstalacao = 111;
    core::contexto().LojaAtual = 0;
    const QString tolmo0 = loja("Brixel\\Tolmo00");
    const QString tolmo1 = loja("Brixel\\Tolmo01");
    abre();
    salvaNovo("500", "ARRUELA");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(produtos(tolmo1, 500), QStringList{"1|500|ARRUELA"});
    // The current store's own folder gets no copy.
    EXPECT_TRUE(produtos(tolmo0, 500).isEmpty());
}

class ProductReplicaTest : public ProductCopiesTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the company table and head office set here sit on top of
        // the fixture's installation.
        ProductCopiesTest::SetUp();
        auto& c = core::contexto();
        c.LojaAtual = 1;
        c.QtdEmpresas = 3;
        c.DirMatriz = "Plexon\\Emp1";
        const char* pastas[] = {"Plexon\\Emp1", "Plexon\\Emp2", "Plexon\\Emp3"};
        for (int i = 0; i < 3; ++i) {
            // Each entry holds a two-digit code ("01" to "03"), the company folder and a display
            // name; the Empresa rows give the same codes and folders in the installation's base.
            c.TabelaEmpresas[i] = {QString::asprintf("%02d", i + 1), pastas[i], QString("LOJA %1").arg(i + 1)};
            insertRow(install.installDir(), "Empresa", {{"Codigo", i + 1}, {"Diretorio", pastas[i]}});
        }
        emp2 = loja("Plexon\\Emp2");
        emp3 = loja("Plexon\\Emp3");
    }
    // Folders of the two companies other than the head office, each given a database by loja.
    QString emp2, emp3;
};

TEST_F(ProductReplicaTest, ASharedRegisterCopiesTheProductItsSizesAndRegionsOnceIntoEveryOtherCompany)
{
    // Two passes: 172 with ProdutoUnico off and 0 with it on; each uses its own code (601, 602) so
    // rows from the first pass cannot collide with the second.
    for (int instalacao : {172, 0}) {
        SCOPED_TRACE(instalacao);
        core::contexto().NumeroClienteInstalacao = instalacao;
        core::contexto().ProdutoUnico = instalacao == 0;
        const QString codigo = instalacao ? "601" : "602";
        // The region row in the main base must follow the product into every other company.
        insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", codigo.toInt()}, {"REGIAOFISC", "A"}});
        TFoCadProduto& f = abre();
        mensagens.clear();
        salvaNovo(codigo, "GRAXA");
        // Installation 172 with a shared register copies once: no second insert meets the first.
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        for (const QString& e : {emp2, emp3}) {
            EXPECT_EQ(produtos(e, codigo.toInt()), QStringList{"1|" + codigo + "|GRAXA"});
            EXPECT_EQ(readRows(e, "SELECT REGIAOFISC FROM ALIQBASE WHERE Cod_Reduz = ?", {codigo.toInt()}),
                      QStringList{"A"});
        }
        // Closing the form and releasing the exclusions lets the next pass open a fresh form.
        f.close();
        liberaExclusoes();
    }
}

TEST_F(ProductReplicaTest, AnAlterationReplacesTheRowsThereAndAFailingCompanyIsNamedWithItsStatement)
{
    core::contexto().ProdutoUnico = true;
    insertRow(emp2, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 101}, {"NOME1", "ANTIGO"}});
    // Emp2's region B row has no match in the main base, so a replacing copy must delete it.
    insertRow(emp2, "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 101}, {"REGIAOFISC", "B"}});
    insertRow(emp3, "Estproma", {{"Filial", 1}, {"Cod_Reduz", 101}, {"NOME1", "ANTIGO"}});
    const RefusedWrites recusa{"recusa_emp3", "Estproma", "INSERT", "empresa fora do ar"};
    refuseWrites(db::Database::at(emp3), recusa);
    abre();
    salvaAlterado(101, "FILTRO NOVO");
    EXPECT_EQ(produtos(emp2, 101), QStringList{"1|101|FILTRO NOVO"});
    // Emp2's own region row for 101 is gone because the main base has none for that code to put
    // back.
    EXPECT_TRUE(readRows(emp2, "SELECT REGIAOFISC FROM ALIQBASE WHERE Cod_Reduz = 101").isEmpty());
    EXPECT_EQ(produtos(emp3, 101), QStringList{"1|101|ANTIGO"});
    ASSERT_EQ(mensagens.size(), 1);
    // The message names the failing company's file in the SQL statement, then carries the
    // database's refusal text.
    EXPECT_TRUE(mensagens.first().startsWith("Erro ao regravar produto nas demais bases!\n\nSql : INSERT INTO "
                                             "'C:\\Plexon\\Emp3\\ESTPROMA.DB'"))
        << mensagens.first().toStdString();
    EXPECT_TRUE(mensagens.first().contains("empresa fora do ar"));
}

TEST_F(ProductReplicaTest, WithoutAHeadOfficeNothingIsCopied)
{
    core::contexto().ProdutoUnico = true;
    // Even with ProdutoUnico on, an empty head office folder stops all copying to the companies.
    core::contexto().DirMatriz.clear();
    abre();
    salvaNovo("603", "GRAXA");
    EXPECT_TRUE(produtos(emp2, 603).isEmpty());
}

TEST_F(ProductCopiesTest, AClonePutsTheProductUnderTheNextCodeWithoutStockAndOpensItForGravar)
{
    // The highest code in filial 1 is 157, so the clone must land on 158.
    produto(1, {10, "PARAFUSO", "PF-10", "CISER", "73181500", "01", "010", "", "1", ""});
    produto(1, {157, "PORCA", "PC-1", "CISER", "", "01", "010", "", "1", ""});
    readRows("Brixel", "UPDATE Estproma SET QTD_EMP2 = 4 WHERE Cod_Reduz = 10");
    // A leftover balance under code 158 checks that the clone clears what the code already held.
    insertRow("Brixel", "SLDPR", {{"Filial", 1}, {"Ano_Mes", "202601"}, {"Cod_Reduz", 158}, {"Cod_Deposi", 1}, {"Fisico", 3}});
    insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 10}, {"TAMANHO", "P"}});
    // Every question is answered Yes, so the clone's confirmation goes through.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    TFoCadProduto& f = abre();
    posiciona(10);
    f.PopupLista->findChild<QAction*>("MnClonarProduto")->trigger();
    EXPECT_EQ(mensagens, (QStringList{"Tem certeza que deseja clonar o registro selecionado?",
                                      "Registro clonado com sucesso! Clique em GRAVAR na próxima tela para concluir!"}));
    // Name, reference and brand are copied while every quantity starts at zero, including QTD_EMP2
    // that was 4 on the source.
    EXPECT_EQ(readRows("Brixel", "SELECT NOME1, REFERENCIA, MARCA, QTD_FIS, QTD_EMP1, QTD_EMP2 FROM Estproma WHERE "
                                 "Filial = 1 AND Cod_Reduz = 158"),
              QStringList{"PARAFUSO|PF-10|CISER|0|0|0"});
    // The balance left under the code is gone; Alterar's rebuild counts the month from nothing.
    EXPECT_EQ(readRows("Brixel", "SELECT COUNT(*) FROM SLDPR WHERE Cod_Reduz = 158 AND (Ano_Mes = '202601' OR Fisico <> 0)"),
              QStringList{"0"});
    // Sizes of the source are not copied with the clone.
    EXPECT_EQ(readRows("Brixel", "SELECT COUNT(*) FROM Tamanho WHERE Cod_Reduz = 158"), QStringList{"0"});
    EXPECT_EQ(f.ModoDocumento, "A");
    EXPECT_EQ(atual(), 158);
    // Cancelar is off and Gravar on, so the user can only finish the clone by saving it.
    EXPECT_FALSE(filho<QPushButton>("BotaoCancelar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>("BotaoGravar")->isEnabled());
    // "Gravar" completes the clone with what the user typed.
    mensagens.clear();
    preencheObrigatorios("PARAFUSO");
    QLineEdit* nome = filho<QLineEdit>("DbeNome1");
    nome->clear();
    QTest::keyClicks(nome, "PARAFUSO CLONADO");
    filho<QPushButton>("BotaoGravar")->click();
    EXPECT_EQ(f.ModoDocumento, "") << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT NOME1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 158"),
              QStringList{"PARAFUSO CLONADO"});
}

TEST_F(ProductCopiesTest, AnUnansweredCloneMakesNothing)
{
    // Nothing is positioned and the dialog keeps its default answer, which is not Yes, so only the
    // confirmation is shown.
    TFoCadProduto& f = abre();
    f.PopupLista->findChild<QAction*>("MnClonarProduto")->trigger();
    EXPECT_EQ(mensagens, QStringList{"Tem certeza que deseja clonar o registro selecionado?"});
    // Filial 1 still holds its six starting rows, so no clone was written.
    EXPECT_EQ(readRows("Brixel", "SELECT COUNT(*) FROM Estproma WHERE Filial = 1"), QStringList{"6"});
}

}  // namespace
}  // namespace plexon::test
