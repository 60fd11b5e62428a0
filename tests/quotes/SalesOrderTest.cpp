// Sales orders from the main editor's documents: numbering (seller, branch, typed), the header
// and its items, the operation code, the walk-in customer's contract data, refusals, failures
// that leave nothing behind, and two programs numbering at once.
#include "OrderFixture.h"
#include "platform/db/Database.h"
#include "quotes/SalesOrder.h"
#include "support/RefusedWrites.h"

#include <QProcess>
#include <algorithm>
#include <memory>

namespace plexon::test {
namespace {

using quotes::DocumentKey;
using quotes::GeracaoPedido;

// Service order 123 on branch 1, the document most tests order.
const DocumentKey kOs123{1, "Osv", 123};

class SalesOrderTest : public OrderFixture {
protected:
    int pedidos() { return conta("SELECT COUNT(*) FROM Pdcps"); }
    // Reads the order number linked on the document; the tests take 0 as no link.
    int vinculo(int codigo = 123) { return conta("SELECT Num_Pdcp FROM OrcaOfic WHERE Codigo = ?", {codigo}); }
    // Seller 3's last order number; the seller row starts it at 56, as the answer-no test shows.
    int ultimoDoVendedor() { return conta("SELECT UltiPedido FROM VENDEDOR WHERE Cod_Vende = 3"); }
    // One generator shared by every call within a test; the repeat-order test relies on it seeing
    // the first call's link.
    GeracaoPedido geracao;
};

TEST(SalesOrderKeyTest, ChaveOrcOsvHasBranchTypeAndNumberInFixedWidths)
{
    // Branch is padded to three digits and number to six, with the type as given: 12, Orc, 7 gives
    // 012Orc000007.
    EXPECT_EQ(quotes::ChaveOrcOsv({1, "Osv", 123}), "001Osv000123");
    EXPECT_EQ(quotes::ChaveOrcOsv({12, "Orc", 7}), "012Orc000007");
}

TEST_F(SalesOrderTest, OrderTakesTheSellersNextNumberItsItemsByPositionAndLinksTheDocument)
{
    cliente();
    vendedor("Brixel");
    // Due terms 30, 60 and 300 days, expected on the order as PRZ_VENC1, PRZ_VENC2 and PRZ_VEN10.
    insere("Vencto", {{"Filial", 1}, {"Vct_Codigo", 2}, {"VCT_VENC1", 30}, {"VCT_VENC2", 60}, {"VCT_VENC10", 300}});
    documento(123);
    item(123, "Peca", 1, 100, 2, 10.5);
    item(123, "Peca", 2, 101, 1, 3.3333);
    item(123, "Serv", 5, 900, 1.5, 80);

    ASSERT_TRUE(geracao.GeraPedido(kOs123));

    // After the confirmation, the order takes 57, the number after the seller's last, 56.
    EXPECT_EQ(mensagens, QStringList({"Confirma Geração do Pedido?", "GEROU PEDIDO: 57  -  VENDEDOR: 3"}));
    EXPECT_EQ(ultimoDoVendedor(), 57);
    EXPECT_EQ(vinculo(), 57);
    EXPECT_EQ(linhas("SELECT Filial, SISTEMA, Num_PdCp, Cod_Clifor, SITUACAO, Cod_Vend1, Cod_Vend2, Tr_Codigo,"
                     " Vct_Codigo, Vendedor, Nat_Oper, Est_Hist, HoraEmissao, ChaveOrcOsv, PRZ_VENC1, PRZ_VENC2,"
                     " PRZ_VEN10 FROM Pdcps"),
              QStringList({"1|0|57|5|0|3|0|8|2|Carla|510|7|09:41|001Osv000123|30|60|300"}));
    // Order value is quantity times price summed: 2 × 10.5 + 1 × 3.3333 + 1.5 × 80 = 144.3333.
    EXPECT_DOUBLE_EQ(valor("SELECT VLR_PDCP FROM Pdcps").toDouble(), 21 + 3.3333 + 120);
    EXPECT_DOUBLE_EQ(valor("SELECT COMIS1 FROM Pdcps").toDouble(), 2.5);
    EXPECT_EQ(valor("SELECT DT_EMISSAO FROM Pdcps").toDate(), QDate(2026, 12, 14));
    // Items are renumbered 1, 2, 3 by position, so the service stored as item 5 becomes item 3.
    EXPECT_EQ(linhas("SELECT Num_Item, Sequencia, Cod_Deposi, Cod_Reduz, DESCR_PROD, DESCR_PRO2, Unid_Pad"
                     " FROM Pdcpi WHERE Num_Pdcp = 57 AND Cod_Clifor = 5 ORDER BY Num_Item"),
              QStringList({"1|1|1|100|Produto 100|Detalhe 100|UN", "2|2|1|101|Produto 101|Detalhe 101|UN",
                           "3|3|1|900|Produto 900|Detalhe 900|UN"}));
    // The open balance starts at the item's quantity, 1.5.
    EXPECT_DOUBLE_EQ(valor("SELECT Saldo FROM Pdcpi WHERE Num_Item = 3").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(valor("SELECT PRECO_UNIT FROM Pdcpi WHERE Num_Item = 2").toDouble(), 3.3333);
    // A named customer adds no walk-in contract row.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DadosCon"), 0);
}

TEST_F(SalesOrderTest, CustomerOfAnotherStateGetsTheInterstateCode)
{
    cliente(5, "Oficina Alfa", "RJ");
    vendedor("Brixel");
    documento(123);
    item(123, "Peca", 1, 100, 1, 10);
    ASSERT_TRUE(geracao.GeraPedido(kOs123));
    // A customer in RJ gets operation code 610 where the SP customer of the first test gets 510.
    EXPECT_EQ(conta("SELECT Nat_Oper FROM Pdcps"), 610);
}

TEST_F(SalesOrderTest, UnregisteredSellerAsksTheNumberAndCancelWritesNothing)
{
    cliente(5, "Oficina Alfa", "SP", 9);
    documento(123);
    item(123, "Peca", 1, 100, 1, 10);

    // Seller 9 has no row, so the order number is asked; with no answer queued, nothing is written
    // and the document stays unlinked.
    EXPECT_FALSE(geracao.GeraPedido(kOs123));

    EXPECT_EQ(mensagens,
              QStringList({"Confirma Geração do Pedido?", "Vendedor: 9 Sem Cadastro.", "Não Gerou Pedido."}));
    EXPECT_EQ(perguntas, QStringList({"Informe o Número do Pedido/Número/"}));
    EXPECT_EQ(pedidos(), 0);
    EXPECT_EQ(vinculo(), 0);
}

TEST_F(SalesOrderTest, TypedNumberIsUsedAndATextIsRefused)
{
    cliente(5, "Oficina Alfa", "SP", 9);
    documento(123);
    item(123, "Peca", 1, 100, 1, 10);

    // "12a" is refused as an invalid code before anything is written; a later 800 is used as is,
    // and the document is linked to order 800.
    respostas = {"12a"};
    EXPECT_FALSE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(mensagens.last(), "Código inválido");
    EXPECT_EQ(pedidos(), 0);

    respostas = {"800"};
    ASSERT_TRUE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(mensagens.last(), "GEROU PEDIDO: 800  -  VENDEDOR: 9");
    EXPECT_EQ(vinculo(), 800);
}

TEST_F(SalesOrderTest, TypedNumberOfAnExistingOrderWritesNothing)
{
    cliente(5, "Oficina Alfa", "SP", 9);
    // An order 800 already exists for customer 5 with value 1.0; typing 800 must leave that order
    // unchanged and add no items or link.
    insere("Pdcps", {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_PdCp", 800}, {"Cod_Clifor", 5}, {"VLR_PDCP", 1.0}});
    documento(123);
    item(123, "Peca", 1, 100, 1, 10);

    respostas = {"800"};
    EXPECT_FALSE(geracao.GeraPedido(kOs123));

    EXPECT_EQ(mensagens.last(), "Pedido ja existe");
    EXPECT_EQ(pedidos(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT VLR_PDCP FROM Pdcps").toDouble(), 1.0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcpi"), 0);
    EXPECT_EQ(vinculo(), 0);
}

TEST_F(SalesOrderTest, SellerCounterPassesOverANumberTheCustomerAlreadyHas)
{
    cliente();
    vendedor("Brixel");
    // Customer 5 already holds 57, so the counter passes over it from 56 to 58 and stores 58.
    insere("Pdcps", {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_PdCp", 57}, {"Cod_Clifor", 5}});
    documento(123);
    item(123, "Peca", 1, 100, 1, 10);

    ASSERT_TRUE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(vinculo(), 58);
    EXPECT_EQ(ultimoDoVendedor(), 58);
}

TEST_F(SalesOrderTest, ADocumentWithAnOrderIsNotOrderedAgain)
{
    cliente();
    vendedor("Brixel");
    documento(123);
    item(123, "Peca", 1, 100, 1, 10);
    ASSERT_TRUE(geracao.GeraPedido(kOs123));
    mensagens.clear();

    // The link from the first call makes the second refuse, naming order 57, with the counter
    // still at 57.
    EXPECT_FALSE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(mensagens, QStringList({"Já foi gerado o pedido 57 para este documento."}));
    EXPECT_EQ(pedidos(), 1);
    EXPECT_EQ(ultimoDoVendedor(), 57);
}

TEST_F(SalesOrderTest, AnsweringNoWritesNothing)
{
    cliente();
    vendedor("Brixel");
    documento(123);
    // Answering No to the confirmation writes no order and leaves the counter at 56.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    EXPECT_FALSE(geracao.GeraPedido(kOs123));
    EXPECT_EQ(pedidos(), 0);
    EXPECT_EQ(ultimoDoVendedor(), 56);
}

TEST_F(SalesOrderTest, WalkInCustomerWithANameGetsContractData)
{
    cliente(5, "consumidor");
    vendedor("Brixel");
    // Only document 123 carries the walk-in name, address and CPF; 124 has none.
    documento(123, 5, "Osv", 0,
              {{"Nome_Clifor", "Ana Souza"}, {"End_Clifor", "Rua A, 10"}, {"CPF_Clifor", "12345678909"}});
    documento(124, 5, "Osv", 0);
    item(123, "Peca", 1, 100, 1, 10);
    item(124, "Peca", 1, 100, 1, 10);

    ASSERT_TRUE(geracao.GeraPedido(kOs123)) << mensagens.join("; ").toStdString();
    ASSERT_TRUE(geracao.GeraPedido({1, "Osv", 124}));

    // One contract row is expected, for order 57 from document 123; document 124's order adds
    // none.
    EXPECT_EQ(linhas("SELECT Filial, Sistema, Num_Pdcp, Cod_Clifor, Nome, Endereco, CGC FROM DadosCon"),
              QStringList({"1|0|57|5|Ana Souza|Rua A, 10|12345678909"}));
}

TEST_F(SalesOrderTest, BranchWideNumberingNeedsTheBranchRow)
{
    // Installation 191 numbers orders per branch from PEDIDCFG; without that branch's row the
    // order is refused, and with 400 stored it takes 401.
    core::contexto().NumeroClienteInstalacao = 191;
    cliente();
    documento(10, 5, "Orc");
    item(10, "Peca", 1, 100, 1, 10, "Orc");

    EXPECT_FALSE(geracao.GeraPedido({1, "Orc", 10}));
    EXPECT_EQ(mensagens.last(), "Filial nao cadastrada no arquivo PedidCfg");
    EXPECT_EQ(pedidos(), 0);

    insere("PEDIDCFG", {{"Filial", 1}, {"UltPedido", 400}});
    ASSERT_TRUE(geracao.GeraPedido({1, "Orc", 10}));
    EXPECT_EQ(conta("SELECT UltPedido FROM PEDIDCFG"), 401);
    EXPECT_EQ(vinculo(10), 401);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps WHERE ChaveOrcOsv = '001Orc000010'"), 1);
}

TEST_F(SalesOrderTest, InstallationEightAsksTheSellerAndKeepsItWhenCancelled)
{
    core::contexto().NumeroClienteInstalacao = 8;
    cliente();
    vendedor("Brixel");
    for (int c : {1, 2, 3}) {
        documento(c);
        item(c, "Peca", 1, 100, 1, 10);
    }

    respostas = {"44"};
    ASSERT_TRUE(geracao.GeraPedido({1, "Osv", 1}));
    // With no answer left, the question is shown again prefilled with 44, and the cancel keeps 44.
    ASSERT_TRUE(geracao.GeraPedido({1, "Osv", 2}));  // cancelled: seller 44 again
    EXPECT_EQ(perguntas,
              QStringList({"Informe Vendedor do Pedido/Vendedor/", "Informe Vendedor do Pedido/Vendedor/44"}));
    EXPECT_EQ(linhas("SELECT Cod_Vend1 FROM Pdcps ORDER BY Num_PdCp"), QStringList({"44", "44"}));
    // The number still comes from seller 3's counter, 56 to 57 to 58, while Cod_Vend1 is the asked
    // seller 44.
    EXPECT_EQ(mensagens.last(), "GEROU PEDIDO: 58  -  VENDEDOR: 44");

    // A non-numeric seller is refused before numbering, so the counter stays at 58 and no third
    // order is written.
    respostas = {"x"};
    EXPECT_FALSE(geracao.GeraPedido({1, "Osv", 3}));
    EXPECT_EQ(mensagens.last(), "Vendedor inválido");
    EXPECT_EQ(pedidos(), 2);
    EXPECT_EQ(ultimoDoVendedor(), 58);
}

TEST_F(SalesOrderTest, AFailingItemLeavesNoOrderAndNoUsedNumber)
{
    cliente();
    vendedor("Brixel");
    documento(123);
    item(123, "Peca", 1, 100, 1, 10);
    item(123, "Peca", 2, 666, 1, 10);
    // Only the second item's insert fails, after the header and the first item could be written.
    refuseWrites(banco(), {"falha", "Pdcpi", "INSERT", "disco cheio", "NEW.Cod_Reduz = 666"});

    EXPECT_FALSE(geracao.GeraPedido(kOs123));

    EXPECT_TRUE(mensagens.last().contains("disco cheio")) << mensagens.last().toStdString();
    EXPECT_EQ(pedidos(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcpi"), 0);
    // The counter stays at 56, so the failed attempt uses up no number.
    EXPECT_EQ(ultimoDoVendedor(), 56);
    EXPECT_EQ(vinculo(), 0);
}

TEST_F(SalesOrderTest, TwoProgramsOrderingForOneSellerGetDistinctNumbers)
{
    cliente();
    // Seller 3's counter starts at 0, so 16 orders should number exactly 1 through 16.
    vendedor("Brixel", 3, 0);
    constexpr int programas = 2;
    constexpr int cada = 8;
    for (int c = 1; c <= programas * cada; ++c) {
        documento(c);
        item(c, "Peca", 1, 100, 1, 10);
    }
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < programas; ++i) {
        auto p = std::make_unique<QProcess>();
        // Each worker is given the resolved database, its first document (1 or 9) and a count of
        // 8, and prints one order number per line.
        p->start(QStringLiteral(ORDER_WORKER_PATH),
                 {"order", db::aliases::resolve("Brixel"), QString::number(1 + i * cada), QString::number(cada)});
        workers.push_back(std::move(p));
    }
    QList<int> numeros;
    for (auto& w : workers) {
        // Waits up to 120 seconds per worker; a worker's standard error is shown if it exits
        // non-zero.
        ASSERT_TRUE(w->waitForFinished(120000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
        for (const QByteArray& linha : w->readAllStandardOutput().split('\n'))
            if (!linha.isEmpty()) numeros << linha.toInt();
    }
    std::sort(numeros.begin(), numeros.end());
    ASSERT_EQ(numeros.size(), programas * cada);
    // Sorted, the numbers must be exactly 1 to 16, so no number was handed out twice or skipped,
    // and every document must be linked.
    for (int i = 0; i < numeros.size(); ++i) EXPECT_EQ(numeros[i], i + 1);
    EXPECT_EQ(ultimoDoVendedor(), programas * cada);
    EXPECT_EQ(pedidos(), programas * cada);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Num_Pdcp > 0"), programas * cada);
}

}  // namespace
}  // namespace plexon::test
