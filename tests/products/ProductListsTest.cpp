// The lists of the product's record pages: the code boxes with their lookup rows beside them,
// the CT and tool combos, installation 90's units, installation 193's "Preços" and the
// suppliers' observations of installation 95, also from two workstations at once.
#include "ProductFixture.h"
#include "products/RecebeObsFornProd.h"
#include "support/BoundBoxes.h"
#include "support/Workers.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <QTest>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::TFoCadProduto;

// Builds on the product fixture with the lookup tables the record pages read. Rows of branch 2 (a
// level 1 and a supplier) are added so the lists can be seen to leave them out: the level 1 list
// expects only MOTOR and ÓLEOS, and the second supplier list only ACME PEÇAS and BRASFIL.
class ProductListsTest : public ProductFixture {
protected:
    void SetUp() override
    {
        // Runs first because the base sets the "Brixel" alias and registers the tables that every
        // insertRow below writes through.
        ProductFixture::SetUp();
        insertRow("Brixel", "Estniv1", {{"Filial", 1}, {"Nivel1", "01"}, {"Descric1", "MOTOR"}});
        insertRow("Brixel", "Estniv1", {{"Filial", 1}, {"Nivel1", "02"}, {"Descric1", "ÓLEOS"}});
        insertRow("Brixel", "Estniv1", {{"Filial", 2}, {"Nivel1", "09"}, {"Descric1", "OUTRA FILIAL"}});
        insertRow("Brixel", "ESTNIV2", {{"Filial", 1}, {"Nivel2", "020"}, {"Descric2", "CORREIAS"}});
        insertRow("Brixel", "ESTNIV2", {{"Filial", 1}, {"Nivel2", "030"}, {"Descric2", "TENSORES"}});
        // Origins 0 and 1 only, so an origin such as 9 typed in DbeSit_Tribut matches no row of
        // the list.
        insertRow("Brixel", "CST_Origem", {{"Origem", "0"}, {"Descricao", "Nacional"}});
        insertRow("Brixel", "CST_Origem", {{"Origem", "1"}, {"Descricao", "Estrangeira - Importação direta"}});
        insertRow("Brixel", "EstpromaANP", {{"Codigo", "320102001"}, {"Descrica", "GASOLINA COMUM"}});
        insertRow("Brixel", "EstpromaAliqZeroContrib", {{"Codigo", "101"}, {"Descricao", "PRODUTOS HORTÍCOLAS"}});
        insertRow("Brixel", "CodListaServicos", {{"CListServ", "1401"}, {"Descricao", "Lubrificação e limpeza"}});
        // One CT and one tool row; their combos show an empty item first and then these, as
        // TheCtAndToolCombosSaveTheirCodes expects.
        insertRow("Brixel", "CTDubla", {{"Codigo", 3}, {"Nome", "DUBLAGEM FINA"}});
        insertRow("Brixel", "Ferramentas", {{"Codigo", 7}, {"Descricao", "MATRIZ 40MM"}});
        insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 12}, {"Nome", "ACME PEÇAS"}});
        insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 15}, {"Nome", "BRASFIL"}});
        insertRow("Brixel", "Clifor", {{"Filial", 2}, {"Cod_Clifor", 13}, {"Nome", "DE OUTRA FILIAL"}});
    }
    // Moves the form's product table to branch 1 and this code. A failed locate ends only this
    // helper, since a fatal assertion returns from the function it is in.
    void posiciona(int codigo)
    {
        ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}));
    }
    // Mode "A" proves the form went into alteration before the caller touches any box.
    void altera(int codigo)
    {
        posiciona(codigo);
        clica("BotaoAlterar");
        ASSERT_EQ(FoCadProduto->ModoDocumento, "A");
    }
    // Item texts in index order, including the empty first item that some combos carry.
    static QStringList itens(QComboBox* c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
        return t;
    }
    // The user picks the item of this text, as a click in the dropped list does.
    static void escolhe(QComboBox* c, const QString& texto)
    {
        // findText matches the whole text, case included, so the text must be spelled as the combo
        // shows it.
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated. Emitting it runs whatever the form hangs on a
        // user's pick, such as copying the chosen code into the bound box.
        emit c->activated(i);
    }
    // Saves the product in edit. An empty mode afterwards means the save was taken; otherwise the
    // recorded messages explain the refusal.
    void grava()
    {
        preencheObrigatorios("CORREIA DENTADA");
        clica("BotaoGravar");
        ASSERT_EQ(FoCadProduto->ModoDocumento, "") << mensagens.join('|').toStdString();
    }
    // The company folder handed to the worker processes, so they open the same tables as this
    // test.
    QString pasta() const { return install.companyFolder("Plexon\\Emp1"); }
};

// Each case opens a new form, alters 102, picks an item, saves, and then checks that typing the
// code back reselects that item.
TEST_F(ProductListsTest, EachCodeBoxListsItsTableAndAChoiceIsSaved)
{
    // One list with its bound code box, what it lists, what 102 shows, the pick, the code it
    // yields and the Estproma column it is saved to.
    struct Caso {
        const char* lista;
        const char* caixa;
        QStringList itens;
        const char* mostrado;  // the product 102 as it stands
        const char* escolha;
        const char* codigo;  // in the box after the choice, and saved
        const char* campo;
    };
    // For example, DblNivel1: 102 stores Nivel1 "01", so the list shows MOTOR. Picking ÓLEOS puts
    // "02" in DbeNivel1 and in Estproma.Nivel1. The ANP and zero-rate lists show
    // "code-description", the others the description only.
    const QList<Caso> casos{
        {"DblSit_Tribut", "DbeSit_Tribut", {"Nacional", "Estrangeira - Importação direta"}, "",
         "Estrangeira - Importação direta", "1", "SIT_TRIBUT"},
        {"DblNivel1", "DbeNivel1", {"MOTOR", "ÓLEOS"}, "MOTOR", "ÓLEOS", "02", "Nivel1"},
        {"DblNivel2", "DbeNivel2", {"CORREIAS", "TENSORES"}, "CORREIAS", "TENSORES", "030", "Nivel2"},
        {"DblCodANP", "DbeCodANP", {"320102001-GASOLINA COMUM"}, "", "320102001-GASOLINA COMUM", "320102001", "CodANP"},
        {"DblCodAliqZeroPisCofins", "DbeCodAliqZeroPisCofins", {"101-PRODUTOS HORTÍCOLAS"}, "",
         "101-PRODUTOS HORTÍCOLAS", "101", "CodAliqZeroPisCofins"},
        {"DblCListServ", "DbeCListServ", {"Lubrificação e limpeza"}, "", "Lubrificação e limpeza", "1401", "CListServ"},
        {"DblCod_For2", "DbeCod_For2", {"ACME PEÇAS", "BRASFIL"}, "", "BRASFIL", "15", "Cod_For2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        abre();
        altera(102);
        auto* lista = filho<QComboBox>(c.lista);
        auto* caixa = filho<QLineEdit>(c.caixa);
        EXPECT_EQ(itens(lista), c.itens);
        EXPECT_EQ(lista->currentText(), c.mostrado);
        // Filled before the pick because preencheObrigatorios sets DbeSit_Tribut to "0". Done
        // afterwards, it would overwrite the origin "1" chosen in the first case.
        preencheObrigatorios("CORREIA DENTADA");
        escolhe(lista, c.escolha);
        EXPECT_EQ(caixa->text(), c.codigo);
        clica("BotaoGravar");
        ASSERT_EQ(FoCadProduto->ModoDocumento, "") << mensagens.join('|').toStdString();
        // The column name is spliced in. valor gives the first row's text, or a null QVariant when
        // there is no row.
        EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 102").arg(c.campo)),
                  c.codigo);
        // A code typed in the box chooses its row; one the table lacks, none.
        altera(102);
        // An empty box selects no item, so the list's text goes blank.
        caixa->setText(QString());
        EXPECT_EQ(lista->currentText(), "");
        caixa->setText(c.codigo);
        EXPECT_EQ(lista->currentText(), c.escolha);
        // Cancelar drops the edit, and the form is closed and its deferred deletions delivered, so
        // the next case's abre starts from a new form.
        clica("BotaoCancelar");
        FoCadProduto->close();
        liberaExclusoes();
    }
}

// Origins typed into the box: 9 (not in CST_Origem) and an empty box are refused with the same
// message and leave the stored "0"; 1 is saved.
TEST_F(ProductListsTest, AnOriginTheListLacksIsRefusedAtTheSave)
{
    const struct {
        const char* digitado;
        const char* mensagem;  // empty: saved
        const char* gravado;
    } casos[] = {
        {"9", "Campo origem do produto deve ser preenchido!", "0"},
        {"", "Campo origem do produto deve ser preenchido!", "0"},
        {"1", "", "1"},
    };
    // readRows runs the UPDATE, giving 102 the origin "0" that the refused saves must leave in
    // place.
    readRows("Brixel", "UPDATE Estproma SET SIT_TRIBUT = '0' WHERE Filial = 1 AND Cod_Reduz = 102");
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Cleared per case so the join compares only this round's messages.
        mensagens.clear();
        altera(102);
        preencheObrigatorios("CORREIA DENTADA");
        auto* caixa = filho<QLineEdit>("DbeSit_Tribut");
        // Real key events rather than setText: select all, Delete, then type, so the box sees
        // typing as a user produces it.
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, c.digitado);
        clica("BotaoGravar");
        EXPECT_EQ(mensagens.join('|'), c.mensagem);
        EXPECT_EQ(valor("SELECT SIT_TRIBUT FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 102"), c.gravado);
        // A refused save leaves the form in alteration. Cancelar brings it back so the next altera
        // starts from browsing.
        if (!FoCadProduto->ModoDocumento.isEmpty()) clica("BotaoCancelar");
    }
}

// In consultation the level, supplier, CT and unit lists are disabled; in alteration the level 3
// list is enabled and reread each time it drops down.
TEST_F(ProductListsTest, ALevelListIsReadAgainAsItDropsDownAndConsultingChoosesNothing)
{
    TFoCadProduto& f = abre();
    posiciona(102);
    clica("BotaoConsultar");
    auto* nivel3 = filho<QComboBox>("DblNivel3");
    EXPECT_FALSE(nivel3->isEnabled());
    EXPECT_FALSE(filho<QComboBox>("DblCod_For1")->isEnabled());
    EXPECT_FALSE(filho<QComboBox>("DblCodCT")->isEnabled());
    EXPECT_FALSE(filho<QComboBox>("CbxUnidadeEancom")->isEnabled());
    clica("BotaoCancelar");
    altera(102);
    EXPECT_TRUE(nivel3->isEnabled());
    EXPECT_EQ(itens(nivel3), QStringList{"PEÇAS LEVES"});
    // Inserted after the form loaded its list, so it can only show up through a reread.
    insertRow("Brixel", "Estniv3", {{"Filial", 1}, {"Nivel3", "0002"}, {"Descric3", "ACESSÓRIOS"}});
    f.PageControl1->setCurrentWidget(f.TsPrincipal);
    nivel3->showPopup();
    nivel3->hidePopup();
    // ACESSÓRIOS (code 0002) comes before PEÇAS LEVES (code 0001), so the items are ordered by
    // description, not by code.
    EXPECT_EQ(itens(nivel3), (QStringList{"ACESSÓRIOS", "PEÇAS LEVES"}));
    // The suppliers' list is narrow on the page and wide while dropped down.
    EXPECT_EQ(filho<QComboBox>("DblCod_For1")->width(), 232);
    EXPECT_EQ(filho<QComboBox>("DblCod_For1")->view()->minimumWidth(), 360);
}

// Installation 95 with branch name PALDROVE MATRIZ, the only case of the next test in which the
// tool combo shows.
TEST_F(ProductListsTest, TheCtAndToolCombosSaveTheirCodes)
{
    core::contexto().NumeroClienteInstalacao = 95;
    core::contexto().NomeFilial = "PALDROVE MATRIZ";
    abre();
    altera(102);
    auto* ct = filho<QComboBox>("DblCodCT");
    auto* ferramenta = filho<QComboBox>("DblCod_Ferramenta");
    EXPECT_EQ(itens(ct), (QStringList{"", "DUBLAGEM FINA"}));
    EXPECT_EQ(itens(ferramenta), (QStringList{"", "MATRIZ 40MM"}));
    escolhe(ct, "DUBLAGEM FINA");
    escolhe(ferramenta, "MATRIZ 40MM");
    grava();
    // readRows joins a row's columns with '|': CT 3 and tool 7 were stored.
    EXPECT_EQ(readRows("Brixel", "SELECT CodCT, Cod_Ferramenta FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 102"),
              QStringList{"3|7"});
    altera(102);
    EXPECT_EQ(ct->currentText(), "DUBLAGEM FINA");
    EXPECT_EQ(ferramenta->currentText(), "MATRIZ 40MM");
    // The empty first item clears the CT, which reads back as an empty text.
    escolhe(ct, "");
    grava();
    EXPECT_EQ(valor("SELECT CodCT FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 102"), "");
}

// The Eancom unit combo shows at installation 90. The tool combo shows only at 95 together with
// branch PALDROVE MATRIZ: 95 with MATRIZ shows neither, and installation 0 with the right name
// shows neither.
TEST_F(ProductListsTest, TheUnitAndToolCombosShowByInstallationAndBranch)
{
    struct Caso {
        int instalacao;
        const char* filial;
        bool eancom, ferramenta;
    };
    const Caso casos[] = {{90, "MATRIZ", true, false},
                          {95, "PALDROVE MATRIZ", false, true},
                          {95, "MATRIZ", false, false},
                          {0, "PALDROVE MATRIZ", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        core::contexto().NomeFilial = c.filial;
        TFoCadProduto& f = abre();
        altera(102);
        // The secondary page is made current because isVisible is false for a widget on a page
        // that is not shown.
        f.PageControl1->setCurrentWidget(f.TsSecundario);
        EXPECT_EQ(filho<QComboBox>("CbxUnidadeEancom")->isVisible(), c.eancom);
        EXPECT_EQ(filho<QComboBox>("DblCod_Ferramenta")->isVisible(), c.ferramenta);
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
}

TEST_F(ProductListsTest, AnEancomUnitWritesItsThreeLettersAsTheDipiUnit)
{
    core::contexto().NumeroClienteInstalacao = 90;
    abre();
    altera(102);
    auto* unidades = filho<QComboBox>("CbxUnidadeEancom");
    // 23 units, the first being "Sem Unidade". The padding of each text is part of what escolhe
    // must match.
    ASSERT_EQ(unidades->count(), 23);
    EXPECT_EQ(unidades->itemText(0), "            - Sem Unidade");
    EXPECT_EQ(unidades->itemText(1), "MTR   - Metro");
    EXPECT_EQ(unidades->itemText(22), "FOT     - Pe");
    const struct {
        const char* unidade;
        const char* dipi;
    } casos[] = {{"KGM   - Quilograma", "KGM"}, {"FOT     - Pe", "FOT"}, {"            - Sem Unidade", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidade);
        escolhe(unidades, c.unidade);
        EXPECT_EQ(filho<QLineEdit>("DbeUnid_Dipi")->text(), c.dipi);
    }
    escolhe(unidades, "MTR   - Metro");
    grava();
    // preencheObrigatorios fills UNID_PAD only, so the MTR saved here comes from the unit combo.
    EXPECT_EQ(valor("SELECT UNID_DIPI FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 102"), "MTR");
}

// At 193, BtnPrecos asks the password of operation 196. The right one shows the price list page
// and makes it current, a wrong one keeps it hidden, and leaving the page hides it again.
TEST_F(ProductListsTest, PrecosAt193OpensThePriceListsForTheAlterationOnly)
{
    core::contexto().NumeroClienteInstalacao = 193;
    senha(196, "PRECO");
    struct Caso {
        const char* nome;
        const char* resposta;
        bool mostra;
    };
    const Caso casos[] = {{"granted", "PRECO", true}, {"refused", "ERRADA", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before abre in each round, so the password dialog gets this case's answer. It
        // captures the case by reference, which is valid only inside its own iteration.
        modal = [&](QDialog& d) {
            if (auto* e = d.findChild<QLineEdit*>("EdSenha")) e->setText(c.resposta);
            d.accept();
        };
        TFoCadProduto& f = abre();
        altera(102);
        ASSERT_TRUE(f.BtnPrecos->isVisible());
        ASSERT_FALSE(f.isPageVisible(f.TsListaPreco));
        f.BtnPrecos->click();
        EXPECT_EQ(f.isPageVisible(f.TsListaPreco), c.mostra);
        EXPECT_EQ(f.PageControl1->currentWidget() == f.TsListaPreco, c.mostra);
        // Leaving the page hides it again.
        f.PageControl1->setCurrentWidget(f.TsSecundario);
        EXPECT_FALSE(f.isPageVisible(f.TsListaPreco));
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
    // Consulting shows the page from the start, and it stays while the state changes.
    modal = {};
    TFoCadProduto& f = abre();
    posiciona(102);
    clica("BotaoConsultar");
    EXPECT_TRUE(f.isPageVisible(f.TsListaPreco));
    f.BtnPrecos->click();  // not while consulting: nothing asked
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TsPrincipal);
}

// The double-click on the third supplier's code opens the observations window only at 95. Cases
// run in order: the Cancelar case reads the row that the previous case saved, and that row stays
// unchanged.
TEST_F(ProductListsTest, ADoubleClickOnASupplierKeepsTheSuppliersObservationsAt95)
{
    struct Caso {
        int instalacao;
        const char* botao;
        QStringList textos;
        QStringList linhas;
    };
    const QList<Caso> casos{
        {0, "BtnGravar", {"NÃO PERGUNTADO"}, {}},
        {95, "BtnGravar", {"ENTREGA EM 5 DIAS", "", "PEDIDO MÍNIMO 10"}, {"1|102|ENTREGA EM 5 DIAS||PEDIDO MÍNIMO 10|||"}},
        {95, "BtnCancelar", {"DESCARTADO"}, {"1|102|ENTREGA EM 5 DIAS||PEDIDO MÍNIMO 10|||"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        QStringList mostrados, titulos;
        modal = [&](QDialog& d) {
            titulos << d.windowTitle();
            // Each of the six boxes is read first, then given the case's text. value() returns an
            // empty string past the list's end, so the boxes with no text of their own are
            // emptied.
            for (int n = 1; n <= 6; ++n) {
                auto* e = d.findChild<QLineEdit*>(QStringLiteral("DbeObsForn%1").arg(n));
                mostrados << e->text();
                e->setText(c.textos.value(n - 1));
            }
            d.findChild<QPushButton*>(c.botao)->click();
        };
        TFoCadProduto& f = abre();
        altera(102);
        f.PageControl1->setCurrentWidget(f.TsSecundario);
        QTest::mouseDClick(filho<QLineEdit>("DbeCod_For3"), Qt::LeftButton);
        EXPECT_EQ(titulos, c.instalacao == 95 ? QStringList{"Observações dos Fornecedores do Produto"} : QStringList{});
        // Only the Cancelar case follows a stored row, so only it checks what the window showed.
        if (c.botao == QLatin1String("BtnCancelar")) {
            EXPECT_EQ(mostrados, (QStringList{"ENTREGA EM 5 DIAS", "", "PEDIDO MÍNIMO 10", "", "", ""}));
        }
        EXPECT_EQ(readRows("Brixel", "SELECT Filial, Cod_Reduz, ObsForn1, ObsForn2, ObsForn3, ObsForn4, ObsForn5, "
                                     "ObsForn6 FROM ObsFornProd"),
                  c.linhas);
        // At 95 the observations table is left open in Browse after the window closes; at 0 it was
        // never opened.
        EXPECT_EQ(f.TObsFornProd->state(), c.instalacao == 95 ? db::DatasetState::Browse : db::DatasetState::Inactive);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
}

// A consulted product at 95: the double-click opens the observations as stored (empty boxes for a
// product without them), which take no typing, "Gravar" off; no row is made, no refusal is met,
// and the window's "Cancelar" closes it.
TEST_F(ProductListsTest, AConsultedProductShowsTheSuppliersObservationsAsStoredAndWritesNothing)
{
    core::contexto().NumeroClienteInstalacao = 95;
    insertRow("Brixel", "ObsFornProd", {{"Filial", 1}, {"Cod_Reduz", 101}, {"ObsForn3", "PEDIDO MÍNIMO 10"}});
    const QStringList antes = readRows("Brixel", "SELECT * FROM ObsFornProd");
    struct Caso {
        int produto;
        QStringList textos;
    };
    for (const Caso& c : {Caso{101, {"", "", "PEDIDO MÍNIMO 10", "", "", ""}}, Caso{102, QStringList(6, QString())}}) {
        SCOPED_TRACE(c.produto);
        QStringList mostrados, titulos;
        bool gravarLigado = true, digitou = true;
        modal = [&](QDialog& d) {
            titulos << d.windowTitle();
            for (int n = 1; n <= 6; ++n) {
                auto* e = d.findChild<QLineEdit*>(QStringLiteral("DbeObsForn%1").arg(n));
                mostrados << e->text();
                QTest::keyClicks(e, "X");
                // Stays true only while every box's text changes after the X, so one box that
                // keeps its text makes it false.
                digitou = digitou && e->text() != mostrados.last();
            }
            // Read before Cancelar closes the window.
            gravarLigado = d.findChild<QPushButton*>("BtnGravar")->isEnabled();
            d.findChild<QPushButton*>("BtnCancelar")->click();
        };
        TFoCadProduto& f = abre();
        posiciona(c.produto);
        clica("BotaoConsultar");
        ASSERT_EQ(f.ModoDocumento, "C");
        f.PageControl1->setCurrentWidget(f.TsSecundario);
        QTest::mouseDClick(filho<QLineEdit>("DbeCod_For3"), Qt::LeftButton);
        EXPECT_EQ(titulos, QStringList{"Observações dos Fornecedores do Produto"});
        EXPECT_EQ(mostrados, c.textos);
        EXPECT_FALSE(digitou);
        EXPECT_FALSE(gravarLigado);
        EXPECT_EQ(readRows("Brixel", "SELECT * FROM ObsFornProd"), antes);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        clica("BotaoCancelar");
        f.close();
    }
}

// Every supplier's observation typed in the window is in the stored row after its "Gravar".
TEST_F(ProductListsTest, EveryBoundBoxOfTheSuppliersObservationsTypedReachesTheStoredRow)
{
    // The row the window will edit, with the first observation already set.
    insertRow("Brixel", "ObsFornProd", {{"Filial", 1}, {"Cod_Reduz", 102}, {"ObsForn1", "ENTREGA EM 5 DIAS"}});
    db::Table obs(QStringLiteral("Brixel"), QStringLiteral("ObsFornProd"));
    obs.open();
    // Positioned on the key (branch 1, product 102) and put in edit before the window takes the
    // table, as a caller would hand it over.
    ASSERT_TRUE(obs.findKey({1, 102}));
    obs.edit();
    products::TfoRecebeObsFornProd d(&obs);
    // The window edits the row its caller holds and closes with its "Gravar": one round.
    const auto edita = [&] {
        // Shows the window unless it is already up or a Gravar has already accepted it.
        if (d.result() != QDialog::Accepted && !d.isVisible()) showActive(&d);
    };
    const auto grava = [&] {
        if (!d.isVisible()) return;
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted) << mensagens.join('|').toStdString();
    };
    // Six results are expected, as many as the window's DbeObsForn1 to 6 boxes.
    EXPECT_EQ(checkBoundBoxesRoundTrip({.form = &d, .fields = &d.campos(), .edit = edita, .save = grava}).size(), 6);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(ProductListsTest, TwoWorkstationsWritingTheObservationsOfOneProductKeepOneRow)
{
    // Two processes of the worker at PRODUCT_WORKER_PATH write ObsForn1 of product 102 in the same
    // company folder at once, one with PRIMEIRA and one with SEGUNDA.
    const QList<QByteArray> saidas = runWorkers(
        QStringLiteral(PRODUCT_WORKER_PATH),
        {{"obsforn", pasta(), install.programDir(), "102", "PRIMEIRA"}, {"obsforn", pasta(), install.programDir(), "102", "SEGUNDA"}});
    for (const QByteArray& s : saidas) EXPECT_EQ(s.trimmed(), "gravado");
    const QStringList linhas = readRows("Brixel", "SELECT ObsForn1 FROM ObsFornProd WHERE Filial = 1 AND Cod_Reduz = 102");
    // A single row must remain, holding one of the two texts, whichever it is.
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.first() == "PRIMEIRA" || linhas.first() == "SEGUNDA") << linhas.first().toStdString();
}

}  // namespace
}  // namespace plexon::test
