// The invoice-item movement query: its filters as a table of cases over a small branch, the
// statement's bound values, totals, row colours, the title-click order and the openings.
#include "CustomerQueryFixture.h"

#include "customers/ConsultaMovProduto.h"
#include "customers/MovimentoProduto.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Query.h"
#include "platform/os/IniFile.h"

#include <QRegularExpression>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace plexon;
using namespace plexon::customers;

namespace {

// SetUp stores customers 1234 and 77 in branch 1, 1234 again in branch 2, histories 5, 1 and 9,
// and products 100 and 200 in branch 1 and 100 in branch 2. It then stores five invoices with one
// item each. Invoices 1 to 3 are branch 1 items with a product row. Invoice 4 is in branch 2, and
// invoice 5 names product 999, which has no row. So an unfiltered branch 1 query lists 3, 1, 2 by
// entry date.
class MovementQueryTest : public test::CustomerQueryFixture {
protected:
    void SetUp() override
    {
        CustomerQueryFixture::SetUp();
        cliente(1, 1234, "MARIA D'AVILA");
        cliente(1, 77, "ANTONIO");
        cliente(2, 1234, "DE OUTRA FILIAL");
        for (auto [codigo, nome] : {std::pair{5, "VENDA"}, {1, "COMPRA"}, {9, "AJUSTE"}})
            test::insertRow("Brixel", "HISTEST", {{"Est_Hist", codigo}, {"DESCR_HIST", nome}});
        produto(1, 100, "R-100", "F1", "D'ANGELO", "01", "001");
        produto(1, 200, "R-200", "F2", "ACME", "02", "001");
        produto(2, 100, "R-100", "F1", "D'ANGELO", "01", "001");
        item(1, 1, 1234, QDate(2026, 1, 10), 100, "PARAFUSO SEXTAVADO", 2, 51, 5, 512, "UN", 10, 0.5, 0.25);
        item(1, 2, 77, QDate(2026, 2, 15), 200, "PORCA", 3, 49, 1, 112, "PC", 20, 0, 0);
        item(1, 3, 1234, QDate(2026, 1, 5), 200, "ARRUELA", 1.5, 50, 9, 512, "UN", 1.125, 0, 0);
        item(2, 4, 1234, QDate(2026, 1, 7), 100, "PARAFUSO DE OUTRA FILIAL", 1, 51, 5, 512, "UN", 5, 0, 0);
        item(1, 5, 1234, QDate(2026, 1, 8), 999, "SEM PRODUTO", 1, 51, 5, 512, "UN", 5, 0, 0);
    }

    // Stores one product in Estproma with the given references, brand and first two levels; levels
    // 3 to 5 are all zeros.
    static void produto(int filial, int codigo, const char* referencia, const char* refFornec, const char* marca,
                        const char* nivel1, const char* nivel2)
    {
        test::insertRow("Brixel", "Estproma",
                        {{"Filial", filial}, {"Cod_Reduz", codigo}, {"NOME1", QStringLiteral("PRODUTO %1").arg(codigo)},
                         {"REFERENCIA", referencia}, {"RefFornec", refFornec}, {"MARCA", marca}, {"Nivel1", nivel1},
                         {"Nivel2", nivel2}, {"Nivel3", "0000"}, {"Nivel4", "000"}, {"Nivel5", "000000"}});
    }
    // Stores an invoice header in Notas and its single item in Notai under the same key, with a
    // unit price of 1.0.
    static void item(int filial, int nota, int cliente, QDate data, int produto, const char* descricao, double qtd,
                     int parametro, int historico, int cfop, const char* unidade, double bt, double bo, double bi)
    {
        const QVariantMap chave{{"Filial", filial}, {"Num_Nota", nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", cliente},
                                {"DT_ENTRADA", data}};
        // The header adds the history, an emission date one day before entry, and the operation
        // code.
        QVariantMap cabecalho = chave;
        cabecalho.insert({{"Est_Hist", historico}, {"DT_EMISSAO", data.addDays(-1)}, {"Nat_Oper", cfop}});
        test::insertRow("Brixel", "Notas", cabecalho);
        QVariantMap linha = chave;
        // bt, bo and bi are the item's three ICMS bases.
        linha.insert({{"Num_Item", 1}, {"Cod_Reduz", produto}, {"DESCR_PROD", descricao}, {"QUANTIDADE", qtd},
                      {"PRECO_UNIT", 1.0}, {"Parametro", parametro}, {"Nat_Oper", cfop}, {"Unid_Pad", unidade},
                      {"BT_ICMS", bt}, {"BO_ICMS", bo}, {"BI_ICMS", bi}});
        test::insertRow("Brixel", "Notai", linha);
    }

    // The invoices the grid lists, in its order.
    QStringList notas(TfoConsultaMovProduto& janela)
    {
        // Column 1 of the grid holds the invoice number.
        QStringList lista;
        QAbstractItemModel* m = janela.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) lista << m->index(r, 1).data().toString();
        return lista;
    }
};

// A filter case: its name, how it fills the window, and the invoices expected in grid order.
struct CasoFiltro {
    const char* nome;
    std::function<void(TfoConsultaMovProduto&)> preenche;
    QStringList notas;
};

TEST_F(MovementQueryTest, FiltersChooseTheItemsOfTheBranch)
{
    // " 77 ,1234" is read despite its spaces, and "sexta" finds SEXTAVADO, so the description
    // match ignores case. Histories 5 and 9 keep invoices 1 and 3. Bounds equal to the entry dates
    // of invoices 3 and 1 keep both, so both ends are inclusive. A brand with a quote matches
    // literally, and one shaped like SQL matches nothing.
    const CasoFiltro casos[] = {
        {"no filter: every item with its invoice, customer, product and history", [](auto&) {}, {"3", "1", "2"}},
        {"customer 1234 in date order", [](auto& j) { j.eCliente->setText("1234"); }, {"3", "1"}},
        {"two customers", [](auto& j) { j.eCliente->setText(" 77 ,1234"); }, {"3", "1", "2"}},
        {"both dates: inclusive bounds on the item's date",
         [](auto& j) {
             j.eDtInicial->setText("05/01/2026");
             j.eDtFinal->setText("10/01/2026");
         },
         {"3", "1"}},
        {"only one date: no date bound", [](auto& j) { j.eDtInicial->setText("01/02/2026"); }, {"3", "1", "2"}},
        {"a text of the description", [](auto& j) { j.edLike->setText("sexta"); }, {"1"}},
        {"histories", [](auto& j) { j.eHistoricos->setText("5,9"); }, {"3", "1"}},
        {"products", [](auto& j) { j.eProduto->setText("200"); }, {"3", "2"}},
        {"reference", [](auto& j) { j.eReferencia->setText("R-100"); }, {"1"}},
        {"supplier's reference", [](auto& j) { j.eReferenciaFornec->setText("F2"); }, {"3", "2"}},
        {"a brand with a quote", [](auto& j) { j.eMarca->setText("D'ANGELO"); }, {"1"}},
        {"a brand that only looks like SQL", [](auto& j) { j.eMarca->setText("x' OR '1'='1"); }, {}},
        {"one operation code", [](auto& j) { j.eCfop->setText("112"); }, {"2"}},
        {"level 1", [](auto& j) { j.eNivel[0]->setText("01"); }, {"1"}},
        {"level 2 at 001 with level 1 at its default", [](auto& j) { j.eNivel[1]->setText("001"); }, {"3", "1", "2"}},
        {"unit", [](auto& j) { j.eFtUnidadeMedida->setText("PC"); }, {"2"}},
        {"parameters", [](auto& j) { j.eFtParametro->setText("49,50"); }, {"3", "2"}},
    };
    for (const CasoFiltro& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh window for each case, so every other box keeps its default.
        TfoConsultaMovProduto janela;
        caso.preenche(janela);
        janela.btConsultar->click();
        EXPECT_EQ(notas(janela), caso.notas);
        // No case may raise a message.
        EXPECT_TRUE(dialogos.texts.isEmpty()) << dialogos.texts.join('\n').toStdString();
    }
}

TEST_F(MovementQueryTest, LevelsAtTheirDefaultsAddNoConditionAndAChangedOneOnlyItsOwn)
{
    // With every level at its default, NiveisFiltrados returns no index and the statement has no
    // level condition.
    FiltrosMovimento f;
    f.filial = 1;
    EXPECT_TRUE(NiveisFiltrados(f.niveis).isEmpty());
    EXPECT_FALSE(MontaConsultaMovimento(f).sql.contains("Nivel1 ="));
    // Changing level 1 adds only its own bound condition; valores holds the branch first and then
    // "01".
    f.niveis[0] = "01";
    EXPECT_EQ(NiveisFiltrados(f.niveis), QList<int>{0});
    const ConsultaMovimento c = MontaConsultaMovimento(f);
    EXPECT_TRUE(c.sql.contains("Estproma.Nivel1 = ?"));
    EXPECT_FALSE(c.sql.contains("Nivel2 ="));
    EXPECT_EQ(c.valores, (QVariantList{1, "01"}));
    // Only index 1 counts here: the other four entries equal their defaults.
    f.niveis = {"00", "0 0", "0000", "000", "000000"};  // a box left partly blank compares as typed
    EXPECT_EQ(NiveisFiltrados(f.niveis), QList<int>{1});
}

TEST_F(MovementQueryTest, TypedTextsAreOnlyBoundValues)
{
    FiltrosMovimento f;
    f.filial = 1;
    f.descricao = "50%'";
    f.marca = "A'B";
    f.clientes = "7, 8";
    f.dataInicial = "01/01/2026";
    f.dataFinal = "31/01/2026";
    // The bound values follow the statement's order: branch, both dates as QDate, the description
    // wrapped in '%', each customer as an int, then the brand. None of the typed text appears in
    // the SQL.
    const ConsultaMovimento c = MontaConsultaMovimento(f);
    EXPECT_FALSE(c.sql.contains("'B")) << c.sql.toStdString();
    EXPECT_FALSE(c.sql.contains("50%")) << c.sql.toStdString();
    EXPECT_EQ(c.valores, (QVariantList{1, QDate(2026, 1, 1), QDate(2026, 1, 31), "%50%'%", 7, 8, "A'B"}));
    // With no order chosen, the items sort by entry date, invoice and item.
    EXPECT_TRUE(c.sql.endsWith(" ORDER BY Notai.DT_ENTRADA, Notai.Num_Nota, Notai.Num_Item"));

    // An order that is not a known column is refused with FiltroMovimentoInvalido.
    f.ordem = "NOME; DROP TABLE Notai";
    EXPECT_THROW(MontaConsultaMovimento(f), FiltroMovimentoInvalido);
}

// Each case first runs a valid query (three invoices, quantity 6,50), then fills one bad box and
// queries again.
TEST_F(MovementQueryTest, ABoxThatDoesNotConvertStopsWithItsMessageAndAnEmptyGrid)
{
    struct Caso {
        const char* nome;
        std::function<void(TfoConsultaMovProduto&)> preenche;
        const char* mensagem;
    };
    // "5," with its trailing comma and "1 OR 1=1" are both rejected as number lists; "5.102" is no
    // operation code; day 31 of month 2 is no date.
    const Caso casos[] = {
        {"customers", [](auto& j) { j.eCliente->setText("12;34"); },
         "Cliente: \"12;34\" não é uma lista de números separados por vírgula."},
        {"histories", [](auto& j) { j.eHistoricos->setText("5,"); },
         "Historicos: \"5,\" não é uma lista de números separados por vírgula."},
        {"products", [](auto& j) { j.eProduto->setText("1 OR 1=1"); },
         "Produto: \"1 OR 1=1\" não é uma lista de números separados por vírgula."},
        {"parameters", [](auto& j) { j.eFtParametro->setText("x"); },
         "Parametro: \"x\" não é uma lista de números separados por vírgula."},
        {"operation code", [](auto& j) { j.eCfop->setText("5.102"); }, "Cfop: \"5.102\" não é um código de operação."},
        {"a date", [](auto& j) {
             j.eDtInicial->setText("31/02/2026");
             j.eDtFinal->setText("10/03/2026");
         },
         "Dt Emissão Inicial: 31/02/2026 não é uma data válida."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Messages from the earlier case are cleared.
        dialogos.texts.clear();
        TfoConsultaMovProduto janela;
        janela.btConsultar->click();
        ASSERT_EQ(notas(janela).size(), 3);
        caso.preenche(janela);
        // The failing query shows only the box's message, empties the grid, closes the query and
        // leaves the totals as the valid run set them.
        janela.btConsultar->click();
        EXPECT_EQ(dialogos.texts, QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_TRUE(notas(janela).isEmpty());
        EXPECT_FALSE(janela.qrMovimento->active());
        EXPECT_EQ(janela.lbQuantidade->text(), "Quantidade : 6,50") << "the totals keep their earlier text";
    }
}

TEST_F(MovementQueryTest, TotalsAddQuantitiesAndTheThreeIcmsBases)
{
    // Before any query the labels read 0 with no decimals, and Listar is disabled.
    TfoConsultaMovProduto janela;
    EXPECT_EQ(janela.lbQuantidade->text(), "Quantidade : 0");
    EXPECT_EQ(janela.lbValor->text(), "Valor : R$ 0,00");
    EXPECT_FALSE(janela.btListar->isEnabled());
    janela.btConsultar->click();
    // 2 + 3 + 1.5 gives the quantity 6,50.
    EXPECT_EQ(janela.lbQuantidade->text(), "Quantidade : 6,50");
    EXPECT_EQ(janela.lbValor->text(), "Valor : R$ 31,88");  // 1.125 + 10.75 + 20, shown to 2 places
    // The query ends on invoice 2, the last row.
    EXPECT_EQ(janela.qrMovimento->fieldByName("Num_Nota").asInteger(), 2) << "left on the last row";
    const int total = 13;
    EXPECT_EQ(janela.DBGrid1->model()->headerData(total, Qt::Horizontal).toString(), "Total Item");
    // Row 1 is invoice 1, whose total of 10,75 is its bases 10 + 0.5 + 0.25.
    EXPECT_EQ(janela.DBGrid1->model()->index(1, total).data().toString(), "10,75");
    EXPECT_TRUE(janela.btListar->isEnabled());
    // Amounts of money show two decimals, as prices are written.
    QAbstractItemModel* m = janela.DBGrid1->model();
    // Each money column is found by its title, and every row must read as digits, a comma and two
    // decimals.
    for (const char* titulo : {"Preco Unit", "BT Icms", "BI Icms", "BO Icms", "Total Item"}) {
        int coluna = 0;
        while (coluna < m->columnCount() && m->headerData(coluna, Qt::Horizontal).toString() != titulo) ++coluna;
        ASSERT_LT(coluna, m->columnCount()) << titulo;
        for (int r = 0; r < m->rowCount(); ++r)
            EXPECT_TRUE(QRegularExpression("^-?[0-9.]+,[0-9]{2}$").match(m->index(r, coluna).data().toString()).hasMatch())
                << titulo << ": " << m->index(r, coluna).data().toString().toStdString();
    }
    // Column 10 of invoice 1's row shows 1,00.
    EXPECT_EQ(m->index(1, 10).data().toString(), "1,00");

    // Customer 999 has no items: the grid empties, both totals read 0,00 and Listar stays enabled.
    janela.eCliente->setText("999");
    janela.btConsultar->click();
    EXPECT_TRUE(notas(janela).isEmpty());
    EXPECT_EQ(janela.lbQuantidade->text(), "Quantidade : 0,00");
    EXPECT_EQ(janela.lbValor->text(), "Valor : R$ 0,00");
    EXPECT_TRUE(janela.btListar->isEnabled());
}

// The rows are invoices 3, 1, 2, with parameters 50, 51 and 49. Parameter 50 gets no foreground
// colour, 51 gets red and 49 gets blue, checked in two different columns.
TEST_F(MovementQueryTest, RowsAreColouredByTheirParameter)
{
    TfoConsultaMovProduto janela;
    janela.btConsultar->click();
    QAbstractItemModel* m = janela.DBGrid1->model();
    ASSERT_EQ(notas(janela), (QStringList{"3", "1", "2"}));
    EXPECT_FALSE(m->index(0, 4).data(Qt::ForegroundRole).isValid()) << "50: black";
    EXPECT_EQ(m->index(1, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << "51";
    EXPECT_EQ(m->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue)) << "49";
}

TEST_F(MovementQueryTest, ATitleClickOrdersByItsColumnAndPaintsItYellow)
{
    TfoConsultaMovProduto janela;
    janela.show();
    QAbstractItemModel* m = janela.DBGrid1->model();
    EXPECT_NE(m->headerData(5, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow))
        << "no title is yellow at opening";
    // Clicking title 4 orders by NOME. Invoice 2's customer sorts first, and invoices 1 and 3
    // share a customer and keep invoice order.
    emit janela.DBGrid1->horizontalHeader()->sectionClicked(4);  // "Nome"
    EXPECT_EQ(janela.OrdemColuna, "NOME");
    EXPECT_EQ(notas(janela), (QStringList{"2", "1", "3"}));  // one name: by invoice
    // Only the clicked title turns yellow.
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_NE(m->headerData(5, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));

    // The order stays NOME and no message is shown.
    emit janela.DBGrid1->horizontalHeader()->sectionClicked(13);  // "Total Item": no column to order by
    EXPECT_EQ(janela.OrdemColuna, "NOME");
    EXPECT_TRUE(dialogos.texts.isEmpty());
}

TEST_F(MovementQueryTest, EnterInTheGridMovesToTheNextColumnAndWraps)
{
    TfoConsultaMovProduto janela;
    janela.show();
    janela.btConsultar->click();
    QAbstractItemModel* m = janela.DBGrid1->model();
    janela.DBGrid1->setCurrentIndex(m->index(0, 1));
    // Return in the grid moves one column to the right.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(janela.DBGrid1, &enter);
    EXPECT_EQ(janela.DBGrid1->currentIndex().column(), 2);
    // From the last column, Return wraps to column 0.
    janela.DBGrid1->setCurrentIndex(m->index(0, m->columnCount() - 1));
    QCoreApplication::sendEvent(janela.DBGrid1, &enter);
    EXPECT_EQ(janela.DBGrid1->currentIndex().column(), 0);
}

TEST_F(MovementQueryTest, RestoringTheColumnsKeepsTheLayoutFromBeingSaved)
{
    TfoConsultaMovProduto janela;
    // A consultation writes ini/DBGridMovProduto.ini at once and sets SalvaLayout.
    janela.btConsultar->click();
    const QString arquivo = install.programFile("ini/DBGridMovProduto.ini");
    EXPECT_TRUE(QFile::exists(arquivo)) << "a consultation stores the layout at once";
    EXPECT_TRUE(janela.SalvaLayout);
    // Restoring the columns deletes the file and asks for the window to be closed; closing must
    // not write the file again.
    janela.findChild<QAction*>("MnRestauraColunas")->trigger();
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(dialogos.texts, QStringList{"Para concluir esta alteração, a tela deverá ser fechada!!!"});
    janela.btFechar->click();
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(MovementQueryTest, ListarHandsTheGridToTheReportColumnsAndHelpOpensItsPage)
{
    TfoConsultaMovProduto janela;
    janela.btConsultar->click();
    QStringList colunas;
    bool listarDesabilitado = false;
    // The modal handler records whether Listar was disabled while the report's dialog ran, and
    // reads the first two column titles of that dialog's grid.
    modal = [&](QDialog& d) {
        listarDesabilitado = !janela.btListar->isEnabled();
        if (auto* grade = d.findChild<QTableView*>())
            for (int c = 0; c < 2; ++c) colunas << grade->model()->headerData(c, Qt::Horizontal).toString();
    };
    janela.btListar->click();
    // The report grid starts with the query grid's Filial and Nota columns, and Listar is enabled
    // again afterwards.
    EXPECT_EQ(colunas, (QStringList{"Filial", "Nota"}));
    EXPECT_TRUE(listarDesabilitado) << "disabled while it runs";
    EXPECT_TRUE(janela.btListar->isEnabled());

    // The help address is the Site value of the Ajuda section in ConfigBrixel.ini, followed by
    // this form's page path.
    ASSERT_TRUE(os::IniFile(install.programFile("ConfigBrixel.ini")).writeString("Ajuda", "Site", "http://ajuda.example.com"));
    janela.btAjuda->click();
    EXPECT_EQ(navegador.enderecos, QStringList{"http://ajuda.example.com/Help/Faturamento/Hlp_foConsultaMovProduto.html"});
}

TEST_F(MovementQueryTest, TheCustomerPickerListsTheBranchsCustomersAndFillsTheBox)
{
    TfoConsultaMovProduto janela;
    int listados = -1;
    // The handler counts the picker's rows, then calls BtnSelClick and Btn_selClick on it.
    modal = [&](QDialog& d) {
        auto* selecao = qobject_cast<foundation::TFoSelecaoMultipla*>(&d);
        if (!selecao) return;
        listados = selecao->findChild<QTableView*>("DbgLista")->model()->rowCount();
        selecao->BtnSelClick();
        selecao->Btn_selClick();
    };
    janela.btPesqCliente->click();
    // Customer 1234 of branch 2 is left out, so two customers are listed; the box ends up holding
    // one of the two branch 1 codes.
    EXPECT_EQ(listados, 2) << "the customers of branch 1 only";
    EXPECT_TRUE(janela.eCliente->text() == "77" || janela.eCliente->text() == "1234") << janela.eCliente->text().toStdString();
}

TEST_F(MovementQueryTest, TheCustomerRegistersOpeningListsThatCustomer)
{
    QStringList vistas;
    QString titulo;
    // The opened window runs as a modal dialog; the handler reads its title, checks its product
    // box and runs the query inside it.
    modal = [&](QDialog& d) {
        auto& janela = static_cast<TfoConsultaMovProduto&>(d);
        titulo = janela.windowTitle();
        EXPECT_TRUE(janela.eProduto->text().isEmpty());
        janela.btConsultar->click();
        vistas = notas(janela);
    };
    // Opening with customer 1234 and no product lists only that customer's invoices, 3 and 1.
    AbreConsultaMovProduto(QString(), "1234");
    EXPECT_EQ(titulo, "Brixel - Consulta Movimentação de Produto :");
    EXPECT_EQ(vistas, (QStringList{"3", "1"}));
}

}  // namespace
