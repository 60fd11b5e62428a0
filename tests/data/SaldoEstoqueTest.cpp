/*
 * Tests the stock rebuilds: AtualizaSaldoProduto recomputes a month's SLDPR balances from invoice
 * items, and AtualizaCustoMedio carries the average cost through the Notai items, the SLDPR Medio
 * value and the Estproma CustoMedio. The fixture registers the data tables and sets branch 1 and
 * installation 135. It sends every message box to `mensagens` and answers Ok. It also seeds the
 * stock history codes and product 5. Helpers write invoice headers, items, no-update flags and
 * balance rows, and read back balances, item costs and product fields. The balance rebuild takes
 * its month as yyyyMM and the cost rebuild as MMyyyy. Other tests cover installation cut-offs and
 * messages, rollback after a refused write, the item query plan, the progress window and
 * PercentualDiferenca.
 */
#include "core/Contexto.h"
#include "data/DMAS.h"
#include "data/DataTables.h"
#include "data/SaldoEstoque.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/DatabaseServer.h"
#include "support/RefusedWrites.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using namespace plexon;
using core::Currency;

namespace {

// Every helper writes rows for this one customer and this one product.
constexpr int kCliente = 10;
constexpr int kProduto = 5;

// The three SLDPR columns the tests compare: physical balance, second balance and stock value.
struct Linha {
    double fisico, fisico2, medio;
};

class SaldoEstoque : public ::testing::Test {
public:
    void SetUp() override
    {
        data::registerDataTables();
        core::contexto().FilialAtual = 1;
        core::contexto().NumeroClienteInstalacao = 135;  // no progress window unless a test asks
        // Each message is recorded and answered Ok, so the rebuild goes on and tests compare the
        // exact texts. TearDown removes the handler.
        ui::setDialogHandler({.message = [this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return ui::Ok;
        }});
        // HISTEST maps a history code to its parameter, here the same number except 1 to 10. As
        // the tests show, parameters 10 and 2 add, 60 and 51 subtract, 49 adds and 50 leaves the
        // balance alone.
        for (const auto& [codigo, param] : {std::pair{1, 10}, {2, 2}, {49, 49}, {50, 50}, {51, 51}, {60, 60}})
            inserir("HISTEST", {{"Est_Hist", codigo}, {"Param_Hist", param}});
        // Last cost 7 is what parameter 2 uses when an item has no value. Average 6 is what stays
        // on the product when no new average can be derived.
        inserir("Estproma", {{"Filial", 1}, {"Cod_Reduz", kProduto}, {"ULTIMOCUST", 7.0}, {"CustoMedio", 6.0}});
    }
    void TearDown() override
    {
        ui::setDialogHandler({});
        core::contexto().NumeroClienteInstalacao = 0;
        db::Database::closeAll();
    }

    // Opens a fresh Table on each call and posts one row; the database stays open until closeAll
    // in TearDown.
    void inserir(const QString& tabela, const QList<QPair<QString, QVariant>>& valores)
    {
        db::Table t(dir.path(), tabela);
        t.open();
        t.insert();
        for (const auto& [campo, valor] : valores) t.setValue(campo, valor);
        t.post();
    }

    // An invoice header `nota` of the test customer with stock history code `hist`.
    void nota(int numero, int hist, QDate entrada = QDate(2026, 3, 2))
    {
        // Items find their header by branch, number, type, customer and entry date. An item
        // without one is reported as number-type-customer-date.
        inserir("Notas", {{"Filial", 1},
                          {"Num_Nota", numero},
                          {"Tipo_Nota", 1},
                          {"Cod_Clifor", kCliente},
                          {"DT_ENTRADA", entrada},
                          {"Est_Hist", hist}});
    }

    // An item of invoice `numero` (its only item) for the test product, size "" and deposit 1.
    void item(int numero, double quantidade, const QString& mes = "202603", QDate entrada = QDate(2026, 3, 2),
              double vlrCusto = 0, double custoInf = 0, double quantidade2 = 0, int deposito = 1)
    {
        // ANO_MES is the month the item counts in and can differ from DT_ENTRADA, as in the
        // December 2003 items of January 2004.
        inserir("Notai", {{"Filial", 1},
                          {"Num_Nota", numero},
                          {"Tipo_Nota", 1},
                          {"Cod_Clifor", kCliente},
                          {"DT_ENTRADA", entrada},
                          {"Num_Item", 1},
                          {"ANO_MES", mes},
                          {"Cod_Reduz", kProduto},
                          {"TAMANHO", ""},
                          {"Cod_Deposi", deposito},
                          {"QUANTIDADE", quantidade},
                          {"Quantidade2", quantidade2},
                          {"VLR_CUSTO", vlrCusto},
                          {"CUSTO_INF", custoInf}});
    }

    // A header and one item in March 2026.
    void movimento(int numero, int hist, double quantidade, double vlrCusto = 0, double quantidade2 = 0)
    {
        nota(numero, hist);
        item(numero, quantidade, "202603", QDate(2026, 3, 2), vlrCusto, 0, quantidade2);
    }

    void naoAtualiza(int numero, int itemNo = 1, QDate entrada = QDate(2026, 3, 2))
    {
        // A NOTAI3 row with the same item key and NaoAtualizaSaldos "S" keeps that item out of the
        // balances.
        inserir("NOTAI3", {{"Filial", 1},
                           {"Num_Nota", numero},
                           {"Tipo_Nota", 1},
                           {"Cod_Clifor", kCliente},
                           {"DT_ENTRADA", entrada},
                           {"Num_Item", itemNo},
                           {"NaoAtualizaSaldos", "S"}});
    }

    void saldo(const QString& mes, double fisico, double fisico2 = 0, double medio = 0, int deposito = 1)
    {
        // SLDPR is keyed by branch, month yyyyMM, product, size and deposit, as linha's findKey
        // shows.
        inserir("SLDPR", {{"Filial", 1},
                          {"Ano_Mes", mes},
                          {"Cod_Reduz", kProduto},
                          {"Tamanho", ""},
                          {"Cod_Deposi", deposito},
                          {"Fisico", fisico},
                          {"Fisico2", fisico2},
                          {"Medio", medio}});
    }

    std::optional<Linha> linha(const QString& mes, int deposito = 1)
    {
        db::Table t(dir.path(), "SLDPR");
        t.open();
        // Empty when the month has no row, so tests can assert that the rebuild created it.
        if (!t.findKey({1, mes, kProduto, "", deposito})) return std::nullopt;
        return Linha{t.value("Fisico").toDouble(), t.value("Fisico2").toDouble(), t.value("Medio").toDouble()};
    }

    // VLR_CUSTO and VLR_MEDIO of the only item of invoice `numero`.
    std::pair<double, double> custoDoItem(int numero)
    {
        db::Query q(dir.path(), "SELECT VLR_CUSTO, VLR_MEDIO FROM Notai WHERE Num_Nota = ?");
        q.addBindValue(numero);
        q.open();
        return {q.value("VLR_CUSTO").toDouble(), q.value("VLR_MEDIO").toDouble()};
    }

    double produto(const char* campo)
    {
        db::Table t(dir.path(), "Estproma");
        t.open();
        EXPECT_TRUE(t.findKey({1, kProduto}));
        return t.value(campo).toDouble();
    }

    bool atualizaSaldo(const QString& mes = "202603", bool atualizaProduto = false)
    {
        db::Table saldos(dir.path(), "SLDPR");
        db::Table produtos(dir.path(), "Estproma");
        // Month yyyyMM, size "" and deposit 1. With atualizaProduto the balance is also written to
        // the product's QTD_FIS.
        return data::AtualizaSaldoProduto(mes, kProduto, "", 1, saldos, produtos, atualizaProduto);
    }

    bool atualizaCusto(const QString& mes = "032026")
    {
        db::Table itens(dir.path(), "Notai"), produtos(dir.path(), "Estproma"), saldos(dir.path(), "SLDPR");
        // Month MMyyyy and a product range from kProduto to kProduto.
        return data::AtualizaCustoMedio(mes, kProduto, kProduto, itens, produtos, saldos);
    }

    // Every row of the tables a rebuild writes, as text, to compare before and after.
    QStringList fotografia()
    {
        QStringList linhas;
        // The queries are ordered, so two snapshots of the same data compare equal line by line.
        for (const char* sql : {"SELECT * FROM SLDPR ORDER BY Ano_Mes, Cod_Deposi",
                                "SELECT Num_Nota, VLR_CUSTO, VLR_MEDIO FROM Notai ORDER BY Num_Nota",
                                "SELECT QTD_FIS, CustoMedio FROM Estproma"}) {
            db::Query q(dir.path(), sql);
            q.open();
            for (; !q.eof(); q.next()) {
                QStringList campos;
                for (int i = 0; i < q.fieldCount(); ++i) campos << q.field(i).value().toString();
                linhas << campos.join('|');
            }
        }
        return linhas;
    }

protected:
    test::TempDir dir;
    QStringList mensagens;
};

// prepara writes the rows; the installation is set afterwards, just before the rebuild.
struct CasoSaldo {
    const char* nome;  // the test's name
    std::function<void(SaldoEstoque&)> prepara;
    const char* mes;
    int instalacao;
    double fisico;
    double fisico2;
};

// Lets gtest print a case by its name, since the std::function member has no printable form.
void PrintTo(const CasoSaldo& caso, std::ostream* os)
{
    *os << caso.nome;
}

const CasoSaldo kCasosSaldo[] = {
    {"NoItemsNoPreviousRow", [](SaldoEstoque&) {}, "202603", 0, 0, 0},
    {"NoItemsKeepsTheClosing", [](SaldoEstoque& t) { t.saldo("202602", 7.5, 15); }, "202603", 0, 7.5, 15},
    {"JanuaryFollowsDecember",
     [](SaldoEstoque& t) {
         // The month before 202601 is 202512, so the 4 is carried over and the 202602 row is
         // ignored.
         t.saldo("202512", 4);
         t.saldo("202602", 100);
     },
     "202601", 0, 4, 0},
    {"Parameters49And51MoveAnd50DoesNot",
     [](SaldoEstoque& t) {
         // Balance 10 + 2.5 − 1.25 = 11.25; second balance 20 + 5 − 2.5 = 22.5. The 100 of code 50
         // moves neither.
         t.saldo("202602", 10, 20);
         t.movimento(1, 49, 2.5, 0, 5);
         t.movimento(2, 50, 100, 0, 100);
         t.movimento(3, 51, 1.25, 0, 2.5);
     },
     "202603", 0, 11.25, 22.5},
    {"AFlaggedItemMovesNothing",
     [](SaldoEstoque& t) {
         t.movimento(1, 1, 3);
         t.movimento(2, 1, 4);
         // Invoice 2 is flagged, so only invoice 1's 3 units count.
         t.naoAtualiza(2);
     },
     "202603", 0, 3, 0},
    {"Installation131LeavesOutItemsBefore31December2003",
     [](SaldoEstoque& t) {
         // Under installation 131 the item entered on 30 December 2003 is left out and the one on
         // the 31st counts, giving 2. The next case, with installation 0, counts the 30th.
         for (const auto& [numero, dia] : {std::pair{1, 30}, {2, 31}}) {
             const QDate entrada(2003, 12, dia);
             t.nota(numero, 1, entrada);
             t.item(numero, numero, "200401", entrada);
         }
     },
     "200401", 131, 2, 0},
    {"ElsewhereThoseItemsCount",
     [](SaldoEstoque& t) {
         t.nota(1, 1, QDate(2003, 12, 30));
         t.item(1, 1, "200401", QDate(2003, 12, 30));
     },
     "200401", 0, 1, 0},
};

class MonthlyBalance : public SaldoEstoque, public ::testing::WithParamInterface<CasoSaldo> {};

TEST_P(MonthlyBalance, IsThePreviousClosingPlusEntriesMinusExits)
{
    const CasoSaldo& caso = GetParam();
    caso.prepara(*this);
    core::contexto().NumeroClienteInstalacao = caso.instalacao;
    ASSERT_TRUE(atualizaSaldo(caso.mes));
    const std::optional<Linha> l = linha(caso.mes);
    ASSERT_TRUE(l) << "the month's row is created";
    EXPECT_DOUBLE_EQ(l->fisico, caso.fisico);
    EXPECT_DOUBLE_EQ(l->fisico2, caso.fisico2);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    // The cost rebuild of the same row arrives at the same balances.
    ASSERT_TRUE(atualizaCusto(QString::fromLatin1(caso.mes).mid(4) + QString::fromLatin1(caso.mes).left(4)));
    EXPECT_DOUBLE_EQ(linha(caso.mes)->fisico, caso.fisico);
    // The cost rebuild clears the second balance when the physical balance is zero, so only cases
    // with stock keep it.
    EXPECT_DOUBLE_EQ(linha(caso.mes)->fisico2, caso.fisico == 0 ? 0 : caso.fisico2);
}

INSTANTIATE_TEST_SUITE_P(Casos, MonthlyBalance, ::testing::ValuesIn(kCasosSaldo),
                         [](const ::testing::TestParamInfo<CasoSaldo>& info) { return std::string(info.param.nome); });

// A newly created row holds 0.0, not null, in its value columns, and the product receives the
// balance only because atualizaProduto is true.
TEST_F(SaldoEstoque, ANewRowStartsWithoutFinancialAndDollarValues)
{
    movimento(1, 1, 2);
    ASSERT_TRUE(atualizaSaldo("202603", true));
    db::Table t(dir.path(), "SLDPR");
    t.open();
    ASSERT_TRUE(t.findKey({1, "202603", kProduto, "", 1}));
    EXPECT_EQ(t.value("Financeiro"), QVariant(0.0));
    EXPECT_EQ(t.value("Dolar"), QVariant(0.0));
    EXPECT_EQ(t.value("Medio"), QVariant(0.0));
    EXPECT_EQ(produto("QTD_FIS"), 2.0) << "the product takes the balance when asked";
}

// Entry, part exit, entry at the average cost (parameter 2), exit of the whole balance, new entry.
TEST_F(SaldoEstoque, AverageCostFollowsEachMovement)
{
    // Item 1 brings 10 units worth 123.4567, so the average is 12.3457. Item 2 takes 41.1518 for
    // its 3.3333 units, and item 3 enters 30.8642 at the average. Item 4 clears the balance of
    // 9.1667 and takes the whole remaining value of 113.1691. Item 5's informed cost 62.5 becomes
    // its VLR_CUSTO in place of the 1 given.
    movimento(1, 1, 10, 123.4567);
    movimento(2, 60, 3.3333);
    movimento(3, 2, 2.5);
    movimento(4, 60, 9.1667);
    nota(5, 1);
    item(5, 5, "202603", QDate(2026, 3, 2), 1, 62.5);
    // The March row exists before the cost rebuild writes to it, as in every cost test here.
    saldo("202603", 0);
    ASSERT_TRUE(atualizaCusto());
    const std::pair<double, double> esperado[] = {
        {123.4567, 12.3457}, {41.1518, 12.3457}, {30.8642, 12.3457}, {113.1691, 12.3457}, {62.5, 12.5}};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(custoDoItem(n).first, esperado[n - 1].first);
        EXPECT_DOUBLE_EQ(custoDoItem(n).second, esperado[n - 1].second);
    }
    const Linha l = *linha("202603");
    EXPECT_DOUBLE_EQ(l.fisico, 5);
    // The SLDPR Medio holds the stock's value, 62.5, while the product's CustoMedio is per unit:
    // 62.5 / 5 = 12.5.
    EXPECT_DOUBLE_EQ(l.medio, 62.5);
    EXPECT_DOUBLE_EQ(produto("CustoMedio"), 12.5);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(SaldoEstoque, OnlyDepositOneGivesTheProductItsAverageCost)
{
    movimento(1, 1, 10, 100);  // deposit 1: 10 units for 100
    nota(2, 1);
    item(2, 10, "202603", QDate(2026, 3, 2), 300, 0, 0, 2);  // deposit 2: 10 units for 300
    saldo("202603", 0);
    saldo("202603", 0, 0, 0, 2);
    ASSERT_TRUE(atualizaCusto());
    // Deposit 2 keeps its own value of 300, but the product's average comes from deposit 1 only:
    // 100 / 10 = 10.
    EXPECT_DOUBLE_EQ(linha("202603", 2)->medio, 300);
    EXPECT_DOUBLE_EQ(produto("CustoMedio"), 10);
}

TEST_F(SaldoEstoque, ParameterTwoWithoutValueTakesTheProductsLastCost)
{
    movimento(1, 2, 4);
    saldo("202603", 0);
    ASSERT_TRUE(atualizaCusto());
    EXPECT_DOUBLE_EQ(custoDoItem(1).first, 28);  // 4 x ULTIMOCUST 7
    // The row's value is the 28 entered, and the product average is 28 / 4 = 7.
    EXPECT_DOUBLE_EQ(linha("202603")->medio, 28);
    EXPECT_DOUBLE_EQ(produto("CustoMedio"), 7);
}

TEST_F(SaldoEstoque, AZeroBalanceKeepsNoValueAndNoSecondBalance)
{
    // February has 2 units worth 20. The exit of 2 leaves 0, so the leftover second balance of 4 −
    // 3 = 1 is dropped and the 9s prewritten in March are replaced.
    saldo("202602", 2, 4, 20);
    movimento(1, 60, 2, 0, 3);
    saldo("202603", 9, 9, 9);
    ASSERT_TRUE(atualizaCusto());
    const Linha l = *linha("202603");
    EXPECT_EQ(l.fisico, 0);
    EXPECT_EQ(l.fisico2, 0);
    EXPECT_EQ(l.medio, 0);
    EXPECT_DOUBLE_EQ(custoDoItem(1).first, 20) << "the whole value leaves with the whole balance";
    EXPECT_DOUBLE_EQ(produto("CustoMedio"), 6) << "no average from an empty stock";
}

// Exits beyond the balance take at most the stock's value; from a zero or negative balance they
// take nothing, so no negative cost is written and the value never grows on an exit.
TEST_F(SaldoEstoque, ExitsBeyondTheBalanceNeverWriteANegativeCost)
{
    // Item 1 takes all 30 for the 2 on hand, and item 2 leaves from −1 with nothing. Item 3 then
    // brings 4 worth 20, so the balance is −2 + 4 = 2 with value 20 and average 20 / 2 = 10.
    saldo("202602", 2, 0, 30);
    movimento(1, 60, 3);  // 2 on hand: takes the whole 30
    movimento(2, 60, 1);  // balance -1: takes nothing
    movimento(3, 1, 4, 20);
    saldo("202603", 0);
    ASSERT_TRUE(atualizaCusto());
    EXPECT_DOUBLE_EQ(custoDoItem(1).first, 30);
    EXPECT_DOUBLE_EQ(custoDoItem(2).first, 0);
    EXPECT_DOUBLE_EQ(custoDoItem(2).second, 0);
    EXPECT_DOUBLE_EQ(custoDoItem(3).first, 20);
    const Linha l = *linha("202603");
    EXPECT_DOUBLE_EQ(l.fisico, 2);
    EXPECT_DOUBLE_EQ(l.medio, 20);
    EXPECT_DOUBLE_EQ(produto("CustoMedio"), 10);
}

TEST_F(SaldoEstoque, ANegativeBalanceLeavesTheProductsAverageCostAlone)
{
    // 1 − 3 = −2, and the product keeps its seeded 6.
    saldo("202602", 1, 0, 10);
    movimento(1, 60, 3);
    saldo("202603", 0);
    ASSERT_TRUE(atualizaCusto());
    EXPECT_DOUBLE_EQ(linha("202603")->fisico, -2);
    EXPECT_DOUBLE_EQ(produto("CustoMedio"), 6);
}

TEST_F(SaldoEstoque, TheCallersTablesShowTheRecordsTheyStandOn)
{
    saldo("202603", 1);
    movimento(1, 1, 2, 10);
    // The caller's own tables are positioned on the rows the rebuilds change, and afterwards they
    // must show the written values without a new lookup.
    db::Table saldos(dir.path(), "SLDPR"), produtos(dir.path(), "Estproma"), itens(dir.path(), "Notai");
    for (db::Table* t : {&saldos, &produtos, &itens}) t->open();
    ASSERT_TRUE(saldos.findKey({1, "202603", kProduto, "", 1}));
    ASSERT_TRUE(produtos.findKey({1, kProduto}));
    ASSERT_TRUE(itens.findKey({1, 1, 1, kCliente, QDate(2026, 3, 2), 1}));
    ASSERT_TRUE(data::AtualizaSaldoProduto("202603", kProduto, "", 1, saldos, produtos, true));
    EXPECT_EQ(saldos.value("Fisico").toDouble(), 2);
    EXPECT_EQ(produtos.value("QTD_FIS").toDouble(), 2);
    ASSERT_TRUE(data::AtualizaCustoMedio("032026", kProduto, kProduto, itens, produtos, saldos));
    // VLR_MEDIO is 10 / 2 = 5, while SLDPR Medio holds the stock value of 10. The prewritten March
    // balance of 1 is recomputed as 2.
    EXPECT_EQ(itens.value("VLR_MEDIO").toDouble(), 5);
    EXPECT_EQ(saldos.value("Medio").toDouble(), 10);
    EXPECT_EQ(produtos.value("CustoMedio").toDouble(), 5);
}

// Running both rebuilds again over their own output changes nothing, so neither adds onto the
// values already in the rows.
TEST_F(SaldoEstoque, ASecondRunGivesIdenticalRows)
{
    saldo("202602", 3, 6, 31.5);
    movimento(1, 1, 2.1234, 17.77, 4);
    movimento(2, 60, 1.0001, 0, 2);
    movimento(3, 2, 0.3333);
    ASSERT_TRUE(atualizaSaldo());
    ASSERT_TRUE(atualizaCusto());
    const QStringList primeira = fotografia();
    ASSERT_TRUE(atualizaSaldo());
    ASSERT_TRUE(atualizaCusto());
    EXPECT_EQ(fotografia(), primeira);
}

// Items 7 and 8 have no header. Each rebuild shows one message listing both, separated by a
// newline, and counts only invoice 1's 5 units.
TEST_F(SaldoEstoque, AMissingInvoiceIsReportedOnceForTheCall)
{
    movimento(1, 1, 5);
    item(7, 2);
    item(8, 3);
    for (const auto& rebuild : {std::function<bool()>([this] { return atualizaSaldo(); }),
                                std::function<bool()>([this] { return atualizaCusto(); })}) {
        mensagens.clear();
        ASSERT_TRUE(rebuild());
        EXPECT_EQ(mensagens, QStringList{"Nota nao cadastrada:7-1-10-02/03/2026\n8-1-10-02/03/2026"});
        EXPECT_DOUBLE_EQ(linha("202603")->fisico, 5) << "both rebuilds leave those items out";
    }
}

// Installations 73, 83, 221 and 304 report the negative balance as two decimals right-aligned in
// twelve characters, using the locale's decimal point. Installation 135 stands in for 0 and
// reports nothing.
TEST_F(SaldoEstoque, SomeInstallationsReportANegativeBalance)
{
    movimento(1, 60, 2);
    for (const int instalacao : {73, 83, 221, 304, 0}) {
        SCOPED_TRACE(instalacao);
        mensagens.clear();
        core::contexto().NumeroClienteInstalacao = instalacao == 0 ? 135 : instalacao;
        ASSERT_TRUE(atualizaSaldo());
        const QString esperado = QStringLiteral("Produto sem saldo: ") +
                                 QStringLiteral("       -2.00").replace('.', QLocale().decimalPoint());
        EXPECT_EQ(mensagens, instalacao == 0 ? QStringList() : QStringList{esperado});
    }
}

TEST_F(SaldoEstoque, InstallationCutOffs)
{
    struct Caso {
        int instalacao;
        const char* mes;
        bool roda;
        const char* mensagem;
    };
    // Months are MMyyyy. Installation 121 refuses December 2004 with a message and returns false.
    // 74 and 131 refuse December 2003 without one. A refused month writes no Medio.
    const Caso casos[] = {{121, "122004", false, "Periodo indisponível"},
                          {121, "012005", true, nullptr},
                          {74, "122003", false, nullptr},
                          {74, "012004", true, nullptr},
                          {131, "122003", false, nullptr},
                          {131, "012004", true, nullptr},
                          {0, "122003", true, nullptr}};
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.instalacao) + " " + c.mes);
        // "122004" gives "2004" + "12" = "200412", and the item is entered on the 28th of that
        // month.
        const QString mes = QString::fromLatin1(c.mes).mid(2) + QString::fromLatin1(c.mes).left(2);
        const QDate entrada(mes.left(4).toInt(), mes.mid(4).toInt(), 28);
        saldo(mes, 0);
        nota(++numero, 1, entrada);
        item(numero, 1, mes, entrada, 9);
        mensagens.clear();
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        EXPECT_EQ(atualizaCusto(c.mes), c.roda);
        EXPECT_EQ(mensagens, c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        EXPECT_DOUBLE_EQ(linha(mes)->medio, c.roda ? 9 : 0);
        // Emptied so each case finds only its own balance row and invoice item.
        db::Database::at(dir.path()).exec("DELETE FROM SLDPR");
        db::Database::at(dir.path()).exec("DELETE FROM Notai");
    }
}

TEST_F(SaldoEstoque, AFailurePartWayLeavesTheMonthAsItWas)
{
    saldo("202602", 3, 0, 30);
    movimento(1, 1, 2, 24);
    movimento(2, 60, 1);
    movimento(3, 60, 1);
    saldo("202603", 1, 1, 1);
    const QStringList antes = fotografia();
    // The database refuses the Notai update for invoice 3 after items 1 and 2 were written. The
    // call must return false, show the refusal message and undo everything.
    test::refuseWrites(db::Database::at(dir.path()), {"falha", "Notai", "UPDATE", "disco cheio", "NEW.Num_Nota = 3"});
    EXPECT_FALSE(atualizaCusto());
    EXPECT_EQ(mensagens, QStringList{db::refusedMessage("disco cheio")});
    EXPECT_EQ(fotografia(), antes) << "items 1 and 2 were written before the failure, and are undone";

    // Here the product write is refused, so the SLDPR change made by the same call is undone as
    // well.
    test::refuseWrites(db::Database::at(dir.path()), {"falha2", "Estproma", "UPDATE", "disco cheio"});
    mensagens.clear();
    EXPECT_FALSE(atualizaSaldo("202603", true));
    EXPECT_EQ(mensagens, QStringList{db::refusedMessage("disco cheio")});
    EXPECT_EQ(fotografia(), antes);
}

TEST_F(SaldoEstoque, ItemsAreReadAsARangeOfTheAnoMesIndex)
{
    if (test::onDatabaseServer()) GTEST_SKIP() << "reads the query plan of the embedded engine";
    db::Database& database = db::Database::at(dir.path());
    // Makes Notai exist before the item query's plan is asked for.
    database.table("Notai");
    db::Query q(dir.path(), "EXPLAIN QUERY PLAN " + data::dmas().sqlItens());
    // Five null bindings fill the query's parameters. Column 3 of EXPLAIN QUERY PLAN is the step's
    // text.
    for (int i = 0; i < 5; ++i) q.addBindValue(QVariant());
    q.open();
    QStringList plano;
    for (; !q.eof(); q.next()) plano << q.field(3).value().toString();
    const QString texto = plano.join('\n');
    // The items must be searched through the AnoMes index of alias i, with no temporary sort and
    // no full scan.
    EXPECT_TRUE(texto.contains("SEARCH i USING INDEX NOTAI.AnoMes")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("TEMP B-TREE")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("SCAN")) << texto.toStdString();
}

TEST_F(SaldoEstoque, ProgressWindowFollowsTheItemsAndKeepsTheUserOut)
{
    movimento(1, 1, 2);
    // Installation 0, so the progress window is shown, unlike with 135.
    core::contexto().NumeroClienteInstalacao = 0;
    QPushButton outra(QStringLiteral("Incluir"));
    int cliques = 0;
    QObject::connect(&outra, &QPushButton::clicked, [&] { ++cliques; });
    outra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outra));
    QString titulo;
    bool modal = false;
    // The timer runs once events are processed during the rebuild. It records the visible progress
    // window and clicks the other button, and that click must not get through.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("JanelaAndamento") && w->isVisible()) {
                titulo = w->windowTitle();
                modal = w->isModal();
            }
        QTest::mouseClick(outra.windowHandle(), Qt::LeftButton, {}, outra.rect().center());
    });
    ASSERT_TRUE(atualizaSaldo());
    EXPECT_EQ(titulo, QStringLiteral("02/03/2026 1-1/1 10"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(cliques, 0) << "a click on another window is refused while the rebuild runs";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QLatin1String("JanelaAndamento")) << "the window is gone after the call";
    // Once the call has returned, the same click reaches the button.
    QTest::mouseClick(outra.windowHandle(), Qt::LeftButton, {}, outra.rect().center());
    EXPECT_EQ(cliques, 1);
}

TEST_F(SaldoEstoque, Installation135ShowsNoProgressWindow)
{
    movimento(1, 1, 2);
    bool visto = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) visto = visto || w->objectName() == "JanelaAndamento";
    });
    ASSERT_TRUE(atualizaSaldo());
    // Makes sure the timer has run before visto is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(visto);
}

TEST(PercentualDiferenca, IsTheMarkUpOverTheBase)
{
    struct Caso {
        Currency base, valor, percentual;
    };
    // Percentage is (valor − base) / base × 100, kept to four decimals. 80 to 100 gives 25 and 3
    // to 4 gives 33.3333. A zero base or a zero valor gives 0, not a division by zero or −100.
    const Caso casos[] = {
        {80, 100, 25},  {0, 100, 0},
        {100, 0, 0},    {3, 4, Currency::fromRaw(333333)},
        {100, 80, -20}, {Currency::fromRaw(12345), Currency::fromRaw(23456), Currency::fromRaw(900041)}};
    for (const Caso& c : casos)
        EXPECT_EQ(data::PercentualDiferenca(c.base, c.valor), c.percentual)
            << c.base.toString(4).toStdString() << " " << c.valor.toString(4).toStdString();
}

}  // namespace
