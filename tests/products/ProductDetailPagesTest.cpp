// The product register's fiscal-region, size and observation pages, the import rates by
// country and the two product searches of the list.
#include "ProductFixture.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"
#include "support/PageTabs.h"
#include "support/RefusedWrites.h"
#include "foundation/FormSenha.h"
#include "platform/db/WriteTransaction.h"
#include "products/CadImpostoImportacaoPorOrigem.h"
#include "products/ConsRegiaoFiscal.h"
#include "products/FiscalRegionPage.h"
#include "products/ObservationsPage.h"
#include "products/PesqAvancadaProdutos.h"
#include "products/PesquisaObsProduto.h"
#include "products/SizesPage.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::TFoCadProduto;

// Shared helpers for the product register's detail pages. Each reader returns one string per row,
// its fields joined by '|', so a null or empty field shows as nothing between two bars, as in
// "1||O". Readers only look at branch 1.
class ProductDetailPagesTest : public ProductFixture {
protected:
    // The register in "Alterar" on a product of branch 1.
    TFoCadProduto& alterando(int codigo)
    {
        // Opens the register, puts the product on the list and calls the "Alterar" handler
        // directly, without a mouse click. EXPECT rather than ASSERT, so a failed locate still
        // returns the register and the test goes on to report later mismatches.
        TFoCadProduto& f = abre();
        EXPECT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}));
        f.BotaoAlterarClick();
        EXPECT_EQ(f.ModoDocumento, "A");
        return f;
    }
    // Sorted by TAMANHO as text, so "P,M,G" reads back as G, M, P, and a size with a leading space
    // such as " M" sorts before "P".
    QStringList tamanhos(int codigo)
    {
        return readRows("Brixel", "SELECT TAMANHO FROM Tamanho WHERE Filial = 1 AND Cod_Reduz = ? ORDER BY TAMANHO",
                        {codigo});
    }
    // Reads the shared grade table, which holds one row per distinct size text and is not kept per
    // product: Codigo|Tamanho|Descricao.
    QStringList grades() { return readRows("Brixel", "SELECT Codigo, Tamanho, Descricao FROM Tamanhos ORDER BY Codigo"); }
    // Types the comma-separated sizes into the bulk box and calls its "Incluir" handler directly,
    // skipping any enabled-state check on the button.
    void bulk(TFoCadProduto& f, const QString& texto)
    {
        f.PaginaTamanho->EdTamanhos->setText(texto);
        f.PaginaTamanho->BtnIncluirVariosClick();
    }
    // The region chooser answers with this text in its box (empty: "Cancelar").
    void escolheRegiao(const QString& texto)
    {
        // The modal hook runs for every dialog the code opens; this one ignores every dialog
        // except the region chooser. The text is captured by value because the hook runs later,
        // when "Incluir" opens the chooser.
        modal = [texto](QDialog& d) {
            auto* escolha = qobject_cast<products::TfoConsRegiaoFiscal*>(&d);
            if (!escolha) return;
            if (texto.isEmpty()) {
                escolha->BtnCancelar->click();
                return;
            }
            // setEditText lets a text that is not in the list, such as "Região - 12", reach the
            // chooser's own validation on Confirma.
            escolha->ComboBox1->setEditText(texto);
            escolha->BtnConfirma->click();
        };
    }
    // Columns are region|rate|Base_IsentaOutras. A row that "Incluir" has posted but not yet saved
    // has no rate, for example "1||O".
    QStringList regioes(int codigo)
    {
        return readRows("Brixel",
                        "SELECT REGIAOFISC, ALIQUOTA, Base_IsentaOutras FROM ALIQBASE WHERE Filial = 1 AND Cod_Reduz = ? "
                        "ORDER BY REGIAOFISC",
                        {codigo});
    }
    // SP and MG share region 1 and RJ is region 2, so the chooser lists regions 1 and 2, and
    // region 1 has two states in its grid.
    void estados()
    {
        insertRow("Brixel", "ESTADO", {{"ESTADO", "SP"}, {"DESCRICAO", "SAO PAULO"}, {"REGIAOFISC", "1"}});
        insertRow("Brixel", "ESTADO", {{"ESTADO", "RJ"}, {"DESCRICAO", "RIO DE JANEIRO"}, {"REGIAOFISC", "2"}});
        insertRow("Brixel", "ESTADO", {{"ESTADO", "MG"}, {"DESCRICAO", "MINAS GERAIS"}, {"REGIAOFISC", "1"}});
    }
    // The function password's window answers with this password.
    void respondeSenha(const QString& resposta)
    {
        // Replaces whatever modal hook was set before. From now on every password window gets this
        // answer and OK; other dialogs are left alone.
        modal = [resposta](QDialog& d) {
            auto* s = qobject_cast<foundation::TFormSenha*>(&d);
            if (!s) return;
            s->EdSenha->setText(resposta);
            s->btnOK->click();
        };
    }
    // Sequencia|Observacao in sequence order, which shows the sequence each line took.
    QStringList sequencias(int codigo)
    {
        return readRows("Brixel",
                        "SELECT Sequencia, Observacao FROM ObseProd WHERE Filial = 1 AND Cod_Reduz = ? ORDER BY Sequencia",
                        {codigo});
    }
};

// Every box of a fiscal region's, a size's and an observation's editors, typed on the row's
// "Alterar" and saved by its own button and the product's "Gravar", is in the stored row.
TEST_F(ProductDetailPagesTest, EveryBoundBoxOfTheDetailRowsTypedReachesTheStoredRow)
{
    // One row in each detail table for product 101, so every grid has a row 0 to click before its
    // "Alterar". The two stamps give the stamp combo its choices.
    insertRow("Brixel", "Carimbo", {{"Car_Codigo", 3}, {"CAR_DESC1", "ISENTO"}});
    insertRow("Brixel", "Carimbo", {{"Car_Codigo", 4}, {"CAR_DESC1", "DIFERIDO"}});
    insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 101}, {"REGIAOFISC", "1"}, {"ALIQUOTA", 7}});
    insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", "M"}});
    insertRow("Brixel", "ObseProd", {{"Filial", 1}, {"Cod_Reduz", 101}, {"Sequencia", 1}, {"Observacao", "FRAGIL"}});
    TFoCadProduto& f = abre();
    showActive(&f);
    // One detail page: its field bindings, tab, grid, the row's "Alterar" and save buttons, and
    // the names of the boxes the round trip is expected to have checked.
    struct Detalhe {
        foundation::FieldBindings& campos;
        QWidget* pagina;
        QTableView* grade;
        QPushButton *alterar, *gravar;
        QStringList caixas;
    };
    const Detalhe detalhes[] = {
        {f.PaginaRegiao->campos(), f.TsRegiaoFiscal, f.PaginaRegiao->DBGridRegiao, f.PaginaRegiao->RegiaoBotaoAlterar,
         f.PaginaRegiao->RegiaoBotaoOK, {"DbeAliquota", "DbcCarimbo", "DbcCstICMS"}},
        {f.PaginaTamanho->campos(), f.TsTamanho, f.PaginaTamanho->DBGridTamanho, f.PaginaTamanho->TamanhoBotaoAlterar,
         f.PaginaTamanho->TamanhoBotaoOK, {"DbeTamanhoLista1", "DbeTamanhoLista3"}},
        {f.PaginaObservacoes->campos(), f.TsObservacoes, f.PaginaObservacoes->DBGridObs,
         f.PaginaObservacoes->ObsBotaoAlterar, f.PaginaObservacoes->ObsBotaoGravar, {"DbeObservacao"}},
    };
    for (const Detalhe& d : detalhes) {
        SCOPED_TRACE(d.pagina->objectName().toStdString());
        // The edit step given to the round trip. The product must already be in "A" before the
        // detail buttons act, so the steps run in this order: locate, product "Alterar", required
        // fields, tab, row 0, row "Alterar".
        const auto edita = [&] {
            ASSERT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
            QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
            ASSERT_EQ(f.ModoDocumento, "A");
            preencheObrigatorios("FILTRO DE OLEO");
            ASSERT_TRUE(clickTab(f.PageControl1, d.pagina));
            // Clicking the centre of a cell of row 0 makes it the current row the same way a user
            // would, so "Alterar" edits that row.
            QTest::mouseClick(d.grade->viewport(), Qt::LeftButton, {}, cellCentre(d.grade, 0, 1));
            QTest::mouseClick(d.alterar, Qt::LeftButton);
        };
        // Saves the detail row first and then the product. If the product's save still leaves it
        // in "A", it is cancelled so the next round starts from browse mode.
        const auto grava = [&] {
            QTest::mouseClick(d.gravar, Qt::LeftButton);
            QTest::mouseClick(filho<QPushButton>("BotaoGravar"), Qt::LeftButton);
            EXPECT_EQ(f.ModoDocumento, "") << mensagens.join('|').toStdString();
            if (f.ModoDocumento == "A") clica("BotaoCancelar");
        };
        // The round trip types into each bound box through edita, saves through grava and reports
        // which boxes reached the stored row. That set must match d.caixas.
        expectBoxesChecked(checkBoundBoxesRoundTrip({.form = &f, .fields = &d.campos, .edit = edita, .save = grava}),
                           d.caixas);
    }
    // Across all three pages and every round, no message may have been shown.
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// ---- Fiscal regions ----

TEST_F(ProductDetailPagesTest, TheChooserOffersTheStatesRegionsAndRegion9)
{
    // Only the states fixture is loaded: the combo lists the regions found in ESTADO plus region
    // 9, and the first entry is selected.
    estados();
    products::TfoConsRegiaoFiscal escolha;
    QStringList itens;
    for (int i = 0; i < escolha.ComboBox1->count(); ++i) itens << escolha.ComboBox1->itemText(i);
    EXPECT_EQ(itens, (QStringList{"Região - 1", "Região - 2", "Região - 9"}));
    EXPECT_EQ(escolha.ComboBox1->currentText(), "Região - 1");
    // The grid shows the states of the chosen region: SP and MG for region 1. Index 2 is region 9,
    // which has no state, so the grid is empty.
    EXPECT_EQ(escolha.DBGrid1->model()->rowCount(), 2);
    escolha.ComboBox1->setCurrentIndex(2);
    EXPECT_EQ(escolha.DBGrid1->model()->rowCount(), 0);
    escolha.BtnConfirma->click();
    // The result is the region number taken from the chosen entry, "9" here.
    EXPECT_EQ(escolha.Resultado, "9");
}

// An empty choice cancels the chooser and shows no message. Region 12 is not offered and is called
// invalid. Region 2 already has a row for product 101 and is called a duplicate. In every case the
// page leaves its mode empty and only the seeded row "2|12|" remains.
TEST_F(ProductDetailPagesTest, IncluirRefusesABadRegionAndADuplicateAndCancelLeavesNoRow)
{
    estados();
    insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 101}, {"REGIAOFISC", "2"}, {"ALIQUOTA", 12}});
    TFoCadProduto& f = alterando(101);
    products::FiscalRegionPage& p = *f.PaginaRegiao;
    struct Caso {
        const char* escolha;
        QStringList mensagens;
    };
    const Caso casos[] = {{"", {}},
                          {"Região - 12", {"Codigo de Região Fiscal Invalida"}},
                          {"Região - 2", {"Regiao fiscal ja existe"}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escolha);
        // Cleared for each case, so each expectation sees only that case's messages.
        mensagens.clear();
        escolheRegiao(c.escolha);
        p.RegiaoBotaoIncluirClick();
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_TRUE(p.ModoRegiao.isEmpty());
        EXPECT_EQ(regioes(101), QStringList{"2|12|"});
    }
    // A region posted by Incluir and then cancelled is gone again.
    escolheRegiao("Região - 1");
    // "Incluir" posts the region's row at once, with no rate and Base_IsentaOutras "O", before OK
    // is pressed. "Cancelar" therefore has to delete it again.
    p.RegiaoBotaoIncluirClick();
    EXPECT_EQ(p.ModoRegiao, "I");
    EXPECT_FALSE(p.PnlEdicaoRegiao->isHidden());
    EXPECT_EQ(regioes(101), (QStringList{"1||O", "2|12|"}));
    p.RegiaoBotaoCancelarClick();
    EXPECT_EQ(regioes(101), QStringList{"2|12|"});
    EXPECT_TRUE(p.PnlEdicaoRegiao->isHidden());
}

// Password 58 is registered. The first OK meets a password window that the chooser hook ignores,
// so the window closes unanswered and OK is refused.
TEST_F(ProductDetailPagesTest, OkSavesTheRegionAfterPassword58AndLogsIt)
{
    estados();
    senha(58, "SEGREDO");
    TFoCadProduto& f = alterando(101);
    products::FiscalRegionPage& p = *f.PaginaRegiao;
    escolheRegiao("Região - 1");
    p.RegiaoBotaoIncluirClick();
    p.DbeAliquota->setText("18");
    // Index 0 of the CST combo is what is stored as "00", as the later query shows.
    p.DbcCstICMS->setCurrentIndex(0);
    // Refused (the password's window closed): nothing saved, the region still in edit.
    p.RegiaoBotaoOKClick();
    EXPECT_EQ(p.ModoRegiao, "I");
    // After the refusal the region's dataset is still in Edit and the typed rate is not written,
    // so the second OK can save it without retyping.
    EXPECT_EQ(f.TAliqBase->state(), db::DatasetState::Edit);
    EXPECT_EQ(regioes(101), QStringList{"1||O"});
    EXPECT_TRUE(logAcoes("I").isEmpty());
    // From here the password window is answered with the right password, so the same OK goes
    // through.
    respondeSenha("SEGREDO");
    p.RegiaoBotaoOKClick();
    EXPECT_TRUE(p.ModoRegiao.isEmpty());
    EXPECT_EQ(regioes(101), QStringList{"1|18|O"});
    EXPECT_EQ(readRows("Brixel", "SELECT CstICMS FROM ALIQBASE WHERE Cod_Reduz = 101"), QStringList{"00"});
    const QStringList log = logAcoes("I");
    ASSERT_EQ(log.size(), 1);
    // Only the start of the log line is fixed. Whatever follows the rate is not checked.
    EXPECT_TRUE(log.first().startsWith("I|Inclusão região fiscal Produto: 101|Região: 1|Aliq.: 18")) << log.first().toStdString();
}

// The stamp's second text is shown in the memo. Clearing the stamp asks a question first, and the
// default answer No keeps it. Clearing the CST asks nothing. After Yes, OK stores no stamp
// (COALESCE shows -1) and an empty CST.
TEST_F(ProductDetailPagesTest, TheStampIsClearedOnlyAfterAQuestionAndTheCstWithoutOne)
{
    insertRow("Brixel", "Carimbo", {{"Car_Codigo", 3}, {"CAR_DESC1", "ISENTO"}, {"CAR_DESC2", "ART. 5"}});
    insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 101}, {"REGIAOFISC", "1"}, {"COD_CARIMB", 3},
                                     {"CstICMS", "40"}});
    TFoCadProduto& f = alterando(101);
    products::FiscalRegionPage& p = *f.PaginaRegiao;
    EXPECT_EQ(p.MemoCarimbo2->toPlainText(), "ART. 5");
    p.RegiaoBotaoAlterarClick();
    EXPECT_EQ(p.DbcCarimbo->currentText(), "ISENTO");
    p.BtnLimpaCarimboClick();  // answered No
    EXPECT_EQ(mensagens, QStringList{"Tem certeza que deseja deixar o carimbo desta região fiscal em branco ?"});
    EXPECT_EQ(p.DbcCarimbo->currentText(), "ISENTO");
    mensagens.clear();
    p.BtnLimpaCstClick();
    EXPECT_TRUE(mensagens.isEmpty());
    // From now on every question the code asks gets Yes, including the stamp question that
    // follows.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    p.BtnLimpaCarimboClick();
    p.RegiaoBotaoOKClick();
    EXPECT_EQ(readRows("Brixel", "SELECT COALESCE(COD_CARIMB, -1), CstICMS FROM ALIQBASE WHERE Cod_Reduz = 101"),
              QStringList{"-1|"});
}

// In consult mode the grid still lists the stored region, but "Incluir", "Alterar" and "Excluir"
// are off on the region page, and "Incluir" is off on the size and observation pages.
TEST_F(ProductDetailPagesTest, AConsultShowsTheRegionsButChangesNone)
{
    insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 101}, {"REGIAOFISC", "1"}, {"ALIQUOTA", 7}});
    TFoCadProduto& f = abre();
    ASSERT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
    f.BotaoConsultarClick();
    // The tab is set directly, not clicked, so no refusal hook of the tab control stands between
    // the test and the page.
    f.PageControl1->setCurrentWidget(f.TsRegiaoFiscal);
    products::FiscalRegionPage& p = *f.PaginaRegiao;
    EXPECT_EQ(p.DBGridRegiao->model()->rowCount(), 1);
    for (QPushButton* b : {p.RegiaoBotaoIncluir, p.RegiaoBotaoAlterar, p.RegiaoBotaoExcluir}) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(f.PaginaTamanho->TamanhoBotaoIncluir->isEnabled());
    EXPECT_FALSE(f.PaginaObservacoes->ObsBotaoIncluir->isEnabled());
}

TEST_F(ProductDetailPagesTest, AReadOnlyRegisterOffersNoDetailButtons)
{
    // With the installation number set to 8 and password 23 refused, the register opens with
    // PermiteGravar false, and the detail buttons on all three pages stay off.
    core::contexto().NumeroClienteInstalacao = 8;
    senha(23, "SEGREDO");  // refused: the password's window closed
    TFoCadProduto& f = abre();
    ASSERT_FALSE(f.PermiteGravar);
    EXPECT_FALSE(f.PaginaRegiao->RegiaoBotaoIncluir->isEnabled());
    EXPECT_FALSE(f.PaginaTamanho->BtnIncluirVarios->isEnabled());
    EXPECT_FALSE(f.PaginaObservacoes->ObsBotaoDigitarTexto->isEnabled());
}

// Password 165 is asked when the region tab is shown. The first showing is refused because no hook
// answers, which leaves the buttons off and RegiaoLiberada false.
TEST_F(ProductDetailPagesTest, Password165UnlocksTheRegionButtonsUntilTheNextShow)
{
    senha(165, "REGIAO");
    TFoCadProduto& f = alterando(101);
    f.PageControl1->setCurrentWidget(f.TsRegiaoFiscal);  // refused: the window closed
    EXPECT_FALSE(f.PaginaRegiao->RegiaoBotaoIncluir->isEnabled());
    EXPECT_FALSE(f.RegiaoLiberada);
    respondeSenha("REGIAO");
    // Showing the page again asks again. With the right answer it sets RegiaoLiberada and enables
    // "Incluir".
    f.PaginaRegiao->TsRegiaoFiscalShow();
    EXPECT_TRUE(f.RegiaoLiberada);
    EXPECT_TRUE(f.PaginaRegiao->RegiaoBotaoIncluir->isEnabled());
}

// Saving an empty import rate lists all three missing fields in one message, in the order code,
// name, rate, and stays in "I". The country name is not typed: it follows from the code through
// PAISES, so once code and rate are set the save passes.
TEST_F(ProductDetailPagesTest, ImportTaxErrorsComeInTheOrderCodeNameRate)
{
    insertRow("Brixel", "PAISES", {{"CODIGO", "1058"}, {"NOME", "BRASIL"}});
    // Arguments are branch, product code, product name and reference. Every rate the dialog stores
    // carries the branch and product code, as the stored row "1|101|..." shows.
    products::TFoCadImpostoImportacaoPorOrigem d(1, 101, "FILTRO DE OLEO", "FO-2210");
    d.BtnIncluirClick();
    d.BtnGravarClick();
    EXPECT_EQ(mensagens, QStringList{"Erros encontrados impedem a gravação do registro : \n\n\n Codigo do Pais em branco"
                                     "\n Nome do Pais em branco\n Aliquota em branco\n\nFavor conferir e tentar novamente"});
    EXPECT_EQ(d.ModoImportacao, "I");
    mensagens.clear();
    d.DbeCodPais->setText("1058");
    d.DbePercImpImportacao->setText("14");
    d.BtnGravarClick();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT Filial, Cod_Reduz, CodPais, Operacao, PercImpImportacao FROM ALIQBASE_Importacao"),
              QStringList{"1|101|1058|I|14"});
    // Column 5 of the grid shows the country name looked up for the stored code.
    EXPECT_EQ(d.DBGrid1->model()->index(0, 5).data().toString(), "BRASIL");
    EXPECT_EQ(logAcoes("I"), QStringList{"I|Inclusão de Aliquota de Imp de Importação  |Pais 1058"});
}

// An import rate and its log line are stored together: a line the database refuses leaves the
// rate unsaved and still being typed, one message saying why and that nothing was saved, and
// "Gravar" once the line can be written saves both; a deletion whose line is refused deletes
// nothing.
TEST_F(ProductDetailPagesTest, AnImportRateWhoseLogLineIsRefusedIsNeitherSavedNorDeleted)
{
    insertRow("Brixel", "PAISES", {{"CODIGO", "1058"}, {"NOME", "BRASIL"}});
    const db::TableDef log = foundation::tabelaLogSistema(os::Clock::today());
    db::Database& base = db::Database::at("Brixel");
    base.ensureTable(log);
    const RefusedWrites recusa{"recusa_log", log.name, "INSERT", "disco cheio"};
    // Yes answers the delete confirmation further down.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    products::TFoCadImpostoImportacaoPorOrigem d(1, 101, "FILTRO DE OLEO", "FO-2210");
    // Shadows the fixture's clica: it finds the buttons inside this dialog rather than on the
    // register.
    const auto clica = [&d](const char* nome) { d.findChild<QPushButton*>(nome)->click(); };
    const auto falhaDoLog = [&] {
        // Exactly one message: the log error wrapping the database's refusal text, with nothing
        // else around it.
        EXPECT_EQ(mensagens, QStringList{"Erro ao gravar log de sistema : \n" + db::refusedMessage("disco cheio") + "\n"});
    };
    clica("BtnIncluir");
    QTest::keyClicks(d.DbeCodPais, "1058");
    QTest::keyClicks(d.DbePercImpImportacao, "14");
    // The refusal is set only after typing, so only the writes made by "Gravar" run into it.
    refuseWrites(base, recusa);
    clica("BtnGravar");
    falhaDoLog();
    EXPECT_EQ(readRows("Brixel", "SELECT CodPais FROM ALIQBASE_Importacao"), QStringList{});
    // The rate stays in "I" with its typed values, so the next "Gravar" saves it without anything
    // being typed again.
    EXPECT_EQ(d.ModoImportacao, "I");

    allowWrites(base, recusa);
    mensagens.clear();
    clica("BtnGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT CodPais, PercImpImportacao FROM ALIQBASE_Importacao"), QStringList{"1058|14"});
    EXPECT_EQ(logAcoes("I"), QStringList{"I|Inclusão de Aliquota de Imp de Importação  |Pais 1058"});

    refuseWrites(base, recusa);
    mensagens.clear();
    // With the log refused again, "Excluir" asks for confirmation and then reports the log
    // failure. The rate remains stored and no "X" log line is written.
    clica("BtnExcluir");
    ASSERT_FALSE(mensagens.isEmpty());
    // Removing the confirmation text leaves only the log error for falhaDoLog to check.
    EXPECT_EQ(mensagens.takeFirst(), "Confirma exclusao do registro");
    falhaDoLog();
    EXPECT_EQ(readRows("Brixel", "SELECT CodPais FROM ALIQBASE_Importacao"), QStringList{"1058"});
    EXPECT_TRUE(logAcoes("X").isEmpty());
}

// Every box of an import rate, typed on "Alterar" and saved by "Gravar", is in the stored row.
TEST_F(ProductDetailPagesTest, EveryBoundBoxOfAnImportRateTypedReachesTheStoredRow)
{
    insertRow("Brixel", "PAISES", {{"CODIGO", "1058"}, {"NOME", "BRASIL"}});
    insertRow("Brixel", "ALIQBASE_Importacao",
              {{"Filial", 1}, {"Cod_Reduz", 101}, {"CodPais", "1058"}, {"Operacao", "I"}, {"PercImpImportacao", 14}});
    products::TFoCadImpostoImportacaoPorOrigem d(1, 101, "FILTRO DE OLEO", "FO-2210");
    showActive(&d);
    const auto edita = [&] {
        // Selects row 0, the only stored rate, so "Alterar" edits it.
        QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cellCentre(d.DBGrid1, 0, 1));
        QTest::mouseClick(d.BtnAlterar, Qt::LeftButton);
        // Only the rate box is expected back from the round trip. The country boxes do not appear
        // in the expected list.
        ASSERT_EQ(d.ModoImportacao, "A");
    };
    const auto grava = [&] {
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(d.ModoImportacao, "") << mensagens.join('|').toStdString();
        // If the save left the dialog in an edit, it is cancelled so the next round is not stuck
        // in it.
        if (!d.ModoImportacao.isEmpty()) QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    };
    expectBoxesChecked(checkBoundBoxesRoundTrip({.form = &d, .fields = &d.campos(), .edit = edita, .save = grava}),
                       {"DbePercImpImportacao"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// An import rate's "Alterar" opens its country for typing, as "Incluir" does, the focus in its
// code: the country typed, or chosen by its name, moves the rate to it, the log line naming it;
// a country the product has a rate for already is refused by the database, nothing stored.
TEST_F(ProductDetailPagesTest, AnAlteredImportRateMovesToTheCountryTypedOrChosen)
{
    // Three countries. Product 101 has rates for 1600 (14) and 1058 (2), so moving a rate onto
    // 1058 collides with an existing one.
    for (const auto& [codigo, nome] : {std::pair{"1058", "BRASIL"}, {"1600", "CHINA"}, {"2496", "ESTADOS UNIDOS"}})
        insertRow("Brixel", "PAISES", {{"CODIGO", codigo}, {"NOME", nome}});
    for (const auto& [pais, taxa] : {std::pair{"1600", 14}, {"1058", 2}})
        insertRow("Brixel", "ALIQBASE_Importacao",
                  {{"Filial", 1}, {"Cod_Reduz", 101}, {"CodPais", pais}, {"Operacao", "I"}, {"PercImpImportacao", taxa}});
    products::TFoCadImpostoImportacaoPorOrigem d(1, 101, "FILTRO DE OLEO", "FO-2210");
    showActive(&d);
    // Clicks each row in turn until the current record's country is the wanted one. If no row
    // matches, the last row clicked stays current. Then it presses "Alterar".
    const auto altera = [&d](const QString& pais) {
        for (int linha = 0; linha < d.DBGrid1->model()->rowCount(); ++linha) {
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cellCentre(d.DBGrid1, linha, 1));
            if (d.TbImpostoImp->value("CodPais").toString() == pais) break;
        }
        QTest::mouseClick(d.BtnAlterar, Qt::LeftButton);
        ASSERT_EQ(d.ModoImportacao, "A");
    };
    const auto taxas = [] {
        return readRows("Brixel", "SELECT CodPais, PercImpImportacao FROM ALIQBASE_Importacao ORDER BY CodPais");
    };
    // "Alterar" puts the focus in the country code box, which is checked before anything is typed.
    altera("1600");
    ASSERT_EQ(QApplication::focusWidget(), d.DbeCodPais);
    // Ctrl+A selects the old code, so the typed keys replace it instead of being appended.
    QTest::keyClick(d.DbeCodPais, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d.DbeCodPais, "2496");
    // Typing a code selects that country's name in the combo.
    EXPECT_EQ(d.DbcNomePais->currentText(), "ESTADOS UNIDOS");
    QTest::keyClick(d.DbePercImpImportacao, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d.DbePercImpImportacao, "15");
    QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(d.ModoImportacao, "") << mensagens.join('|').toStdString();
    // The rate moved from 1600 to 2496 with its new value, and the log line, of kind "E", names
    // the new country.
    EXPECT_EQ(taxas(), QStringList({"1058|2", "2496|15"}));
    EXPECT_EQ(logAcoes("E"), QStringList{"E|Alteração de Aliquota de Imp de Importação  |Pais 2496"});

    // By the country's name, onto one the product has: refused.
    altera("2496");
    d.DbcNomePais->setFocus();
    QTest::keyClicks(d.DbcNomePais, "BRASIL");
    EXPECT_EQ(d.DbeCodPais->text(), "1058");
    QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(db::kKeyViolation)) << mensagens[0].toStdString();
    EXPECT_EQ(d.ModoImportacao, "A");
    QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(taxas(), QStringList({"1058|2", "2496|15"}));
}

// Opened from a consulted product, the import rates only show: "Incluir", "Alterar" and
// "Excluir" are off and no click stores or deletes a rate. Opened from the list they still do.
TEST_F(ProductDetailPagesTest, TheImportRatesOfAConsultedProductOnlyShow)
{
    insertRow("Brixel", "PAISES", {{"CODIGO", "1058"}, {"NOME", "BRASIL"}});
    insertRow("Brixel", "ALIQBASE_Importacao",
              {{"Filial", 1}, {"Cod_Reduz", 101}, {"CodPais", "1058"}, {"Operacao", "I"}, {"PercImpImportacao", 14}});
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    TFoCadProduto& f = abre();
    ASSERT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, 101}));
    clica("BotaoConsultar");
    ASSERT_EQ(f.ModoDocumento, "C");
    // Counts the import dialogs opened, which proves each hook actually ran.
    int abertas = 0;
    modal = [&](QDialog& janela) {
        auto* d = qobject_cast<products::TFoCadImpostoImportacaoPorOrigem*>(&janela);
        if (!d) return;
        ++abertas;
        EXPECT_EQ(d->DBGrid1->model()->rowCount(), 1);
        for (QPushButton* b : {d->BtnIncluir, d->BtnAlterar, d->BtnExcluir}) {
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::keyClicks(d->DbePercImpImportacao, "12");
            QTest::mouseClick(d->BtnGravar, Qt::LeftButton);
        }
        EXPECT_EQ(d->ModoImportacao, "");
    };
    QTest::mouseClick(f.BtnImpImportacao, Qt::LeftButton);
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(readRows("Brixel", "SELECT CodPais, PercImpImportacao FROM ALIQBASE_Importacao"), QStringList{"1058|14"});
    EXPECT_TRUE(logAcoes("I").isEmpty());
    EXPECT_TRUE(logAcoes("X").isEmpty());

    // After the consult is cancelled, the same dialog opened from the list's pop-up item has
    // "Excluir" on. The Yes answer set at the start confirms it, and the rate is deleted.
    clica("BotaoCancelar");
    modal = [&](QDialog& janela) {
        auto* d = qobject_cast<products::TFoCadImpostoImportacaoPorOrigem*>(&janela);
        if (!d) return;
        ++abertas;
        EXPECT_TRUE(d->BtnExcluir->isEnabled());
        QTest::mouseClick(d->BtnExcluir, Qt::LeftButton);
    };
    f.ImpImportacaoClick();  // the list's pop-up item
    EXPECT_EQ(abertas, 2);
    EXPECT_EQ(readRows("Brixel", "SELECT CodPais FROM ALIQBASE_Importacao"), QStringList{});
}

// ---- Sizes ----

TEST_F(ProductDetailPagesTest, ABulkTextAddsItsPiecesWithTheirGrades)
{
    struct Caso {
        const char* texto;
        QStringList tamanhos;
        QStringList mensagens;
    };
    // Pieces are split on commas. A piece over four characters (XGGGG) is refused with one
    // message, and the other pieces are still added. A leading space is kept, so " M" is a size of
    // its own. An empty piece between commas is skipped.
    const Caso casos[] = {
        {"P,M,G", {"G", "M", "P"}, {}},
        {"P,M,GG,XGGGG", {"GG", "M", "P"}, {"Cada tamanho deve ter no máximo 4 caracteres."}},
        {"P, M", {" M", "P"}, {}},
        {"P,,M", {"M", "P"}, {}},
    };
    // Each case uses its own product, so sizes added in one case do not collide with the next.
    const int codigos[] = {101, 102, 103, 110};
    int n = 0;
    for (const Caso& c : casos) {
        const int codigo = codigos[n++];
        SCOPED_TRACE(c.texto);
        TFoCadProduto& f = alterando(codigo);
        mensagens.clear();
        bulk(f, c.texto);
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(tamanhos(codigo), c.tamanhos);
        EXPECT_TRUE(f.PaginaTamanho->EdTamanhos->text().isEmpty());
        // The edit is cancelled and the register closed before the next case opens it again. The
        // sizes were already written by the bulk add, as the reading above shows.
        f.BotaoCancelarClick();
        f.close();
        liberaExclusoes();
    }
    // One grade per text, numbered from 1 in the order the texts first came.
    EXPECT_EQ(grades(), (QStringList{"1|P|P", "2|M|M", "3|G|G", "4|GG|GG", "5| M| M"}));
}

// A piece the product already has produces one information message. The pieces it does not have
// are still added.
TEST_F(ProductDetailPagesTest, AnExistingPieceIsReportedAndTheOthersAreAdded)
{
    insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", "M"}});
    TFoCadProduto& f = alterando(101);
    bulk(f, "P,M,G");
    EXPECT_EQ(mensagens, QStringList{"Tamanho ja existe"});
    EXPECT_EQ(dialogos.kinds, QList<ui::MsgKind>{ui::MsgKind::Information});
    EXPECT_EQ(tamanhos(101), (QStringList{"G", "M", "P"}));
}

TEST_F(ProductDetailPagesTest, OneSizeIsCheckedPricedAndItsInsertUndoneByCancelar)
{
    TFoCadProduto& f = alterando(101);
    products::SizesPage& p = *f.PaginaTamanho;
    // The size prompt takes its answers from dialogos.inputs in order. Five characters are refused
    // as invalid and nothing is stored. The prompt's default is four spaces.
    dialogos.inputs = {"XXGGG"};
    p.TamanhoBotaoIncluirClick();
    EXPECT_EQ(mensagens, QStringList{"Tamanho Invalido"});
    EXPECT_EQ(dialogos.prompts, QStringList{"Incluir Novo/Tamanho"});
    EXPECT_EQ(dialogos.defaults, QStringList{"    "});
    EXPECT_TRUE(tamanhos(101).isEmpty());

    dialogos.inputs = {"GG"};
    p.TamanhoBotaoIncluirClick();
    // A valid size is posted at once. The edit panel shows and the bulk group hides while it is
    // being edited. "Cancelar" then removes both the size and the grade it created.
    EXPECT_FALSE(p.PnlEdicaoTamanho->isHidden());
    EXPECT_TRUE(p.GbIncluirVarios->isHidden());
    EXPECT_EQ(tamanhos(101), QStringList{"GG"});
    p.TamanhoBotaoCancelarClick();
    EXPECT_TRUE(tamanhos(101).isEmpty());
    EXPECT_TRUE(grades().isEmpty());

    dialogos.inputs = {"GG"};
    p.TamanhoBotaoIncluirClick();
    // The price box is looked up by name on the tab. Its value is stored with the size when OK is
    // pressed.
    f.TsTamanho->findChild<QLineEdit*>("DbeTamanhoLista1")->setText("12");
    p.TamanhoBotaoOKClick();
    EXPECT_EQ(readRows("Brixel", "SELECT TAMANHO, LISTA1 FROM Tamanho WHERE Cod_Reduz = 101"), QStringList{"GG|12"});
    EXPECT_EQ(grades(), QStringList{"1|GG|GG"});
    // Deleting the size keeps its grade.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    // Deleting the size removes its row but leaves its grade in the shared table.
    p.TamanhoBotaoExcluirClick();
    EXPECT_TRUE(tamanhos(101).isEmpty());
    EXPECT_EQ(grades(), QStringList{"1|GG|GG"});
}

// Codes 1 to 3 and 6 exist, so P takes 4, the first gap. Once every code from 1 to 999 is used, XG
// is still added as a size but gets no grade and a message.
TEST_F(ProductDetailPagesTest, ANewGradeTakesTheFirstFreeCodeAndNoneIsLeftAfter999)
{
    for (int c = 1; c <= 3; ++c) insertRow("Brixel", "Tamanhos", {{"Codigo", c}, {"Tamanho", QString("T%1").arg(c)}});
    insertRow("Brixel", "Tamanhos", {{"Codigo", 6}, {"Tamanho", "T6"}});
    TFoCadProduto& f = alterando(101);
    bulk(f, "P");
    EXPECT_EQ(readRows("Brixel", "SELECT Codigo FROM Tamanhos WHERE Tamanho = 'P'"), QStringList{"4"});
    {
        // The roughly one thousand inserts go through one transaction and one commit instead of
        // one write each.
        db::WriteTransaction unidade(db::Database::at("Brixel"));
        for (int c = 4; c <= 999; ++c)
            if (c != 4 && c != 6) insertRow("Brixel", "Tamanhos", {{"Codigo", c}, {"Tamanho", QString::number(c)}});
        unidade.commit();
    }
    mensagens.clear();
    bulk(f, "XG");
    EXPECT_EQ(mensagens,
              QStringList{"Não há mais código disponível para tamanho. Contate imediatamente a Brixel Informática!"});
    EXPECT_EQ(tamanhos(101), (QStringList{"P", "XG"}));
    EXPECT_TRUE(readRows("Brixel", "SELECT Codigo FROM Tamanhos WHERE Tamanho = 'XG'").isEmpty());
}

// ---- Observations ----

TEST_F(ProductDetailPagesTest, LinesTakeTheNextSequenceAfterTheLastOne)
{
    // Each line takes the last sequence plus one. The product's edit panel is off while a line is
    // being typed and comes back on after it is saved.
    TFoCadProduto& f = alterando(101);
    products::ObservationsPage& p = *f.PaginaObservacoes;
    for (const char* texto : {"PRIMEIRA", "SEGUNDA", "TERCEIRA"}) {
        p.ObsBotaoIncluirClick();
        EXPECT_FALSE(f.PEdicaoProduto->isEnabled());
        p.DbeObservacao->setText(texto);
        p.ObsBotaoGravarClick();
    }
    EXPECT_TRUE(f.PEdicaoProduto->isEnabled());
    EXPECT_EQ(sequencias(101), (QStringList{"1|PRIMEIRA", "2|SEGUNDA", "3|TERCEIRA"}));
    // Makes sequence 2 the current line, so "Excluir" deletes it.
    ASSERT_TRUE(f.tbObs->locate("Sequencia", 2));
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    p.ObsBotaoExcluirClick();
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do registro?"});
    p.ObsBotaoIncluirClick();
    p.DbeObservacao->setText("QUARTA");
    p.ObsBotaoGravarClick();
    // The new line takes 4, after the last one (3), not the gap left by the deleted 2.
    EXPECT_EQ(sequencias(101), (QStringList{"1|PRIMEIRA", "3|TERCEIRA", "4|QUARTA"}));
}

// Each line of the text becomes a row, numbered from the last sequence, 5, onwards. An empty line
// is stored as an empty observation. A 75-character line is stored cut to its first 70, and the
// other 5 get no row of their own.
TEST_F(ProductDetailPagesTest, ATypedTextBecomesOneLineForEachOfItsLines)
{
    insertRow("Brixel", "ObseProd", {{"Filial", 1}, {"Cod_Reduz", 101}, {"Sequencia", 5}, {"Observacao", "ANTIGA"}});
    TFoCadProduto& f = alterando(101);
    products::ObservationsPage& p = *f.PaginaObservacoes;
    p.ObsBotaoDigitarTextoClick();
    EXPECT_FALSE(p.PnlTexto->isHidden());
    // While the text panel is open, single-line "Incluir" is off.
    EXPECT_FALSE(p.ObsBotaoIncluir->isEnabled());
    p.MemoTexto->setPlainText("LINHA UM\n\n" + QString(75, 'X'));
    p.BtnGravarTextoClick();
    EXPECT_EQ(sequencias(101), (QStringList{"5|ANTIGA", "6|LINHA UM", "7|", "8|" + QString(70, 'X')}));
    EXPECT_TRUE(p.PnlTexto->isHidden());
    EXPECT_TRUE(p.MemoTexto->toPlainText().isEmpty());
    EXPECT_TRUE(p.ObsBotaoIncluir->isEnabled());
}

// ---- The detail edits follow the product on screen ----

class ProductDetailEditTest : public ProductDetailPagesTest {
protected:
    // Prices typed as the program's users type them.
    void SetUp() override
    {
        // Under Brazilian Portuguese, "22,50" is read as 22.5, as the users type it.
        ProductDetailPagesTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override
    {
        ProductDetailPagesTest::TearDown();
        // Restores the default locale captured when the fixture was built, so later tests are not
        // run in this one.
        QLocale::setDefault(localeAnterior_);
    }
    // A mouse click, so disabled buttons and the hooks behind the click behave as they do for a
    // user. The overload taking a name finds the button on the register.
    void clica(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }
    void clica(const char* botao) { clica(filho<QPushButton>(botao)); }
    // "Alterar" on the product chosen in the list, with what the save asks for filled in.
    TFoCadProduto& alteraPeloBotao(int codigo)
    {
        TFoCadProduto& f = abre();
        EXPECT_TRUE(f.TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}));
        clica("BotaoAlterar");
        EXPECT_EQ(f.ModoDocumento, "A");
        preencheObrigatorios(f.DbeNome1->text());
        return f;
    }
    void abreAba(QWidget* pagina)
    {
        // ASSERT in a void helper ends only this helper, not the test that called it.
        ASSERT_TRUE(test::clickTab(FoCadProduto->PageControl1, pagina)) << pagina->objectName().toStdString();
    }
    // Replaces the box's text by typing.
    void digitaEm(QLineEdit* caixa, const QString& texto)
    {
        // Focus plus Ctrl+A selects the box's old text, so the typed text replaces it.
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caixa, texto);
    }
    // "Incluir" on the page "Região Fiscal", region 1 chosen and its rate typed.
    void novaRegiao(TFoCadProduto& f, const QString& aliquota)
    {
        // Opens the region tab with a click, answers the chooser with region 1, presses "Incluir"
        // and types the rate, leaving the region's edit open.
        abreAba(f.TsRegiaoFiscal);
        escolheRegiao("Região - 1");
        clica(f.PaginaRegiao->RegiaoBotaoIncluir);
        digitaEm(f.PaginaRegiao->DbeAliquota, aliquota);
    }
    // "Alterar" on the size of the grid's row and list 3 typed.
    void alteraTamanho(TFoCadProduto& f, int linha, const QString& lista3)
    {
        abreAba(f.TsTamanho);
        QTableView* grade = f.PaginaTamanho->DBGridTamanho;
        // Clicks column 0 of the given grid row, so "Alterar" edits that size.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, cellCentre(grade, linha, 0));
        clica(f.PaginaTamanho->TamanhoBotaoAlterar);
        digitaEm(f.TsTamanho->findChild<QLineEdit*>("DbeTamanhoLista3"), lista3);
    }
    QStringList listas3(int codigo)
    {
        return readRows("Brixel", "SELECT TAMANHO, LISTA3 FROM Tamanho WHERE Filial = 1 AND Cod_Reduz = ? ORDER BY TAMANHO",
                        {codigo});
    }
    // The refusal text shown while an edit is still open on the named page.
    static QString aberta(const char* pagina)
    {
        return QStringLiteral("Grave ou cancele antes a edição aberta em \"%1\".").arg(QString::fromUtf8(pagina));
    }

private:
    // Default-constructed when the fixture is built, so it holds the default locale from before
    // SetUp changed it.
    QLocale localeAnterior_;
};

// With a region being typed, the product's "Gravar" is refused and names the region page. The
// product stays in "A", the region tab is brought back, and the region keeps its mode, its typed
// rate and its posted row. Once OK saves the region, "Gravar" passes.
TEST_F(ProductDetailEditTest, TheProductsSaveIsRefusedWhileARegionIsTypedAndTheRegionIsKept)
{
    estados();
    TFoCadProduto& f = alteraPeloBotao(101);
    novaRegiao(f, "12");
    clica("BotaoGravar");
    EXPECT_EQ(mensagens, QStringList{aberta("Região Fiscal")});
    EXPECT_EQ(f.ModoDocumento, "A") << "the product stays in its edit";
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TsRegiaoFiscal);
    EXPECT_EQ(f.PaginaRegiao->ModoRegiao, "I");
    EXPECT_EQ(f.PaginaRegiao->DbeAliquota->text(), "12");
    EXPECT_EQ(regioes(101), QStringList{"1||O"}) << "the region Incluir posted is still there";

    mensagens.clear();
    clica(f.PaginaRegiao->RegiaoBotaoOK);
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(regioes(101), QStringList{"1|12|O"});
}

// With a size being altered, "Gravar" is refused and the size stays in its edit with "22,50" in
// its box. OK stores 22.5 for the size in row 0, M, which reads back as "22,5". P is untouched.
TEST_F(ProductDetailEditTest, TheProductsSaveIsRefusedWhileASizeIsAlteredAndItsPriceIsSavedByOk)
{
    for (const char* t : {"M", "P"}) insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", t}});
    TFoCadProduto& f = alteraPeloBotao(101);
    alteraTamanho(f, 0, "22,50");
    clica("BotaoGravar");
    EXPECT_EQ(mensagens, QStringList{aberta("Tamanho")});
    EXPECT_EQ(f.ModoDocumento, "A");
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TsTamanho);
    EXPECT_FALSE(f.PaginaTamanho->PnlEdicaoTamanho->isHidden()) << "the size stays in its edit";
    EXPECT_EQ(f.TsTamanho->findChild<QLineEdit*>("DbeTamanhoLista3")->text(), "22,50");

    mensagens.clear();
    clica(f.PaginaTamanho->TamanhoBotaoOK);
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(listas3(101), QStringList({"M|22,5", "P|"}));
}

// While a region is typed, a click on the size grid is refused with the region message and the
// region tab is shown again. The product's "Cancelar" then deletes the region that "Incluir"
// posted.
TEST_F(ProductDetailEditTest, TheProductsCancelarCancelsTheRegionAndTheSizeBeingTyped)
{
    estados();
    insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", "M"}, {"LISTA3", 10.0}});
    TFoCadProduto& f = alteraPeloBotao(101);
    novaRegiao(f, "12");
    // A second edit waits for the first: the list of sizes takes no click while the region is typed.
    abreAba(f.TsTamanho);
    QTableView* tamanhos = f.PaginaTamanho->DBGridTamanho;
    QTest::mouseClick(tamanhos->viewport(), Qt::LeftButton, {}, cellCentre(tamanhos, 0, 0));
    EXPECT_EQ(mensagens, QStringList{aberta("Região Fiscal")});
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TsRegiaoFiscal);
    clica("BotaoCancelar");
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_TRUE(regioes(101).isEmpty()) << "the region Incluir posted goes with the product's edit";
    mensagens.clear();
    // The same register is put back into "Alterar". An altered size cancelled by the product's
    // "Cancelar" keeps its stored price of 10.
    alteraPeloBotao(101);
    alteraTamanho(f, 0, "22,50");
    clica("BotaoCancelar");
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(listas3(101), QStringList{"M|10"});

    // The next product opens with no edit left over on its pages.
    alteraPeloBotao(102);
    abreAba(f.TsRegiaoFiscal);
    EXPECT_TRUE(f.PaginaRegiao->PnlEdicaoRegiao->isHidden());
    EXPECT_TRUE(f.PaginaRegiao->RegiaoBotaoIncluir->isEnabled());
    abreAba(f.TsTamanho);
    EXPECT_TRUE(f.PaginaTamanho->PnlEdicaoTamanho->isHidden());
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_TRUE(regioes(102).isEmpty());
}

// A line being typed stays as typed when the user looks at another page and comes back.
TEST_F(ProductDetailEditTest, AnObservationBeingTypedOutlivesAPageChange)
{
    TFoCadProduto& f = alteraPeloBotao(101);
    products::ObservationsPage& p = *f.PaginaObservacoes;
    abreAba(f.TsObservacoes);
    clica(p.ObsBotaoIncluir);
    digitaEm(p.DbeObservacao, "FRAGIL");
    abreAba(f.TsTamanho);
    abreAba(f.TsObservacoes);
    EXPECT_TRUE(p.DbeObservacao->isVisible());
    EXPECT_TRUE(p.DbeObservacao->isEnabled());
    EXPECT_EQ(p.DbeObservacao->text(), "FRAGIL");
    EXPECT_FALSE(filho<QPushButton>("BotaoGravar")->isEnabled()) << "the product's save waits for the line";

    clica(p.ObsBotaoGravar);
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(readRows("Brixel", "SELECT Observacao FROM ObseProd WHERE Filial = 1 AND Cod_Reduz = 101"),
              QStringList{"FRAGIL"});
}

// closeGivingUp returns the questions asked while closing. After the one question, the posted
// region is gone and the product's stored name is unchanged.
TEST_F(ProductDetailEditTest, ClosingTheWindowCancelsTheRegionBeingTyped)
{
    estados();
    TFoCadProduto& f = alteraPeloBotao(101);
    novaRegiao(f, "12");
    EXPECT_EQ(closeGivingUp(f, dialogos), QStringList{"Cancelar a alteração em andamento e fechar a janela?"});
    liberaExclusoes();
    EXPECT_TRUE(regioes(101).isEmpty());
    EXPECT_EQ(readRows("Brixel", "SELECT NOME1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 101"),
              QStringList{"FILTRO DE OLEO"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// The bulk "Incluir" pressed before anything is typed puts the cursor in its box: the sizes typed
// next are those it includes.
TEST_F(ProductDetailEditTest, TheBulkIncluirWithNothingTypedTakesTheSizesTypedNext)
{
    TFoCadProduto& f = alteraPeloBotao(101);
    abreAba(f.TsTamanho);
    // The window is made active so QApplication::focusWidget reports the box that the button
    // focused.
    QApplication::setActiveWindow(&f);
    // With the bulk box empty, the button adds nothing and moves the cursor into the box. The next
    // click adds what was typed there.
    clica(f.PaginaTamanho->BtnIncluirVarios);
    EXPECT_TRUE(tamanhos(101).isEmpty());
    ASSERT_EQ(QApplication::focusWidget(), f.PaginaTamanho->EdTamanhos);
    QTest::keyClicks(QApplication::focusWidget(), "P,M");
    clica(f.PaginaTamanho->BtnIncluirVarios);
    EXPECT_EQ(tamanhos(101), (QStringList{"M", "P"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// Searches over observations. Product 101 has two lines and 102 has one, and both hold "50", so
// the tests can tell a literal "%" apart from a wildcard.
class ProductSearchTest : public ProductDetailPagesTest {
protected:
    void SetUp() override
    {
        ProductDetailPagesTest::SetUp();
        for (auto [codigo, seq, texto] : {std::tuple{101, 1, "TROCA A CADA 50% DO USO"}, std::tuple{101, 2, "USO LEVE"},
                                          std::tuple{102, 1, "DESCONTO 50X"}})
            insertRow("Brixel", "ObseProd", {{"Filial", 1}, {"Cod_Reduz", codigo}, {"Sequencia", seq}, {"Observacao", texto}});
    }
    // Returns the refusal text alone when the filters are refused. Otherwise it runs the built SQL
    // with its values and keeps field 1 and everything from field 6 on of each row, which shows as
    // code|observation.
    QStringList pesquisa(const products::FiltrosPesquisaObs& f)
    {
        const products::ConsultaPesquisaObs c = products::MontaPesquisaObs(1, f);
        if (!c.recusa.isEmpty()) return {c.recusa};
        QStringList linhas;
        for (const QString& l : readRows("Brixel", c.sql, c.valores)) linhas << l.section('|', 1, 1) + "|" + l.section('|', 6);
        return linhas;
    }
};

// A name filter lists product 101 once per observation line, in either letter case. "%" and "_"
// are matched literally: "50%" matches one line and "_" matches none. A listed code with no
// observation, 110, still appears with an empty text. A list that is not numbers separated by
// commas is refused. An apostrophe in the reference is searched as typed.
TEST_F(ProductSearchTest, TheSearchByObservationListsAProductOncePerLine)
{
    products::FiltrosPesquisaObs nome;
    nome.nome = "filtro";
    EXPECT_EQ(pesquisa(nome), (QStringList{"101|TROCA A CADA 50% DO USO", "101|USO LEVE"}));
    products::FiltrosPesquisaObs obs;
    obs.observacao = "uso";
    EXPECT_EQ(pesquisa(obs), (QStringList{"101|TROCA A CADA 50% DO USO", "101|USO LEVE"}));
    obs.observacao = "50%";
    EXPECT_EQ(pesquisa(obs), QStringList{"101|TROCA A CADA 50% DO USO"});
    obs.observacao = "_";
    EXPECT_TRUE(pesquisa(obs).isEmpty());
    products::FiltrosPesquisaObs codigos;
    codigos.codigos = "102, 110";
    EXPECT_EQ(pesquisa(codigos), (QStringList{"110|", "102|DESCONTO 50X"}));
    codigos.codigos = "1,x";
    EXPECT_EQ(pesquisa(codigos), QStringList{"Código: \"1,x\" não é uma lista de códigos de produto separados por "
                                             "vírgula (exemplo: 10,25,31)."});
    products::FiltrosPesquisaObs aspas;
    aspas.referencia = "O'BRIEN";
    EXPECT_EQ(pesquisa(aspas), QStringList{"103|"});
}

// An invalid code list leaves the query closed. A search with no match followed by "Selecionar"
// keeps the dialog open with no product chosen. "50x" then finds product 102, whose choice moves
// the list to it, sets the order combo to index 0 and puts the code in the search box. Only one
// message is shown in all.
TEST_F(ProductSearchTest, TheObservationDialogChoosesAProductForTheList)
{
    TFoCadProduto& f = abre();
    bool ficouAberto = false;
    modal = [&](QDialog& d) {
        auto* p = qobject_cast<products::TfoPesquisaObsProduto*>(&d);
        ASSERT_NE(p, nullptr);
        p->EdCodigo->setText("1,x");
        p->BtnPesquisar->click();
        EXPECT_FALSE(p->qrPesquisa->active());
        p->EdCodigo->clear();
        p->EdNome->setText("NADA ASSIM");
        p->BtnPesquisar->click();
        p->BtnSelecionar->click();
        ficouAberto = products::CodProdutoPesquisaObs == 0 && !p->result();
        p->EdNome->clear();
        p->EdObservacao->setText("50x");
        p->BtnPesquisar->click();
        p->BtnSelecionar->click();
    };
    f.BtnPesquisaObs->click();
    EXPECT_TRUE(ficouAberto);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(products::CodProdutoPesquisaObs, 102);
    EXPECT_EQ(atual(), 102);
    EXPECT_EQ(filho<QComboBox>("ComboBox1")->currentIndex(), 0);
    EXPECT_EQ(filho<QLineEdit>("EdPesquisa")->text(), "102");
}

// An empty search box refuses with a message. "50%" finds nothing because "%" is literal. A
// cancelled dialog leaves the list's order, search text and current product as they were. A
// double-click on the first of the two "oleo" matches picks 101, moves the list to it and sets the
// order combo to index 0.
TEST_F(ProductSearchTest, TheAdvancedSearchPositionsTheListOrLeavesItAsItWas)
{
    TFoCadProduto& f = abre();
    QStringList vistos;
    digita("");
    f.BtnPesquisaAvancada->click();  // an empty box searches nothing, and says why
    EXPECT_EQ(mensagens, QStringList{"Digite parte do nome na caixa de pesquisa para a Pesquisa Avançada."});
    mensagens.clear();
    digita("50%");
    modal = [&](QDialog& d) {
        auto* p = qobject_cast<products::TfoPesqAvancadaProdutos*>(&d);
        ASSERT_NE(p, nullptr);
        vistos << QString::number(p->DBGrid1->model()->rowCount());
    };
    f.BtnPesquisaAvancada->click();  // nothing holds a literal 50%
    EXPECT_EQ(vistos, QStringList{"0"});
    const int ordem = filho<QComboBox>("ComboBox1")->currentIndex();
    digita("oleo");
    const int antes = atual();
    modal = [&](QDialog& d) { d.reject(); };
    f.BtnPesquisaAvancada->click();
    EXPECT_EQ(filho<QComboBox>("ComboBox1")->currentIndex(), ordem);
    EXPECT_EQ(filho<QLineEdit>("EdPesquisa")->text(), "oleo");
    EXPECT_EQ(atual(), antes);
    modal = [&](QDialog& d) {
        auto* p = qobject_cast<products::TfoPesqAvancadaProdutos*>(&d);
        ASSERT_EQ(p->DBGrid1->model()->rowCount(), 2);  // FILTRO DE OLEO and OLEO LUBRIFICANTE
        p->DBGrid1->setCurrentIndex(p->DBGrid1->model()->index(0, 0));
        p->DBGrid1DblClick();
    };
    f.BtnPesquisaAvancada->click();
    EXPECT_EQ(products::CodProdutoPesquisaAvancada, 101);
    EXPECT_EQ(atual(), 101);
    EXPECT_EQ(filho<QComboBox>("ComboBox1")->currentIndex(), 0);
}

}  // namespace
}  // namespace plexon::test
