// The sales order of a material sheet: the lines it takes, the total, the operation code, the
// observation of installation 163, the customer's terms and the time, and what is written (and
// what number is used) when the settings, the customer or the sheet are missing.
#include "MaterialSheetFixture.h"

#include "foundation/SelecaoMultipla.h"
#include "platform/os/Clock.h"
#include "services/MaterialSheetOrder.h"
#include "support/RefusedWrites.h"
#include "support/GridInput.h"
#include "support/Workers.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace plexon::test {
namespace {

class MaterialSheetOrderTest : public MaterialSheetFixture {
protected:
    void SetUp() override
    {
        MaterialSheetFixture::SetUp();
        // Answers the order's confirmation question so generation goes on. The tests' messages
        // show "Confirma Geração do Pedido?" followed by the order number.
        confirmaTudo();
        // The last order number is 41, so the first order written takes 42 and the counter moves
        // to 42.
        insertRow("Brixel", "PEDIDCFG", {{"Filial", 1}, {"UltPedido", 41}});
        // The stored operation code has two characters.
        insertRow("Brixel", "Filial", {{"Filial", 1}, {"FIL_ESTADO", "SP"}, {"FATNATOPER", "10"}, {"FATHISTEST", 7}});
        // Customer 10 carries the commission, salesman, carrier, terms and contact that the order
        // header copies: 2,5, 3, 4, 2 and "ZÉ".
        insertRow("Brixel", "Clifor",
                  {{"Filial", 1}, {"Cod_Clifor", 10}, {"NOME", "OFICINA DO ZÉ"}, {"ESTADO", "SP"}, {"COMISSAO", 2.5},
                   {"Cod_Vend1", 3}, {"Cod_Transp", 4}, {"Vct_Codigo", 2}, {"NOM_CONTAT", "ZÉ"}});
        // Terms 2 give due days 30 and 60. The order stores them as PRZ_VENC1 and PRZ_VENC2 and
        // leaves PRZ_VENC3 empty.
        insertRow("Brixel", "Vencto",
                  {{"Filial", 1}, {"Vct_Codigo", 2}, {"Descricao", "30/60"}, {"VCT_VENC1", 30}, {"VCT_VENC2", 60}});
        ficha(1, 7, 10, "OBRA");
    }
    QStringList pedidos()
    {
        // One "number|customer|total" string per order, in number order.
        return linhas("SELECT Num_PdCp, Cod_Clifor, VLR_PDCP FROM Pdcps ORDER BY Num_PdCp");
    }
    QStringList linhasPedido(int numero)
    {
        return linhas("SELECT Num_Item, Sequencia, Cod_Deposi, Cod_Reduz, QUANTIDADE, Saldo, PRECO_UNIT, DESCR_PROD,"
                      " Unid_Pad, Ficha FROM Pdcpi WHERE Num_Pdcp = ? ORDER BY Num_Item",
                      {numero});
    }
    // Gives an empty string when PEDIDCFG has no row, since value(0) of an empty list is an empty
    // QString.
    QString ultimo() { return linhas("SELECT UltPedido FROM PEDIDCFG").value(0); }
    // The customer chosen in the selection dialog: its first row.
    void escolheOPrimeiroCliente()
    {
        // Acts on the next modal dialog. The double-click takes the list's current row, which is
        // the first, and the button confirms the choice.
        modal = [](QDialog& d) {
            auto& s = dynamic_cast<foundation::TFoSelecaoMultipla&>(d);
            s.DbgListaDblClick();
            s.Btn_selClick();
        };
    }
    // The five lines every order starts with, numbered 1 to 5: product 1, quantity, balance and
    // price 1, with no description, unit or sheet. Item lines follow from 6, and the total line
    // comes last.
    const QStringList linhasFixas{"1|1|1|1|1|1|1|||", "2|2|1|1|1|1|1|||", "3|3|1|1|1|1|1|||", "4|4|1|1|1|1|1|||",
                                  "5|5|1|1|1|1|1|||"};
};

TEST_F(MaterialSheetOrderTest, ItemsWithABalanceAndNotMarkedNMakeTheLinesBetweenTheFixedOnesAndTheTotal)
{
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 12, 15), QTime(9, 41, 30)));
    // Balances: item 1 is 10 + 2,5 - 4 = 8,5; item 2 is 3 but marked "N"; item 3 is 0; item 4 is 1
    // - 3 = -2. Only items 1 and 4 become lines, a negative balance included. The total is 8,5×10
    // + (-2)×2,5 = 85 - 5 = 80.
    item(1, 7, {.item = 1, .produto = 101, .inicial = 10, .complemento = 2.5, .retorno = 4, .unitario = 10,
                .descricao = "CABO"});
    item(1, 7, {.item = 2, .produto = 102, .inicial = 3, .unitario = 50, .gerar = "N"});
    item(1, 7, {.item = 3, .produto = 103, .inicial = 2, .retorno = 2, .unitario = 9});
    item(1, 7, {.item = 4, .produto = 104, .inicial = 1, .retorno = 3, .unitario = 2.5, .descricao = "FITA"});
    escolheOPrimeiroCliente();
    services::TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 7);
    // The popup action runs the whole generation. It asks for confirmation, opens the customer
    // dialog answered above, then reports the number.
    f.PopupMenu1->findChild<QAction*>("GerarPedido1")->trigger();
    EXPECT_EQ(mensagens, QStringList({"Confirma Geração do Pedido?", "GEROU PEDIDO: 42"}));
    EXPECT_EQ(ultimo(), "42");
    EXPECT_EQ(pedidos(), QStringList{"42|10|80"});
    QStringList esperadas = linhasFixas;
    esperadas << "6|6|1|101|8,5|8,5|10|CABO|UN|7" << "7|7|1|104|-2|-2|2,5|FITA|UN|7"
              << "8|8|1|1|1|1|80|FICHA DE MATERIAIS|UN|TOT";
    EXPECT_EQ(linhasPedido(42), esperadas);
    // Nat_Oper is 510 for a customer in the branch's own state, though the branch stores "10".
    // Est_Hist 7 comes from FATHISTEST. The date and time come from the fixed clock, the time cut
    // to minutes.
    EXPECT_EQ(linhas("SELECT SITUACAO, COMIS1, Cod_Vend1, Cod_Vend2, Tr_Codigo, Vct_Codigo, Vendedor, Nat_Oper,"
                     " Est_Hist, OBSER1, PRZ_VENC1, PRZ_VENC2, PRZ_VENC3, DT_EMISSAO, HoraEmissao FROM Pdcps"),
              QStringList{"0|2,5|3|0|4|2|ZÉ|510|7||30|60||15/12/2026|09:41"});
}

// The item grid typed into as a user does: a quantity by double-click, the amount set aside by
// F2, "N" typed over "GerarPedido", the "Fat." box ticked on an item stored without a mark; the
// item marked "N" stays out of the order.
TEST_F(MaterialSheetOrderTest, ItemsTypedInTheGridAndAnItemMarkedNLeftOutOfTheOrder)
{
    item(1, 7, {.item = 1, .produto = 101, .inicial = 10, .unitario = 10, .descricao = "CABO"});
    item(1, 7, {.item = 2, .produto = 102, .inicial = 3, .unitario = 50, .descricao = "DISJUNTOR"});
    item(1, 7, {.item = 3, .produto = 103, .inicial = 2, .unitario = 9, .descricao = "FITA"});
    // Faturado is NULL rather than False here. The grid must still show an unchecked box, and the
    // tick must store True.
    db::Database::at("Brixel").exec("UPDATE FichaMatItens SET Faturado = NULL WHERE Item = 3");
    escolheOPrimeiroCliente();
    services::TFoCadFichaMateriais& f = abre();
    escolheFicha(f, 7);
    f.findChild<QPushButton*>("BotaoAlterar")->click();
    f.findChild<QPushButton*>("BotaoMateriais")->click();
    QTableView* grade = f.DBGridItens;
    // Grid columns used below. Column 8 is the balance, checked afterwards.
    constexpr int kSeparado = 4, kRetorno = 7, kFaturado = 9, kGerarPedido = 11;
    EXPECT_EQ(grade->model()->index(2, kFaturado).data(Qt::CheckStateRole), Qt::Unchecked);  // a box on every row
    // A return of 4 on item 1 makes its balance 10 - 4 = 6, shown as "6,0" and stored as 6.
    EXPECT_TRUE(typeIntoCell(grade, 0, kRetorno, "4"));
    EXPECT_TRUE(typeIntoCell(grade, 0, kSeparado, "6", OpenCell::F2));
    EXPECT_TRUE(typeIntoCell(grade, 1, kGerarPedido, "N", OpenCell::TypeOver));
    clickCheckBox(grade, 2, kFaturado);
    EXPECT_EQ(grade->model()->index(0, 8).data().toString(), "6,0");  // the balance follows
    EXPECT_EQ(linhas("SELECT Item, Qtd_Separada, Qtd_Retorno, Qtd_Saldo, Faturado, GerarPedido FROM FichaMatItens"
                     " ORDER BY Item"),
              QStringList({"1|6|4|6|False|", "2|0|0|3|False|N", "3|0|0|2|True|"}));
    f.findChild<QPushButton*>("BtEncerrar")->click();
    f.findChild<QPushButton*>("BotaoGravar")->click();
    f.PopupMenu1->findChild<QAction*>("GerarPedido1")->trigger();
    // The total is 6×10 + 2×9 = 78. Item 2, typed "N", is left out, while item 3, ticked "Fat.",
    // is still taken.
    EXPECT_EQ(pedidos(), QStringList{"42|10|78"});
    QStringList esperadas = linhasFixas;
    esperadas << "6|6|1|101|6|6|10|CABO|UN|7" << "7|7|1|103|2|2|9|FITA|UN|7"
              << "8|8|1|1|1|1|78|FICHA DE MATERIAIS|UN|TOT";
    EXPECT_EQ(linhasPedido(42), esperadas);
}

TEST_F(MaterialSheetOrderTest, ASheetWithNothingToInvoiceGivesTheFixedLinesAndATotalOfZero)
{
    item(1, 7, {.item = 1, .produto = 101, .inicial = 2, .retorno = 2, .unitario = 10});
    item(1, 7, {.item = 2, .produto = 102, .inicial = 3, .unitario = 50, .gerar = "N"});
    // gravaPedidoFicha takes branch, sheet and customer, and returns the order number written, or
    // 0.
    EXPECT_EQ(services::gravaPedidoFicha(1, 7, 10), 42);
    EXPECT_EQ(pedidos(), QStringList{"42|10|0"});
    QStringList esperadas = linhasFixas;
    esperadas << "6|6|1|1|1|1|0|FICHA DE MATERIAIS|UN|TOT";
    EXPECT_EQ(linhasPedido(42), esperadas);
}

struct NaturezaFichaCaso {
    const char* nome;
    int cliente;
    const char* estado;
    int instalacao;
    const char* natOper;
    const char* obser1;
};

class MaterialSheetOrderHeaderTest : public MaterialSheetOrderTest,
                                     public ::testing::WithParamInterface<NaturezaFichaCaso> {};

TEST_P(MaterialSheetOrderHeaderTest, OperationCodeByStateAndSheetNumberOnlyAtInstallation163)
{
    const NaturezaFichaCaso& c = GetParam();
    core::contexto().NumeroClienteInstalacao = c.instalacao;
    // Customer 10 comes from SetUp. Any other customer is written here in the case's state.
    if (c.cliente != 10) cliente(c.cliente, "OUTRO", c.estado);
    EXPECT_EQ(services::gravaPedidoFicha(1, 7, c.cliente), 42);
    EXPECT_EQ(linhas("SELECT Cod_Clifor, Nat_Oper, OBSER1 FROM Pdcps"),
              QStringList{QStringLiteral("%1|%2|%3").arg(c.cliente).arg(c.natOper, c.obser1)});
}

// A customer in SP, the branch's state, gets 510; RJ or MG gets 610. OBSER1 gets the sheet number
// 7 only when the installation is 163.
INSTANTIATE_TEST_SUITE_P(Casos, MaterialSheetOrderHeaderTest,
                         ::testing::Values(NaturezaFichaCaso{"SameState", 10, "SP", 0, "510", ""},
                                           NaturezaFichaCaso{"OtherState", 20, "RJ", 0, "610", ""},
                                           NaturezaFichaCaso{"Customer40000OtherState", 40000, "MG", 0, "610", ""},
                                           NaturezaFichaCaso{"Installation163", 10, "SP", 163, "510", "7"}),
                         [](const ::testing::TestParamInfo<NaturezaFichaCaso>& i) { return std::string(i.param.nome); });

TEST_F(MaterialSheetOrderTest, WithoutSettingsOrCustomerNothingIsWrittenAndNoNumberUsed)
{
    item(1, 7, {.item = 1, .produto = 101, .inicial = 2, .unitario = 10});
    // No customer chosen.
    EXPECT_EQ(services::GeraPedidoFicha(1, 7), 0);
    // A code that is no customer of the branch.
    EXPECT_EQ(services::gravaPedidoFicha(1, 7, 99), 0);
    // The sheet gone meanwhile.
    EXPECT_EQ(services::gravaPedidoFicha(1, 8, 10), 0);
    // With PEDIDCFG empty, there is no number to take.
    db::Database::at("Brixel").exec("DELETE FROM PEDIDCFG");
    escolheOPrimeiroCliente();
    EXPECT_EQ(services::GeraPedidoFicha(1, 7), 0);
    // Five messages in all. The first call gives the question and the refusal of the empty choice.
    // Customer 99 gets the same refusal. The missing sheet 8 gives no message. The last call gives
    // the question and the missing PEDIDCFG row.
    EXPECT_EQ(mensagens, QStringList({"Confirma Geração do Pedido?", "Você deve escolher um cliente para o pedido.",
                                      "Você deve escolher um cliente para o pedido.", "Confirma Geração do Pedido?",
                                      "Filial nao cadastrada no arquivo PedidCfg"}));
    EXPECT_TRUE(pedidos().isEmpty());
    EXPECT_TRUE(linhas("SELECT Num_Pdcp FROM Pdcpi").isEmpty());
}

TEST_F(MaterialSheetOrderTest, ALineThatCannotBeWrittenLeavesNoOrderAndNoUsedNumber)
{
    item(1, 7, {.item = 1, .produto = 101, .inicial = 2, .unitario = 10});
    const RefusedWrites falha{"falha", "Pdcpi", "INSERT", "disco cheio", "NEW.Num_Item = 6"};
    refuseWrites(db::Database::at("Brixel"), falha);
    EXPECT_EQ(services::gravaPedidoFicha(1, 7, 10), 0);
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_TRUE(mensagens.last().contains("disco cheio")) << mensagens.last().toStdString();
    EXPECT_TRUE(pedidos().isEmpty());
    EXPECT_TRUE(linhas("SELECT Num_Pdcp FROM Pdcpi").isEmpty());
    EXPECT_EQ(ultimo(), "41");

    // With writes allowed again, the same call takes 42, the number the failed attempt did not
    // keep.
    allowWrites(db::Database::at("Brixel"), falha);
    EXPECT_EQ(services::gravaPedidoFicha(1, 7, 10), 42) << "the number was not used up";
}

TEST_F(MaterialSheetOrderTest, ANumberTheCustomerAlreadyHasIsPassedOver)
{
    // Order 42 already exists for customer 10 while the counter reads 41, so generation takes 43
    // and moves the counter there. With no items, its 6 lines are the five fixed ones and the
    // total.
    insertRow("Brixel", "Pdcps", {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_PdCp", 42}, {"Cod_Clifor", 10}});
    EXPECT_EQ(services::gravaPedidoFicha(1, 7, 10), 43);
    EXPECT_EQ(ultimo(), "43");
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM Pdcpi WHERE Num_Pdcp = 43"), QStringList{"6"});
}

TEST_F(MaterialSheetOrderTest, TwoProgramsGeneratingOrdersAtOnceGetConsecutiveWholeOrders)
{
    // Each worker writes 3 orders for this sheet and prints one number per line. The six numbers
    // 42 to 47, with no gap or repeat, show each number went to one order. Every order has 7
    // lines: five at price 1, the item at 10, and the total 2×10 = 20, summing to 35.
    item(1, 7, {.item = 1, .produto = 101, .inicial = 2, .unitario = 10});
    QList<int> numeros;
    for (const QByteArray& saida :
         runWorkers(QStringLiteral(SERVICE_WORKER_PATH), {{"pedidoficha", pasta, "3"}, {"pedidoficha", pasta, "3"}}))
        for (const QByteArray& linha : saida.trimmed().split('\n')) numeros << linha.toInt();
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, QList<int>({42, 43, 44, 45, 46, 47}));
    EXPECT_EQ(ultimo(), "47");
    EXPECT_EQ(linhas("SELECT Num_Pdcp, COUNT(*), SUM(PRECO_UNIT) FROM Pdcpi GROUP BY Num_Pdcp ORDER BY Num_Pdcp"),
              QStringList({"42|7|35", "43|7|35", "44|7|35", "45|7|35", "46|7|35", "47|7|35"}));
}

// Sheet 7 exists from SetUp. Two workers including 5 sheets each get the ten codes 8 to 17 between
// them, none repeated.
TEST_F(MaterialSheetOrderTest, TwoProgramsIncludingSheetsAtOnceBothSucceed)
{
    QList<int> numeros;
    for (const QByteArray& saida :
         runWorkers(QStringLiteral(SERVICE_WORKER_PATH), {{"ficha", pasta, "5"}, {"ficha", pasta, "5"}}))
        for (const QByteArray& linha : saida.trimmed().split('\n')) numeros << linha.toInt();
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, QList<int>({8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

}  // namespace
}  // namespace plexon::test
