// The entries-and-costs consultation: the walk back from today to the chosen date, cost and price
// of an entry, the skipped histories, the stored date and the register's ways in.
#include "StockFixture.h"

#include "foundation/SelecaoMultipla.h"
#include "products/ConsultaEntradasProdutos.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace plexon::test {
namespace {

using products::TfoConsultaEntradasProdutos;

class ConsultaEntradasTest : public StockFixture {
protected:
    // The dialog is destroyed before the fixture's own teardown, so it never outlives the data and
    // context the fixture clears.
    void TearDown() override
    {
        dialogo_.reset();
        StockFixture::TearDown();
    }
    // Each call builds a new dialog, destroying any earlier one held in dialogo_, and positions it
    // on the product (101 unless given); the return of PosicionaProduto is not checked here.
    TfoConsultaEntradasProdutos& dialogo(int produto = 101)
    {
        dialogo_ = std::make_unique<TfoConsultaEntradasProdutos>();
        dialogo_->PosicionaProduto(produto);
        return *dialogo_;
    }
    // The result's rows as "código|nome|nota|data|quantidade|custo|preço".
    static QStringList linhas(TfoConsultaEntradasProdutos& d)
    {
        QStringList r;
        // Cells are read as display strings, so the comparisons below cover the grid's formatting
        // too: a decimal comma, a dot for thousands and two-digit years.
        const QAbstractItemModel* m = d.DBGrid1->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            QStringList celulas;
            for (int col = 0; col < m->columnCount(); ++col) celulas << m->index(row, col).data().toString();
            r << celulas.join('|');
        }
        return r;
    }
    static QStringList notas(TfoConsultaEntradasProdutos& d)
    {
        QStringList r;
        // Section 2 of the joined row is the third column, the note number.
        for (const QString& l : linhas(d)) r << l.section('|', 2, 2);
        return r;
    }
    std::unique_ptr<TfoConsultaEntradasProdutos> dialogo_;
};

TEST_F(ConsultaEntradasTest, ListsTheEntriesNewestFirstWithUnitCostAndPrice)
{
    // Unit cost is value over quantity: 10 / 4 gives 2,50, and 2500 / 1000 gives 2,50 as well; the
    // item of product 103 must not appear.
    item({.nota = 1, .data = QDate(2026, 2, 1), .quantidade = 4, .vlrCusto = 10, .bases = {6, 0, 2}});
    item({.nota = 2, .data = QDate(2026, 3, 1), .quantidade = 1000, .vlrCusto = 2500, .cliente = 501});
    item({.nota = 3, .data = QDate(2026, 3, 2), .quantidade = 2, .produto = 103});
    TfoConsultaEntradasProdutos& d = dialogo();
    EXPECT_EQ(d.windowTitle(), "Brixel - Consulta Entradas de Produtos:");
    EXPECT_EQ(d.edCodigo->text(), "101");
    EXPECT_EQ(d.edDescricao->text(), "FILTRO DE OLEO");
    d.btConsultarClick();
    // Newest first; cliente 501 shows as FORNECEDOR BETA, while the item without a cliente shows
    // FORNECEDOR ALFA under code 500.
    EXPECT_EQ(linhas(d), (QStringList{"501|FORNECEDOR BETA|2|01/03/26|1.000,00|2,50|0,00",
                                      "500|FORNECEDOR ALFA|1|01/02/26|4,00|2,50|2,00"}));
    const QAbstractItemModel* m = d.DBGrid1->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Código", "Nome", "Numero Nota", "Data", "Quantidade", "Custo", "Preço"}));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ConsultaEntradasTest, QuantityZeroShowsZeroCostAndPriceAndOneMessage)
{
    item({.nota = 5, .data = QDate(2026, 3, 3), .quantidade = 0, .vlrCusto = 10, .bases = {6, 0, 0}});
    item({.nota = 6, .data = QDate(2026, 3, 4), .quantidade = 0, .vlrCusto = 3});
    // A zero quantity with no cost to divide still lists as zeros, but only notes 6 and 5 reach
    // the message.
    item({.nota = 7, .data = QDate(2026, 3, 5), .quantidade = 0});  // nothing to divide: no message
    TfoConsultaEntradasProdutos& d = dialogo();
    d.btConsultarClick();
    EXPECT_EQ(linhas(d), (QStringList{"500|FORNECEDOR ALFA|7|05/03/26|0,00|0,00|0,00",
                                      "500|FORNECEDOR ALFA|6|04/03/26|0,00|0,00|0,00",
                                      "500|FORNECEDOR ALFA|5|03/03/26|0,00|0,00|0,00"}));
    // The message lists the affected notes newest first, with four-digit years, unlike the grid's
    // two-digit dates.
    EXPECT_EQ(mensagens, QStringList{"Entradas com quantidade zero, custo e preço mostrados como 0:\n"
                                     "Nota 6 de 04/03/2026\nNota 5 de 03/03/2026"});
}

TEST_F(ConsultaEntradasTest, TheWalkTakesEveryItemOfTodayAndNothingLater)
{
    // Today is 15/03/2026 here: every item of that day is taken, including the second item of note
    // 2, while note 3 of the 16th is after today and left out.
    item({.nota = 1, .data = QDate(2026, 3, 15), .quantidade = 1});
    item({.nota = 2, .data = QDate(2026, 3, 15), .quantidade = 1});
    item({.nota = 2, .data = QDate(2026, 3, 15), .quantidade = 1, .numItem = 2});
    item({.nota = 3, .data = QDate(2026, 3, 16), .quantidade = 1});
    item({.nota = 4, .data = QDate(2026, 3, 14), .quantidade = 1});
    TfoConsultaEntradasProdutos& d = dialogo();
    d.btConsultarClick();
    // Items of the same day come in descending note order, and note 2 appears once for each of its
    // items.
    EXPECT_EQ(notas(d), (QStringList{"2", "2", "1", "4"}));
}

TEST_F(ConsultaEntradasTest, OtherHistoriesAreSkippedAndTheWalkGoesOn)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 1});
    // Historico 2, historico 60 and an item with comNota false are each skipped, yet note 1 before
    // them is still listed, so a skipped entry does not end the walk.
    item({.nota = 2, .data = QDate(2026, 3, 2), .quantidade = 1, .historico = 2});
    item({.nota = 3, .data = QDate(2026, 3, 3), .quantidade = 1, .historico = 60});
    item({.nota = 4, .data = QDate(2026, 3, 4), .quantidade = 1, .comNota = false});
    item({.nota = 5, .data = QDate(2026, 3, 5), .quantidade = 1});
    TfoConsultaEntradasProdutos& d = dialogo();
    d.btConsultarClick();
    EXPECT_EQ(notas(d), (QStringList{"5", "1"}));
}

TEST_F(ConsultaEntradasTest, TheChosenDateIsTheOldestListed)
{
    item({.nota = 1, .data = QDate(2026, 1, 9), .quantidade = 1});
    item({.nota = 2, .data = QDate(2026, 1, 10), .quantidade = 1});
    TfoConsultaEntradasProdutos& d = dialogo();
    // The start date is inclusive: 10/01 is listed and 09/01 is not.
    d.edDataInicial->setText("10/01/2026");
    d.btConsultarClick();
    EXPECT_EQ(notas(d), QStringList{"2"});
}

TEST_F(ConsultaEntradasTest, ADateThatDoesNotConvertKeepsThePreviousResult)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 1});
    TfoConsultaEntradasProdutos& d = dialogo();
    d.btConsultarClick();
    // An empty text, an impossible day and a word all fail to convert; each gives one message
    // quoting the text and leaves the earlier grid in place.
    for (const char* texto : {"", "31/02/2026", "ontem"}) {
        SCOPED_TRACE(texto);
        mensagens.clear();
        d.edDataInicial->setText(texto);
        d.btConsultarClick();
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("A partir de...: %1 não é uma data válida.").arg(texto)});
        EXPECT_EQ(notas(d), QStringList{"1"});
    }
}

TEST_F(ConsultaEntradasTest, AProductWithoutItemsGivesAnEmptyList)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 1});
    // Product 102 has no items; the result is an empty grid and no message at all.
    TfoConsultaEntradasProdutos& d = dialogo(102);
    d.btConsultarClick();
    EXPECT_TRUE(linhas(d).isEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ConsultaEntradasTest, TheDateIsKeptBetweenRunsAndDefaultsToHalfAYearAgo)
{
    struct Caso {
        int instalacao;
        const char *guardada, *mostrada;
    };
    // 15/03/2026 − 180 days is 16/09/2025.
    for (const Caso& c : {Caso{1, "", "16/09/2025"}, Caso{1, "01/01/2026", "01/01/2026"},
                          Caso{160, "01/01/2026", "16/09/2025"}}) {
        SCOPED_TRACE(std::to_string(c.instalacao) + " " + c.guardada);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        {
            TfoConsultaEntradasProdutos& d = dialogo();
            d.show();
            d.edDataInicial->setText(c.guardada);
            d.btFecharClick();
            // The first dialog is destroyed before the next is built, so the second one reads the
            // kept date as soon as it is constructed.
            dialogo_.reset();
        }
        EXPECT_EQ(dialogo().edDataInicial->text(), c.mostrada);
        dialogo_.reset();
    }
}

TEST_F(ConsultaEntradasTest, MoreInformationShowsListOneAndTheSupplierNamedAfterTheFirstConsult)
{
    // List one, its date and its supplier code come from the product record, with the value shown
    // as 1.234,50.
    executa("UPDATE Estproma SET LISTA1 = 1234.5, DATA_L1 = '2026-02-10', Cod_For1 = 501 WHERE Cod_Reduz = 101");
    TfoConsultaEntradasProdutos& d = dialogo();
    EXPECT_EQ(d.gbInformacoes->title(), "+ informações");
    EXPECT_EQ(d.lbLista1->text(), "1.234,50");
    EXPECT_EQ(d.lbDataLista1->text(), "10/02/2026");
    EXPECT_EQ(d.lbCodFornecedor->text(), "501");
    // The supplier's name stays blank until a consultation has run.
    EXPECT_EQ(d.lbNomeFornecedor->text(), "");
    d.btConsultarClick();
    EXPECT_EQ(d.lbNomeFornecedor->text(), "FORNECEDOR BETA");
}

TEST_F(ConsultaEntradasTest, TheProductSearchChangesTheProduct)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 1, .produto = 103});
    TfoConsultaEntradasProdutos& d = dialogo();
    int listados = -1;
    // The modal hook answers the product search by picking the row whose first column is 103 and
    // pressing both selection buttons.
    modal = [&](QDialog& janela) {
        auto* selecao = qobject_cast<foundation::TFoSelecaoMultipla*>(&janela);
        if (!selecao) return;
        auto* lista = selecao->findChild<QTableView*>("DbgLista");
        listados = lista->model()->rowCount();
        for (int r = 0; r < listados; ++r)
            if (lista->model()->index(r, 0).data().toInt() == 103) lista->setCurrentIndex(lista->model()->index(r, 0));
        selecao->BtnSelClick();
        selecao->Btn_selClick();
    };
    d.btPesqProduto->click();
    EXPECT_EQ(listados, 7) << "the products of every branch";
    EXPECT_EQ(d.edCodigo->text(), "103");
    EXPECT_EQ(d.edDescricao->text(), "OLEO LUBRIFICANTE");
    d.btConsultarClick();
    EXPECT_EQ(notas(d), QStringList{"1"});
    // An unknown code returns false and leaves the current product unchanged.
    EXPECT_FALSE(d.PosicionaProduto(999));
    EXPECT_EQ(d.edCodigo->text(), "103");
}

TEST_F(ConsultaEntradasTest, TheRegisterOpensItFromTheButtonAndThePopUpBehindItsPermission)
{
    int aberturas = 0;
    QString produto;
    // Each time the dialog is run modally, the hook counts it, records its product and checks that
    // the global pointer is set while it is open.
    modal = [&](QDialog& janela) {
        if (auto* d = qobject_cast<TfoConsultaEntradasProdutos*>(&janela)) {
            ++aberturas;
            produto = d->edCodigo->text();
            EXPECT_EQ(products::foConsultaEntradasProdutos, d);
        }
    };
    products::TFoCadProduto& f = abre();
    ASSERT_TRUE(f.TEstProma->locate(QStringLiteral("Cod_Reduz"), 103));
    // The pop-up menu opens the dialog on the register's current record, here 103, and the global
    // pointer is null again once it has closed.
    f.PopupLista->findChild<QAction*>("MnConsultaEntradasCustos")->trigger();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(produto, "103");
    EXPECT_EQ(products::foConsultaEntradasProdutos, nullptr);
    EXPECT_TRUE(f.BtnEntradasCustos->isEnabled());
    f.EntradasCustosClick();
    EXPECT_EQ(aberturas, 2);

    // Once permissions are controlled, the button opens nothing and gives a single message naming
    // the required permission.
    controlledPermissions();
    f.EntradasCustosClick();
    EXPECT_EQ(aberturas, 2);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("AcessoConsultaEntradasECustos"));
}

}  // namespace
}  // namespace plexon::test
