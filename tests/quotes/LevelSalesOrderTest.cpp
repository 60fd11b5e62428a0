// The level editor's sales order: the rows it takes and their numbers, the complement's seller
// and freight, the marker row, the branch counter of its installations, refusals that leave
// nothing behind, the receivables with their pre-filled first receivable, installation 224's
// priced products, and two programs ordering one document.
#include "OrderFixture.h"
#include "quotes/EscolheListaPreco.h"
#include "quotes/LevelSalesOrder.h"
#include "quotes/MovDuplicatas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace plexon::test {
namespace {

using quotes::DocumentKey;

// The key of quote 20 of branch 1 used by nearly every test; the refusal test changes its number
// to 21 to reach a document that was never inserted.
const DocumentKey kOrc20{1, "Orc", 20};

class LevelSalesOrderTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // NumeroPedidoGerado is global, so it is reset before each test; otherwise a test that
        // generates nothing could still read the number left by an earlier test.
        quotes::NumeroPedidoGerado = 0;
        // "Gerar Duplicatas?" is answered by each test; every other question with Yes.
        resposta = [this](const ui::MessageRequest& r) {
            // With geraDuplicatas false the receivables question gets No, so only tests that set
            // it to true ever reach the receivables dialog.
            if (r.text == QLatin1String("Gerar Duplicatas?")) return geraDuplicatas ? ui::Yes : ui::No;
            // Any other prompt gets Yes when Yes is among its buttons and Ok when it is not.
            return ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
        };
    }
    void TearDown() override
    {
        // The form is a global pointer, so it is deleted and nulled here; a later test then never
        // reuses a form an earlier test left behind.
        delete quotes::foEscolheListaPreco;
        quotes::foEscolheListaPreco = nullptr;
        OrderFixture::TearDown();
    }
    // A row of quote 20: its item number, levels, quantity and net price.
    void linha(int item, int nivel1, int nivel2, int nivel3, int produto, double quantidade, double preco,
               const QString& tipoItem = "Peca", const QVariant& aplicacao = {})
    {
        // Each row's descriptions are built from its product code, so an assertion can tell which
        // row became which item. For example, product 101 gives "Detalhe 101". A null Aplicacao
        // comes out as an empty last field in itensDoPedido.
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", "Orc"},
                            {"NumOrca", 20},
                            {"TipoItem", tipoItem},
                            {"Item", item},
                            {"Nivel1", nivel1},
                            {"Nivel2", nivel2},
                            {"Nivel3", nivel3},
                            {"Cod_Reduz", produto},
                            {"Quantidade", quantidade},
                            {"PrecoUniLiq", preco},
                            {"Descr_Prod", QStringLiteral("Produto %1").arg(produto)},
                            {"Descr_Prod2", QStringLiteral("Detalhe %1").arg(produto)},
                            {"Unid_Pad", "UN"},
                            {"Aplicacao", aplicacao}});
    }
    // Quote 20 of customer 5 with the document total and its complement.
    void quote(double valorTotal, const QVariantMap& complemento = {})
    {
        // Fields such as Cod_Vende and Vlr_Frete travel in the complement map. The total is
        // written separately because the order takes its value from ValorTotal, not from its
        // items.
        documento(20, 5, "Orc", 0, complemento);
        banco().exec("UPDATE OrcaOfic SET ValorTotal = ? WHERE Codigo = 20", {valorTotal});
    }
    QStringList itensDoPedido()
    {
        // Each row's columns come back joined by '|', so "2|2|101|2|2|50|Detalhe 101|7" reads as
        // item 2, sequence 2, product 101, quantity 2, balance 2, price 50, second description and
        // application.
        return linhas(
            "SELECT Num_Item, Sequencia, Cod_Reduz, QUANTIDADE, Saldo, PRECO_UNIT, DESCR_PRO2, Aplicacao"
            " FROM Pdcpi ORDER BY Num_Item");
    }
    // Num_Pdcp on the quote links it to its order; it stays 0 while no order has been written.
    int vinculo() { return conta("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = 20"); }
    int pedidos() { return conta("SELECT COUNT(*) FROM Pdcps"); }
    int marcadores() { return conta("SELECT COUNT(*) FROM pdcpscv2"); }

    bool geraDuplicatas = false;
};

// In the row mix, group row 1 has no price and item row 3 has a nonzero third level. Only rows 2
// and 4 become items, and each keeps its own row number as Num_Item and Sequencia.
TEST_F(LevelSalesOrderTest, PricedGroupAndSubgroupRowsBecomeItemsNumberedByTheirPosition)
{
    cliente();
    vendedor("Brixel");
    // The seller 9 of the complement goes into Cod_Vend1 and into the message. The number,
    // however, is drawn from the customer's seller 3 (see the counter check below).
    quote(130, {{"Cod_Vende", 9}, {"Vlr_Frete", 15.5}});
    linha(1, 1, 0, 0, 100, 1, 0);              // group without price: skipped, its number stays used
    linha(2, 1, 1, 0, 101, 2, 50, "Peca", 7);  // subgroup
    linha(3, 1, 1, 1, 102, 4, 10);             // item row: detail of its subgroup, already in its price
    linha(4, 1, 2, 0, 900, 1, 30, "Serv");     // a service subgroup comes after the parts in key order

    ASSERT_TRUE(quotes::GeraPedidoNiveis(kOrc20));

    // The confirmation comes first, then the generated number, then the receivables question,
    // which this test answers No.
    EXPECT_EQ(mensagens,
              QStringList({"Confirma Geração do Pedido?", "GEROU PEDIDO: 57  -  VENDEDOR: 9", "Gerar Duplicatas?"}));
    EXPECT_EQ(quotes::NumeroPedidoGerado, 57);
    EXPECT_EQ(conta("SELECT UltiPedido FROM VENDEDOR WHERE Cod_Vende = 3"), 57);  // the customer's seller's counter
    EXPECT_EQ(vinculo(), 57);
    // Rows 1 and 3 leave gaps in the numbering. Only the subgroup row that has an application
    // carries one into the item.
    EXPECT_EQ(itensDoPedido(), QStringList({"2|2|101|2|2|50|Detalhe 101|7", "4|4|900|1|1|30|Detalhe 900|"}));
    // The order is worth what the receivables split: the document total.
    EXPECT_EQ(linhas("SELECT Num_PdCp, Cod_Clifor, Cod_Vend1, Cod_Vend2, VLR_PDCP, Vlr_Frete, Nat_Oper, Vct_Codigo,"
                     " HoraEmissao, ChaveOrcOsv FROM Pdcps"),
              QStringList({"57|5|9|0|130|15.5|510|2|09:41|"}));
    // One marker row per order, holding the branch, system "0", the order number and the customer.
    EXPECT_EQ(linhas("SELECT Filial, Sistema, Num_Pdcp, Cod_Clifor FROM pdcpscv2"), QStringList({"1|0|57|5"}));
    // Receivables were declined, so none exist.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 0);
}

// No row has a price, so no item is written. The header is still written, the number 57 is still
// used and the quote is still linked. The seller falls back to the customer's seller 3, because
// this complement names none.
TEST_F(LevelSalesOrderTest, RowsWithoutPriceGiveAnOrderWithoutItemsWorthZero)
{
    cliente();
    vendedor("Brixel");
    quote(0);
    linha(1, 1, 0, 0, 100, 3, 0);
    linha(2, 1, 1, 0, 101, 1, 0);

    ASSERT_TRUE(quotes::GeraPedidoNiveis(kOrc20));

    EXPECT_EQ(linhas("SELECT Num_PdCp, VLR_PDCP, Cod_Vend1 FROM Pdcps"), QStringList({"57|0|3"}));
    EXPECT_TRUE(itensDoPedido().isEmpty());
    EXPECT_EQ(vinculo(), 57);
}

TEST_F(LevelSalesOrderTest, InstallationsOfTheBranchCounterNumberFromIt)
{
    struct Caso {
        int instalacao;
        int esperado;
    };
    // Installations 81, 171 and 224 draw from the branch counter; 191 and 0 (no installation) draw
    // from the seller's counter.
    for (const Caso c : {Caso{81, 41}, Caso{171, 41}, Caso{224, 41}, Caso{191, 57}, Caso{0, 57}}) {
        SCOPED_TRACE(c.instalacao);
        EXPECT_EQ(quotes::numeraPedidoNiveisPorFilial(c.instalacao), c.esperado == 41);
    }
    cliente();
    vendedor("Brixel");
    // The branch counter of branch 1 starts at 40, so the order takes 41.
    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 40}});
    quote(10);
    linha(1, 1, 0, 0, 100, 1, 10);
    core::contexto().NumeroClienteInstalacao = 171;

    ASSERT_TRUE(quotes::GeraPedidoNiveis(kOrc20));

    EXPECT_EQ(conta("SELECT UltPedido FROM PEDIDCFG"), 41);
    // The seller's counter keeps 56, the value the fixture's seller starts at, because the number
    // came from PEDIDCFG.
    EXPECT_EQ(conta("SELECT UltiPedido FROM VENDEDOR"), 56);
    EXPECT_EQ(vinculo(), 41);
    EXPECT_EQ(mensagens[1], "GEROU PEDIDO: 41  -  VENDEDOR: 3");
}

// Each refusal below runs on the same data and the final checks cover all of them. So every
// earlier refusal must also leave nothing behind.
TEST_F(LevelSalesOrderTest, RefusalsLeaveNothingWritten)
{
    cliente();
    quote(10);
    linha(1, 1, 0, 0, 100, 1, 10);

    // The branch counter is missing.
    core::contexto().NumeroClienteInstalacao = 81;
    // Installation 81 uses the branch counter, but PEDIDCFG has no row for branch 1.
    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));
    EXPECT_EQ(mensagens.last(), "Filial nao cadastrada no arquivo PedidCfg");

    // The document was deleted meanwhile.
    core::contexto().NumeroClienteInstalacao = 0;
    mensagens.clear();
    // The confirmation is asked before the document is read, so a missing document is reported
    // after it.
    EXPECT_FALSE(quotes::GeraPedidoNiveis({1, "Orc", 21}));
    EXPECT_EQ(mensagens, QStringList({"Confirma Geração do Pedido?", "Orçamento não existe."}));

    // Its customer is not registered.
    banco().exec("UPDATE OrcaOfic SET Cod_Clifor = 6 WHERE Codigo = 20");
    mensagens.clear();
    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));
    EXPECT_EQ(mensagens.last(), "Cliente 6 não cadastrado.");

    // A typed number that the customer's order already has: "Pedido ja existe".
    banco().exec("UPDATE OrcaOfic SET Cod_Clifor = 5 WHERE Codigo = 20");
    // An order 800 of customer 5 already exists. This test registers no seller, so the warning
    // about seller 3 appears first, and then the typed answer 800 collides with that order.
    insere("Pdcps", {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_PdCp", 800}, {"Cod_Clifor", 5}});
    respostas = {"800"};
    mensagens.clear();
    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));
    EXPECT_EQ(mensagens, QStringList({"Confirma Geração do Pedido?", "Vendedor: 3 Sem Cadastro.",
                                      "Pedido ja existe\nNão Gerou Pedido."}));

    // No.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));

    // Across all five refusals, no order, marker, item or link was added.
    EXPECT_EQ(pedidos(), 1);  // only the one that was there
    EXPECT_EQ(marcadores(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcpi"), 0);
    EXPECT_EQ(vinculo(), 0);
}

// A document an earlier version left below zero (a row at -100,00 of a quote at -58,67) never
// becomes an order, nor receivables: the reason is shown and nothing is written.
TEST_F(LevelSalesOrderTest, ADocumentBelowZeroBecomesNoOrderAndNoReceivable)
{
    // Kept alive for the whole test, since the expected message writes the price with a decimal
    // comma, as -100,00.
    const LocaleBrasileiro brasil;
    cliente();
    vendedor("Brixel");
    // The quote total is -100 + 41.3282 = -58.6718.
    quote(-58.6718);
    linha(1, 1, 0, 0, 100, 1, -100);
    linha(2, 1, 1, 0, 101, 1, 41.3282);
    geraDuplicatas = true;
    // Receivables are accepted when asked, and the dialog fails the test if it opens; so the
    // absence of receivables below shows the question never led anywhere.
    modal = [](QDialog&) { ADD_FAILURE() << "receivables dialog shown"; };

    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));

    EXPECT_EQ(mensagens,
              QStringList({"Confirma Geração do Pedido?",
                           "O pedido não foi gerado: o item 1 (Produto 100) tem preço abaixo de zero (-100,00).\n"
                           "Não Gerou Pedido."}));
    EXPECT_EQ(pedidos(), 0);
    EXPECT_EQ(marcadores(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcpi"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 0);
    // The seller's counter stays at 56, so a refused document does not use up a number.
    EXPECT_EQ(conta("SELECT UltiPedido FROM VENDEDOR"), 56);
    EXPECT_EQ(vinculo(), 0);
}

TEST_F(LevelSalesOrderTest, ADocumentWithAnOrderIsNotOrderedAgain)
{
    cliente();
    vendedor("Brixel");
    quote(10);
    linha(1, 1, 0, 0, 100, 1, 10);
    ASSERT_TRUE(quotes::GeraPedidoNiveis(kOrc20));
    mensagens.clear();

    // Its receivables declined, the order is offered them again, and a No writes nothing.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));
    EXPECT_EQ(mensagens, QStringList({"O pedido 57 deste documento não tem duplicatas. Gerar Duplicatas?"}));

    // With its receivables: refused, in one message.
    duplicata(5, "000057", QDate(2026, 12, 14), 10.0);
    mensagens.clear();
    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));

    EXPECT_EQ(mensagens, QStringList({"Já foi gerado o pedido 57 para este documento.\nNão Gerou Pedido."}));
    EXPECT_EQ(pedidos(), 1);
    EXPECT_EQ(marcadores(), 1);
    // The counter is still 57 from the first call; the refused calls drew no new number.
    EXPECT_EQ(conta("SELECT UltiPedido FROM VENDEDOR"), 57);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 1);
}

TEST_F(LevelSalesOrderTest, ReceivablesStartFromThePrefilledFirstOneWorthTheTotalInCents)
{
    cliente();
    vendedor("Brixel");
    quote(99.9951);  // the tree's total keeps four decimals
    linha(1, 1, 0, 0, 100, 1, 99.9951);
    // Earlier receivables of this number of the customer go; another customer's stay.
    duplicata(5, "000057A", QDate(2026, 12, 1), 1.0);
    duplicata(6, "000057", QDate(2026, 12, 1), 2.0);
    geraDuplicatas = true;
    QStringList mostrado;
    // Runs while the receivables dialog is modal. It records the prefilled value, the number, the
    // value field and the receivables present at that moment, then types a due date and saves.
    modal = [&](QDialog& d) {
        auto* dialogo = qobject_cast<quotes::TFoMovDuplicatas*>(&d);
        ASSERT_NE(dialogo, nullptr);
        mostrado << dialogo->Edit1->text().trimmed() << dialogo->DBEdit40->text()
                 << core::Currency::parse(dialogo->DBEdit41->text()).toString(2);
        // At that moment only customer 6's "000057" remains: customer 5's "000057A" is already
        // gone, and the prefilled row is not yet posted.
        mostrado << linhas("SELECT DUPLICATA FROM Duplicat ORDER BY Cod_Clifor");
        dialogo->DBEdit42->setText("14/01/2027");
        dialogo->BotaoGravarClick();
    };

    ASSERT_TRUE(quotes::GeraPedidoNiveis(kOrc20));

    // 99.9951 in cents is 100.00, written in the current locale, the same way the dialog shows it.
    const QString cem = core::Currency(100).toString(2);
    EXPECT_EQ(mostrado, QStringList({cem, "000057", cem, "000057"}));
    // The first two messages, the confirmation and the generated number, are skipped.
    EXPECT_EQ(mensagens.mid(2), QStringList({"Gerar Duplicatas?", "Duplicata gravada"}));
    EXPECT_EQ(quotes::SaldoDuplicatas, core::Currency(0));  // the split reached zero
    // The saved receivable takes the value rounded to cents in VALOR, VALOR_NOTA and Saldo, the
    // order number as Nota, and the typed due date.
    EXPECT_EQ(linhas("SELECT Filial, SISTEMA, Cod_Clifor, DUPLICATA, DATA_ENT, Nota, VALOR, VALOR_NOTA, Saldo,"
                     " DATA_VEN FROM Duplicat WHERE Cod_Clifor = 5"),
              QStringList({"1|0|5|000057|14/12/2026|57|100|100|100|14/01/2027"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat WHERE Cod_Clifor = 6"), 1);
}

TEST_F(LevelSalesOrderTest, PrefillSetsTheFirstReceivablesKeyAndValues)
{
    // A real table is opened so the prefill writes into its current record; post() is what stores
    // it.
    db::Table duplicatas("Brixel", "Duplicat");
    duplicatas.open();
    // 1234 becomes receivable "001234" with Nota 1234, and 250.4 goes into both VALOR and
    // VALOR_NOTA.
    quotes::PreencheDuplicataPedido(duplicatas, 1234, 5, core::Currency::fromDouble(250.4));
    duplicatas.post();
    EXPECT_EQ(linhas("SELECT Filial, SISTEMA, Cod_Clifor, DUPLICATA, DATA_ENT, Nota, VALOR, VALOR_NOTA FROM Duplicat"),
              QStringList({"1|0|5|001234|14/12/2026|1234|250.4|250.4"}));
}

TEST_F(LevelSalesOrderTest, InstallationTwoTwentyFourOrdersThePricedProductsOfTheChosenList)
{
    // Installation 224 takes its prices from a chosen price list and its number from the branch
    // counter, here 7, so the order becomes 8.
    core::contexto().NumeroClienteInstalacao = 224;
    cliente();
    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 7}});
    insere("NOMLISTA", {{"Filial", 1}, {"Lista", "3"}, {"Descricao", "ATACADO"}});
    // The ATACADO list is list 3, so its prices come from column LISTA3: 2.5 for product 101 and
    // 80 for product 900.
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 101}, {"NOME1", "CABO"}, {"UNID_PAD", "MT"}, {"LISTA3", 2.5}});
    insere("Estproma",
           {{"Filial", 1}, {"Cod_Reduz", 900}, {"NOME1", "MONTAGEM"}, {"UNID_PAD", "HR"}, {"LISTA3", 80.0}});
    quote(500);
    // The group row's product 100 has no Estproma row and does not appear among the ordered items;
    // the quote rows' own prices play no part.
    linha(1, 1, 0, 0, 100, 1, 500);
    linha(2, 1, 1, 0, 101, 4, 0);
    linha(3, 1, 1, 1, 101, 2, 0);
    linha(4, 1, 2, 0, 900, 3, 0, "Serv");

    // Closed without a list: no prices to order with.
    EXPECT_FALSE(quotes::GeraPedidoNiveis(kOrc20));
    EXPECT_EQ(mensagens.last(), "Não Gerou Pedido.");
    EXPECT_EQ(pedidos(), 0);
    // The branch counter is untouched, so closing the list dialog does not use up a number.
    EXPECT_EQ(conta("SELECT UltPedido FROM PEDIDCFG"), 7);

    // Picks ATACADO in the list combo and confirms with BitBtn1.
    modal = [](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>("DBLookupComboBox1");
        combo->setCurrentIndex(combo->findText("ATACADO"));
        d.findChild<QPushButton*>("BitBtn1")->click();
    };
    ASSERT_TRUE(quotes::GeraPedidoNiveis(kOrc20));

    // Product 101 appears once with 4 + 2 = 6 from its subgroup and item rows. Items are numbered
    // 1 and 2 in order, not by row number.
    EXPECT_EQ(linhas("SELECT Num_Item, Cod_Reduz, QUANTIDADE, PRECO_UNIT, DESCR_PROD, Unid_Pad, Nat_Oper FROM Pdcpi"
                     " ORDER BY Num_Item"),
              QStringList({"1|101|6|2.5|CABO|MT|510", "2|900|3|80|MONTAGEM|HR|510"}));
    // 6 × 2.5 + 3 × 80 = 255, the value of the priced items rather than the quote total of 500.
    EXPECT_EQ(linhas("SELECT Num_PdCp, VLR_PDCP FROM Pdcps"), QStringList({"8|255"}));
}

TEST_F(LevelSalesOrderTest, TwoProgramsOrderingOneDocumentMakeOneOrder)
{
    cliente();
    vendedor("Brixel");
    quote(10);
    linha(1, 1, 0, 0, 100, 1, 10);
    banco();  // the folder exists before the programs start

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        // Each worker gets the command "levelorder", the resolved database folder of the alias and
        // the quote number 20.
        p->start(QStringLiteral(ORDER_WORKER_PATH), {"levelorder", db::aliases::resolve("Brixel"), "20"});
        workers.push_back(std::move(p));
    }
    QList<int> gerados;
    for (auto& w : workers) {
        // Waits up to 120 s for each worker.
        ASSERT_TRUE(w->waitForFinished(120000));
        // Only workers that exit with 0 count; their output is the number of the order they
        // generated.
        if (w->exitCode() == 0) gerados << w->readAllStandardOutput().trimmed().toInt();
    }
    // Exactly one worker generates order 57, and the data holds one order, one marker and one
    // item.
    EXPECT_EQ(gerados, QList<int>({57}));
    EXPECT_EQ(pedidos(), 1);
    EXPECT_EQ(marcadores(), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcpi"), 1);
    EXPECT_EQ(vinculo(), 57);
}

}  // namespace
}  // namespace plexon::test
