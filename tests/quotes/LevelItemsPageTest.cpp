// The level editor's item tree through its controls: rows of each level numbered and indented,
// the refusals of "Incluir Item", the panel's enabling, the reservation of a service order's
// part row through Alterar, Gravar and Cancelar, deleting a row, the discounts of a row with the
// header's, and the labour page reached from "Técnicos" with decimal hours.
#include "LevelEditorFixture.h"
#include "quotes/EscolheProdServ.h"
#include "quotes/ItemPricing.h"
#include "quotes/LabourPage.h"
#include "quotes/LevelItemsPage.h"
#include "support/GridInput.h"

#include <QComboBox>
#include <QTableView>

namespace plexon::test {
namespace {

using quotes::LevelItemsPage;

class LevelItemsPageTest : public LevelEditorFixture {
protected:
    void SetUp() override
    {
        LevelEditorFixture::SetUp();
        cadastra(20, "PECA A", "01", 100.0);
        cadastra(30, "PECA B", "01", 7.0);
        cadastra(90, "MAO DE OBRA", "90", 80.0);
    }
    void cadastra(int codigo, const char* nome, const char* nivel1, double lista1)
    {
        insere("Estproma", {{"Filial", 1},
                            {"Cod_Reduz", codigo},
                            {"NOME1", nome},
                            {"NIVEL1", nivel1},
                            {"LISTA1", lista1},
                            {"UNID_PAD", "UN"},
                            {"QTD_FIS", 100.0}});
    }
    LevelItemsPage& itens(const QString& tipo, int codigo = 1)
    {
        documento(tipo, codigo);
        if (form)
            form->MontaListaOrcamentos();
        else
            abre();
        posicionaNaLista(codigo);
        form->btnAltOrca->click();
        form->btItens->click();
        return *form->paginaItens;
    }
    // Fills the open panel from the picker: a part, or a service when `servico`.
    void escolhe(LevelItemsPage& p, int codigo, bool servico = false)
    {
        const auto anterior = modal;
        modal = [codigo, servico](QDialog& d) {
            d.findChild<QLineEdit*>(servico ? "EdCodServ" : "EdCodPec")->setText(QString::number(codigo));
            d.findChild<QPushButton*>(servico ? "BtOkServ" : "BtOkPec")->click();
        };
        p.btPecasServicos->click();
        modal = anterior;
    }
    // A new row through the panel: the level's button, the product, the quantity, Gravar.
    void linhaNova(LevelItemsPage& p, QPushButton* incluir, int produto, double quantidade, bool servico = false)
    {
        incluir->click();
        escolhe(p, produto, servico);
        p.DBEditQuantidade->setText(QLocale().toString(quantidade));
        p.btGrvIt->click();
    }
    QVariant daLinha(const char* campo, int item)
    {
        return valor(QStringLiteral("SELECT %1 FROM OrcaOfii WHERE Item = ?").arg(campo), {item});
    }
    double totalDoDocumento() { return valor("SELECT ValorTotal FROM OrcaOfic").toDouble(); }
    double reservado(int produto)
    {
        return valor("SELECT QTD_EMP1 FROM Estproma WHERE Cod_Reduz = ?", {produto}).toDouble();
    }
};

TEST_F(LevelItemsPageTest, RowsStoredBeforeTheEditorOpenedAreListed)
{
    // The editor's tables open on another document first, as in a program just started.
    documento("Orc", 2);
    linha({.tipo = "Osv", .numero = 1, .item = 1, .nivel1 = 1, .codReduz = 20});
    linha({.tipo = "Osv", .numero = 1, .item = 2, .nivel1 = 1, .nivel2 = 1, .codReduz = 30});
    LevelItemsPage& p = itens("Osv");
    EXPECT_EQ(p.DBGrid2->model()->rowCount(), 2);
}

TEST_F(LevelItemsPageTest, TheTreeIsBuiltLevelByLevelAndOnlyGroupsAndSubgroupsMakeTheTotal)
{
    LevelItemsPage& p = itens("Orc");
    EXPECT_EQ(pagina(), form->TabItens);
    p.btIncItem->click();
    EXPECT_EQ(mensagens, QStringList{"Impossível incluir Item sem Grupo e Subgrupo."});
    EXPECT_FALSE(p.painelAberto());

    p.btIncGrupo->click();
    EXPECT_TRUE(p.painelAberto());
    EXPECT_FALSE(p.DBGrid2->isEnabled());
    for (QPushButton* b : {p.btIncGrupo, p.btIncSubgrupo, p.btIncItem, p.btAltIt, p.btExcIt, p.btVoltar})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(p.btPecasServicos->isEnabled());
    EXPECT_EQ(p.ModoItem, "I1");
    escolhe(p, 20);
    EXPECT_EQ(p.DBEditDescrProd->text(), "PECA A");
    p.DBEditQuantidade->setText("2");
    p.btGrvIt->click();
    EXPECT_FALSE(p.painelAberto());
    EXPECT_TRUE(p.DBGrid2->isEnabled());

    mensagens.clear();
    p.btIncItem->click();  // on the group row
    EXPECT_EQ(mensagens, QStringList{"Para incluir um Item você deve estar posicionado em um Item ou em um Subgrupo."});
    linhaNova(p, p.btIncSubgrupo, 30, 3);
    linhaNova(p, p.btIncItem, 20, 4);
    linhaNova(p, p.btIncItem, 30, 1);  // on the item row: the same subgroup, the next item

    struct Esperada {
        int nivel1, nivel2, nivel3;
        const char* descricao;
    };
    const QList<Esperada> esperadas{
        {1, 0, 0, "PECA A"}, {1, 1, 0, "   PECA B"}, {1, 1, 1, "      PECA A"}, {1, 1, 2, "      PECA B"}};
    for (int item = 1; item <= 4; ++item) {
        const Esperada& e = esperadas[item - 1];
        EXPECT_EQ(daLinha("Nivel1", item).toInt(), e.nivel1) << item;
        EXPECT_EQ(daLinha("Nivel2", item).toInt(), e.nivel2) << item;
        EXPECT_EQ(daLinha("Nivel3", item).toInt(), e.nivel3) << item;
        EXPECT_EQ(daLinha("Descr_Prod", item).toString(), e.descricao) << item;
    }
    // 2 x 100 for the group and 3 x 7 for the subgroup; the items detail the subgroup.
    EXPECT_DOUBLE_EQ(totalDoDocumento(), 221);
    EXPECT_EQ(p.DBEditValorTotal->text(), QLocale().toString(221.0, 'f', 2));
    EXPECT_EQ(mensagens.size(), 1);
}

TEST_F(LevelItemsPageTest, TheDocumentTotalShowsCentsInPortugueseFromTheFirstShow)
{
    const LocaleBrasileiro brasil;
    // A new document, before its first row; then a stored one after a row of 12,345 x 100.
    abre();
    clica(form->btnIncOrca);
    clica(form->btItens);
    ASSERT_EQ(pagina(), form->TabItens);
    EXPECT_EQ(form->paginaItens->DBEditValorTotal->text(), "0,00");
    clica(form->paginaItens->btVoltar);
    clica(form->btCancelar);

    LevelItemsPage& p = itens("Orc", 2);
    EXPECT_EQ(p.DBEditValorTotal->text(), "0,00");
    clica(p.btIncGrupo);
    escolheNoSeletor(p.btPecasServicos, 20);
    digita(p.DBEditQuantidade, "12,345");
    clica(p.btGrvIt);
    EXPECT_EQ(p.DBEditValorTotal->text(), "1.234,50");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(LevelItemsPageTest, TheSheetListFollowsTheProductAndTheChosenVariantIsExpanded)
{
    ficha(20, "A");
    ficha(20, "B");
    componente(20, "A", 1, 30, 5);
    componente(20, "B", 1, 30, 2);
    LevelItemsPage& p = itens("Orc");
    p.btIncGrupo->click();
    escolhe(p, 20);
    QStringList variantes;
    for (int i = 0; i < p.cbComplFicha->count(); ++i) variantes << p.cbComplFicha->itemText(i);
    EXPECT_EQ(variantes, (QStringList{"", "A", "B"}));
    p.cbComplFicha->setCurrentText("B");
    p.DBEditQuantidade->setText("3");
    p.btGrvIt->click();
    EXPECT_EQ(daLinha("ComplFicha", 1).toString(), "B");
    EXPECT_EQ(valor("SELECT Cod_Reduz FROM OrcaOfii WHERE Origem = 'F'").toInt(), 30);
    EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM OrcaOfii WHERE Origem = 'F'").toDouble(), 6);
    EXPECT_EQ(valor("SELECT Descr_Prod FROM OrcaOfii WHERE Origem = 'F'").toString(), "   PECA B");
}

TEST_F(LevelItemsPageTest, CancellingANewRowLeavesNothing)
{
    LevelItemsPage& p = itens("Orc");
    p.btIncGrupo->click();
    escolhe(p, 20);
    p.btCanIt->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_FALSE(p.painelAberto());
    EXPECT_TRUE(p.btIncGrupo->isEnabled());
    // The next group still gets number 1.
    linhaNova(p, p.btIncGrupo, 20, 1);
    EXPECT_EQ(daLinha("Nivel1", 1).toInt(), 1);
}

TEST_F(LevelItemsPageTest, AChangedPartRowOfAServiceOrderHoldsTheSavedQuantity)
{
    LevelItemsPage& p = itens("Osv");
    linhaNova(p, p.btIncGrupo, 20, 3);
    EXPECT_DOUBLE_EQ(reservado(20), 3);

    p.btAltIt->click();
    EXPECT_EQ(p.ModoItem, "A");
    EXPECT_FALSE(p.btPecasServicos->isEnabled());  // the product of a stored row stays
    p.DBEditQuantidade->setText("5");
    p.btCanIt->click();
    EXPECT_DOUBLE_EQ(reservado(20), 3);
    EXPECT_DOUBLE_EQ(daLinha("Quantidade", 1).toDouble(), 3);

    p.btAltIt->click();
    p.DBEditQuantidade->setText("5");
    p.btGrvIt->click();
    EXPECT_DOUBLE_EQ(reservado(20), 5);
    EXPECT_DOUBLE_EQ(daLinha("TotalItem", 1).toDouble(), 500);
    EXPECT_DOUBLE_EQ(totalDoDocumento(), 500);

    p.btExcIt->click();
    EXPECT_TRUE(mensagens.contains("Confirma exclusão do registro ?"));
    EXPECT_DOUBLE_EQ(reservado(20), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_DOUBLE_EQ(totalDoDocumento(), 0);
}

TEST_F(LevelItemsPageTest, DeletingAsksFirstAndNoKeepsTheRow)
{
    LevelItemsPage& p = itens("Osv");
    linhaNova(p, p.btIncGrupo, 20, 3);
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    p.btExcIt->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
    EXPECT_DOUBLE_EQ(reservado(20), 3);
}

TEST_F(LevelItemsPageTest, ARowsOwnDiscountAndTheHeadersAreBothTakenFromTheGrossPrice)
{
    LevelItemsPage& p = itens("Orc");
    p.btIncGrupo->click();
    escolhe(p, 20);
    p.DBEditQuantidade->setText("1");
    p.DBEditValDesc->setText("3");
    p.edValDescExit();
    p.DBEditPerDesc->setText("5");
    EXPECT_FALSE(p.edPerDescExit());
    EXPECT_EQ(mensagens, QStringList{"Não é permitido informar desconto em valor e percentual ao mesmo tempo."});
    EXPECT_EQ(p.DBEditPerDesc->text(), QLocale().toString(0.0, 'f', 2));
    p.DBEditValDesc->setText("0");
    p.DBEditPerDesc->setText("5");
    EXPECT_TRUE(p.edPerDescExit());
    EXPECT_EQ(p.DBEditPrecoUniLiq->text(), QLocale().toString(95.0, 'f', 2));
    p.btGrvIt->click();
    EXPECT_DOUBLE_EQ(daLinha("PrecoUniLiq", 1).toDouble(), 95);

    p.btVoltar->click();
    EXPECT_EQ(pagina(), form->TabSheet2);
    form->edPerDesc->setText(QLocale().toString(10.0));
    form->btGravar->click();
    EXPECT_DOUBLE_EQ(daLinha("PrecoUniLiq", 1).toDouble(), 85);
    EXPECT_DOUBLE_EQ(totalDoDocumento(), 85);
}

// A row's own discount that, with the header's discount on the page "Geral", would take its net
// price below zero is refused at the row's "Gravar", naming the row, its discount box focused
// and nothing saved; an item row under a subgroup prices nothing and is not asked.
TEST_F(LevelItemsPageTest, ARowsDiscountWithTheHeadersNeverTakesItsNetPriceBelowZero)
{
    const LocaleBrasileiro brasil;
    documento("Orc", 1, {{"PerDesc", 50.0}});
    abre();
    QApplication::setActiveWindow(form);
    posicionaNaLista(1);
    clica(form->btnAltOrca);
    clica(form->btItens);
    LevelItemsPage& p = *form->paginaItens;
    clica(p.btIncGrupo);
    escolheNoSeletor(p.btPecasServicos, 20);
    digita(p.DBEditQuantidade, "1");
    digita(p.DBEditPerDesc, "60");
    clica(p.btGrvIt);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "O desconto do grupo \"PECA A\" com o Desconto % da página Geral leva o Preço Un.Líquido "
                             "do grupo abaixo de zero (-10,00). Diminua um dos dois descontos.")});
    EXPECT_EQ(form->focusWidget(), p.DBEditPerDesc);
    EXPECT_TRUE(p.painelAberto());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);

    mensagens.clear();
    digita(p.DBEditPerDesc, "50");
    clica(p.btGrvIt);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_FALSE(p.painelAberto());
    clica(p.btIncSubgrupo);
    escolheNoSeletor(p.btPecasServicos, 30);
    digita(p.DBEditQuantidade, "1");
    clica(p.btGrvIt);
    clica(p.btIncItem);
    escolheNoSeletor(p.btPecasServicos, 20);
    digita(p.DBEditQuantidade, "1");
    digita(p.DBEditPerDesc, "90");
    clica(p.btGrvIt);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 3);

    // The header saved: both discounts from the gross price, the group at zero.
    clica(p.btVoltar);
    clica(form->btGravar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_DOUBLE_EQ(daLinha("PrecoUniLiq", 1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(daLinha("PrecoUniLiq", 2).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(totalDoDocumento(), 3.5);
}

// A quote saved under a header discount, in percent or in money; "GRUPO A" altered (its own
// discount typed, an own percentage that would take it below zero refused first, or its quantity)
// and saved; then the work ends at that row's "Gravar", at the header's "Gravar" or at its
// "Cancelar". Whichever step ends it, each stored group row's net price and total and the header's
// `ValorTotal` are what the stored header discount gives (both percentages taken from the gross
// price; the money as a percentage of the gross sum, to 3 decimals), and the list and "Total do
// Orçamento" show that total.
TEST_F(LevelItemsPageTest, EveryStepLeavesTheRowsAndTheTotalPricedByTheStoredHeaderDiscount)
{
    enum class Passo { GravaLinha, GravaCabecalho, CancelaCabecalho };
    struct Esperado {
        double liquidoA, totalA, liquidoB, totalB, total;
    };
    const struct {
        const char* caso;
        const char* cabecalho;  // the header's discount field
        double desconto;
        QLineEdit* LevelItemsPage::*caixa;  // what "GRUPO A" gets typed
        const char* texto;
        Esperado esperado;
    } casos[] = {
        // 1000 less 30 %; 35,67 less 30 % = 24,969 x 2,375 = 59,3014.
        {"header 30 %, A's quantity 2",
         "PerDesc",
         30,
         &LevelItemsPage::DBEditQuantidade,
         "2",
         {700, 1400, 24.969, 59.3014, 1459.3014}},
        {"header 30 %, A's own 60 %",
         "PerDesc",
         30,
         &LevelItemsPage::DBEditPerDesc,
         "60",
         {100, 100, 24.969, 59.3014, 159.3014}},
        {"header 30 %, A's own R$ 500",
         "PerDesc",
         30,
         &LevelItemsPage::DBEditValDesc,
         "500",
         {200, 200, 24.969, 59.3014, 259.3014}},
        // R$ 300 of a gross 2.084,7162 is 14,390 %; of 1.084,7162, 27,657 %.
        {"header R$ 300, A's quantity 2",
         "ValDesc",
         300,
         &LevelItemsPage::DBEditQuantidade,
         "2",
         {856.1, 1712.2, 30.5371, 72.5256, 1784.7256}},
        {"header R$ 300, A's own 60 %",
         "ValDesc",
         300,
         &LevelItemsPage::DBEditPerDesc,
         "60",
         {123.43, 123.43, 25.8047, 61.2862, 184.7162}},
        {"header R$ 300, A's own R$ 500",
         "ValDesc",
         300,
         &LevelItemsPage::DBEditValDesc,
         "500",
         {223.43, 223.43, 25.8047, 61.2862, 284.7162}},
    };
    const LocaleBrasileiro brasil;
    abre();
    QApplication::setActiveWindow(form);
    int codigo = 0;
    for (const auto& c : casos)
        for (Passo passo : {Passo::GravaLinha, Passo::GravaCabecalho, Passo::CancelaCabecalho}) {
            ++codigo;
            SCOPED_TRACE(QStringLiteral("%1, step %2").arg(QLatin1String(c.caso)).arg(int(passo)).toStdString());
            documento("Orc", codigo, {{QLatin1String(c.cabecalho), c.desconto}});
            linha({.numero = codigo, .item = 1, .nivel1 = 1, .precoUniBru = 1000, .descricao = "GRUPO A"});
            linha({.numero = codigo,
                   .item = 2,
                   .nivel1 = 2,
                   .quantidade = 2.375,
                   .precoUniBru = 35.67,
                   .descricao = "GRUPO B"});
            // The quote as saved under its discount.
            form->MontaListaOrcamentos();
            posicionaNaLista(codigo);
            clica(form->btnAltOrca);
            clica(form->btGravar);
            mensagens.clear();

            posicionaNaLista(codigo);
            clica(form->btnAltOrca);
            clica(form->btItens);
            LevelItemsPage& p = *form->paginaItens;
            QTest::mouseClick(p.DBGrid2->viewport(), Qt::LeftButton, {}, cellCentre(p.DBGrid2, 0, 1));
            clica(p.btAltIt);
            ASSERT_TRUE(p.painelAberto());
            if (c.caixa == &LevelItemsPage::DBEditPerDesc) {
                digita(p.DBEditPerDesc, "80");
                clica(p.btGrvIt);
                ASSERT_EQ(mensagens.size(), 1);
                EXPECT_TRUE(mensagens.first().contains(QStringLiteral("\"GRUPO A\"")))
                    << mensagens.first().toStdString();
                ASSERT_TRUE(p.painelAberto());
                mensagens.clear();
            }
            digita(p.*c.caixa, QString::fromUtf8(c.texto));
            clica(p.btGrvIt);
            ASSERT_FALSE(p.painelAberto()) << mensagens.join('|').toStdString();
            if (passo != Passo::GravaLinha) {
                clica(p.btVoltar);
                clica(passo == Passo::GravaCabecalho ? form->btGravar : form->btCancelar);
                ASSERT_EQ(pagina(), form->listPage());
            }
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();

            const QVariantList doc{codigo};
            const auto daLinhaDoDocumento = [&](const char* campo, int item) {
                return valor(QStringLiteral("SELECT %1 FROM OrcaOfii WHERE NumOrca = ? AND Item = ?").arg(campo),
                             {codigo, item})
                    .toDouble();
            };
            EXPECT_NEAR(daLinhaDoDocumento("PrecoUniLiq", 1), c.esperado.liquidoA, 1e-9);
            EXPECT_NEAR(daLinhaDoDocumento("TotalItem", 1), c.esperado.totalA, 1e-9);
            EXPECT_NEAR(daLinhaDoDocumento("PrecoUniLiq", 2), c.esperado.liquidoB, 1e-9);
            EXPECT_NEAR(daLinhaDoDocumento("TotalItem", 2), c.esperado.totalB, 1e-9);
            EXPECT_NEAR(valor("SELECT ValorTotal FROM OrcaOfic WHERE Codigo = ?", doc).toDouble(), c.esperado.total,
                        1e-9);
            EXPECT_DOUBLE_EQ(
                valor(QStringLiteral("SELECT %1 FROM OrcaOfic WHERE Codigo = ?").arg(QLatin1String(c.cabecalho)), doc)
                    .toDouble(),
                c.desconto);
            const QString total = core::Currency::fromDouble(c.esperado.total).toString(2);
            if (passo == Passo::GravaLinha) {
                EXPECT_EQ(p.DBEditValorTotal->text(), total);
                clica(p.btVoltar);
                clica(form->btCancelar);
            }
            // The list, back on the document, shows the stored total.
            ASSERT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), codigo);
            const int linhaDaLista = form->DBG_CONSULTA->currentIndex().row();
            EXPECT_EQ(form->DBG_CONSULTA->model()->index(linhaDaLista, 4).data().toString(), total);
        }
}

// A quote an earlier version left with its rows at their own prices under a header discount of
// 30 %: its "Cancelar" prices them by the stored discount and corrects the stored total, which the
// list shows; cancelled again, nothing changes.
TEST_F(LevelItemsPageTest, TheHeadersCancelPutsRightRowsLeftUnpricedByTheStoredDiscount)
{
    const LocaleBrasileiro brasil;
    documento("Orc", 1, {{"PerDesc", 30.0}, {"ValorTotal", 1084.7162}});
    linha({.item = 1, .nivel1 = 1, .precoUniBru = 1000, .totalItem = 1000, .descricao = "GRUPO A"});
    linha({.item = 2,
           .nivel1 = 2,
           .quantidade = 2.375,
           .precoUniBru = 35.67,
           .totalItem = 84.7162,
           .descricao = "GRUPO B"});
    abre();
    QApplication::setActiveWindow(form);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        posicionaNaLista(1);
        clica(form->btnAltOrca);
        clica(form->btCancelar);
        EXPECT_DOUBLE_EQ(daLinha("PrecoUniLiq", 1).toDouble(), 700);
        EXPECT_DOUBLE_EQ(daLinha("TotalItem", 2).toDouble(), 59.3014);
        EXPECT_DOUBLE_EQ(totalDoDocumento(), 759.3014);
        ASSERT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 1);
        EXPECT_EQ(form->DBG_CONSULTA->model()->index(form->DBG_CONSULTA->currentIndex().row(), 4).data().toString(),
                  "759,30");
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// Deleting a row under a header discount in money: the rows left are priced by it again (the
// money now a larger share of a smaller gross sum), and a deletion that would leave them less
// than the discount is refused, the row and the prices kept.
TEST_F(LevelItemsPageTest, DeletingARowPricesTheRestByTheHeaderDiscountOrIsRefused)
{
    const LocaleBrasileiro brasil;
    documento("Orc", 1, {{"ValDesc", 300.0}});
    linha({.item = 1, .nivel1 = 1, .precoUniBru = 1000, .descricao = "GRUPO A"});
    linha({.item = 2, .nivel1 = 2, .quantidade = 2.375, .precoUniBru = 35.67, .descricao = "GRUPO B"});
    abre();
    QApplication::setActiveWindow(form);
    posicionaNaLista(1);
    clica(form->btnAltOrca);
    clica(form->btGravar);  // saved under its discount: 27,657 % of each gross price
    ASSERT_DOUBLE_EQ(totalDoDocumento(), 784.7162);
    posicionaNaLista(1);
    clica(form->btnAltOrca);
    clica(form->btItens);
    LevelItemsPage& p = *form->paginaItens;

    mensagens.clear();
    QTest::mouseClick(p.DBGrid2->viewport(), Qt::LeftButton, {}, cellCentre(p.DBGrid2, 0, 1));
    clica(p.btExcIt);
    EXPECT_EQ(mensagens, (QStringList{"Confirma exclusão do registro ?",
                                      "O Desconto R$ não pode passar do valor bruto dos itens (84,72)."}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 2);
    EXPECT_DOUBLE_EQ(totalDoDocumento(), 784.7162);

    QTest::mouseClick(p.DBGrid2->viewport(), Qt::LeftButton, {}, cellCentre(p.DBGrid2, 1, 1));
    clica(p.btExcIt);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
    EXPECT_DOUBLE_EQ(daLinha("PrecoUniLiq", 1).toDouble(), 700);  // 300 of 1.000: 30 %
    EXPECT_DOUBLE_EQ(totalDoDocumento(), 700);
    EXPECT_EQ(p.DBEditValorTotal->text(), "700,00");
}

// A product picked for a row brings its price and, at once, the row's net price and total with the
// quantity and discount typed before; "Gravar" stores what the panel showed.
TEST_F(LevelItemsPageTest, APickedProductPricesTheRowAtOnce)
{
    const LocaleBrasileiro brasil;
    LevelItemsPage& p = itens("Orc");
    QApplication::setActiveWindow(form);
    clica(p.btIncGrupo);
    digita(p.DBEditQuantidade, "3");
    digita(p.DBEditPerDesc, "10");
    escolheNoSeletor(p.btPecasServicos, 30);
    EXPECT_EQ(p.DBEditPrecoUniLiq->text(), "6,30");
    EXPECT_EQ(p.DBEditTotalItem->text(), "18,90");
    clica(p.btGrvIt);
    EXPECT_DOUBLE_EQ(daLinha("PrecoUniLiq", 1).toDouble(), 6.3);
    EXPECT_DOUBLE_EQ(daLinha("TotalItem", 1).toDouble(), 18.9);
}

TEST_F(LevelItemsPageTest, TecnicosLeadsAServiceRowOfAServiceOrderToItsLabourInDecimalHours)
{
    LevelItemsPage& p = itens("Osv");
    linhaNova(p, p.btIncGrupo, 90, 1, true);
    EXPECT_EQ(daLinha("TipoItem", 1).toString(), "Serv");
    EXPECT_FALSE(p.btTecnicos->isHidden());
    ASSERT_TRUE(p.btTecnicos->isEnabled());
    p.btTecnicos->click();
    ASSERT_EQ(pagina(), form->TabServicosTecnico);

    quotes::LabourPage& labour = *p.servicosTecnico;
    EXPECT_TRUE(labour.edValorServico->isHidden());
    labour.btIncluir->click();
    labour.edInicio->setText("10/03/2024 08:15");
    labour.edFim->setText("10/03/2024 09:35");
    labour.InicioFimExit();
    labour.edHorasCobradas->setText(QLocale().toString(1.5));
    labour.btGravar->click();
    // 1 h 20 min is kept to four decimals, not as the two the field shows.
    EXPECT_DOUBLE_EQ(valor("SELECT HorasTrabalhadas FROM OperMeca").toDouble(), 1.3333);
    EXPECT_DOUBLE_EQ(daLinha("HorasTrabalhadas", 1).toDouble(), 1.3333);
    EXPECT_DOUBLE_EQ(daLinha("HorasCobradas", 1).toDouble(), 1.5);

    labour.btIncluir->click();
    labour.edInicio->setText("10/03/2024 08:15");
    labour.edFim->setText("10/03/2024 12:45");
    labour.InicioFimExit();
    EXPECT_EQ(labour.edHorasTrabalhadas->text(), QLocale().toString(4.5, 'f', 2));
    labour.btGravar->click();
    EXPECT_DOUBLE_EQ(daLinha("HorasTrabalhadas", 1).toDouble(), 5.8333);

    labour.btVoltar->click();
    EXPECT_EQ(pagina(), form->TabItens);
    EXPECT_FALSE(form->isPageVisible(form->TabServicosTecnico));

    // Deleting the service row takes its labour entries with it.
    p.btExcIt->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);
}

TEST_F(LevelItemsPageTest, AQuoteHasNoLabourAndAPartRowHidesTecnicos)
{
    LevelItemsPage& q = itens("Orc");
    linhaNova(q, q.btIncGrupo, 90, 1, true);
    EXPECT_FALSE(q.btTecnicos->isEnabled());
    EXPECT_TRUE(q.btTecnicos->isHidden());
    form->btCancelar->click();

    LevelItemsPage& p = itens("Osv", 2);
    linhaNova(p, p.btIncGrupo, 20, 1);
    EXPECT_TRUE(p.btTecnicos->isHidden());
}

TEST_F(LevelItemsPageTest, BadNumbersAreRefusedNamingTheirBoxAndAClearedPriceIsAsked)
{
    const struct {
        QLineEdit* LevelItemsPage::*caixa;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {&LevelItemsPage::DBEditPerDesc, "150", "O Desconto % não pode passar de 100."},
        {&LevelItemsPage::DBEditValDesc, "100,01", "O Desconto R$ não pode passar do Preço Un.Bruto."},
        {&LevelItemsPage::DBEditQuantidade, "-2", "A Quantidade do item não pode ser negativa."},
        {&LevelItemsPage::DBEditQuantidade, "", "Informe a Quantidade do item."},
        {&LevelItemsPage::DBEditPrecoUniBru, "-1", "O Preço Un.Bruto não pode ser negativo."},
    };
    const LocaleBrasileiro brasil;
    LevelItemsPage& p = itens("Osv");
    QApplication::setActiveWindow(form);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        mensagens.clear();
        clica(p.btIncGrupo);
        escolheNoSeletor(p.btPecasServicos, 20);
        digita(p.DBEditQuantidade, "2");
        digita(p.*c.caixa, QString::fromUtf8(c.texto));
        clica(p.btGrvIt);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(form->focusWidget(), p.*c.caixa);
        EXPECT_TRUE(p.painelAberto());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
        EXPECT_DOUBLE_EQ(reservado(20), 0);
        clica(p.btCanIt);
    }

    // A group heading typed without a product is asked nothing at no price.
    mensagens.clear();
    clica(p.btIncGrupo);
    digita(p.DBEditDescrProd, "REFORMA DO COMPRESSOR");
    digita(p.DBEditQuantidade, "1");
    clica(p.btGrvIt);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);

    // A picked part whose price was cleared is saved only when confirmed.
    clica(p.btIncGrupo);
    escolheNoSeletor(p.btPecasServicos, 20);
    digita(p.DBEditQuantidade, "1");
    digita(p.DBEditPrecoUniBru, "");
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    clica(p.btGrvIt);
    EXPECT_EQ(mensagens, QStringList{quotes::kConfirmaPrecoZero});
    EXPECT_EQ(form->focusWidget(), p.DBEditPrecoUniBru);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
    resposta = {};
    clica(p.btGrvIt);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 2);
    EXPECT_DOUBLE_EQ(reservado(20), 1);
}

// A new user's first quote: the header included, the tree typed row by row with each row's own
// "Gravar", back to the header and saved; then altered and saved twice more.
TEST_F(LevelItemsPageTest, ANewQuoteWithItsTreeIsSavedAndAlteredAgainWithoutAKeyViolation)
{
    const LocaleBrasileiro brasil;
    abre();
    QApplication::setActiveWindow(form);
    tipoEscolhido = "rbOrcamento";
    clica(form->btnIncOrca);
    ASSERT_EQ(pagina(), form->TabSheet2);
    form->DBLookupComboBox2->setFocus();
    QTest::keyClicks(form->DBLookupComboBox2, "ANA");
    ASSERT_EQ(form->DBLookupComboBox2->currentData().toInt(), 5);
    clica(form->btItens);
    LevelItemsPage& p = *form->paginaItens;
    const struct {
        QPushButton* LevelItemsPage::*botao;
        const char* descricao;
        int produto;
        const char* quantidade;
        const char* preco;
    } linhas[] = {
        {&LevelItemsPage::btIncGrupo, "CLIMATIZACAO", 0, "1", ""},
        {&LevelItemsPage::btIncSubgrupo, "SALA", 0, "1", ""},
        {&LevelItemsPage::btIncItem, nullptr, 20, "2", "129,50"},
    };
    for (const auto& l : linhas) {
        clica(p.*l.botao);
        ASSERT_TRUE(p.painelAberto());
        if (l.produto) escolheNoSeletor(p.btPecasServicos, l.produto);
        if (l.descricao) digita(p.DBEditDescrProd, QString::fromUtf8(l.descricao));
        digita(p.DBEditQuantidade, QString::fromUtf8(l.quantidade));
        if (*l.preco) digita(p.DBEditPrecoUniBru, QString::fromUtf8(l.preco));
        clica(p.btGrvIt);
        ASSERT_FALSE(p.painelAberto()) << mensagens.join('|').toStdString();
        // The closed panel shows no row.
        for (QLineEdit* e : {p.DBEditDescrProd, p.DBEditQuantidade, p.DBEditPrecoUniBru, p.DBEditTotalItem})
            EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    }
    clica(p.btVoltar);
    clica(form->btGravar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Tipo = 'Orc' AND NumOrca = 1"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2 WHERE Tipo = 'Orc' AND Codigo = 1"), 1);
    EXPECT_DOUBLE_EQ(daLinha("TotalItem", 3).toDouble(), 259);

    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        posicionaNaLista(1);
        clica(form->btnAltOrca);
        ASSERT_EQ(pagina(), form->TabSheet2);
        if (vez == 1) {
            clica(form->btItens);
            clica(p.btAltIt);
            digita(p.DBEditQuantidade, "3");
            clica(p.btGrvIt);
            clica(p.btVoltar);
        }
        clica(form->btGravar);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(pagina(), form->listPage());
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Cod_Clifor = 5"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 3);
}

}  // namespace
}  // namespace plexon::test
