// Writing a sales order for any document: the number from the branch's counter, passing over
// a number the customer's orders have; the header with its terms and the caller's fields; the
// items (a second description cut to the order's field); what the caller writes with it, all or
// nothing. And the operation code: the branch's
// state, labour and the customers that take the tax-substitution code.
#include "CompanyFolderTest.h"
#include "data/SalesOrderWriter.h"
#include "platform/db/Errors.h"
#include "platform/db/WriteTransaction.h"
#include "support/Rows.h"

#include <gtest/gtest.h>
#include <ostream>

namespace plexon::test {
namespace {

struct NaturezaCaso {
    bool mesmoEstado;
    const char* fatNatOper;
    bool maoDeObra;
    int cliente;
    int esperado;
};

// Test names that stay the same from one run to the next (not the bytes of the case).
void PrintTo(const NaturezaCaso& c, std::ostream* os)
{
    *os << (c.mesmoEstado ? "same state" : "other state") << ' ' << c.fatNatOper << (c.maoDeObra ? " labour" : "")
        << " customer " << c.cliente;
}

class NaturezaOperacaoTest : public ::testing::TestWithParam<NaturezaCaso> {};

TEST_P(NaturezaOperacaoTest, CodeFollowsStateLabourAndSpecialCustomers)
{
    const NaturezaCaso& c = GetParam();
    EXPECT_EQ(data::naturezaOperacao(c.mesmoEstado, c.fatNatOper, "933", c.maoDeObra, c.cliente), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NaturezaOperacaoTest,
    ::testing::Values(NaturezaCaso{true, "102", false, 5, 5102}, NaturezaCaso{false, "102", false, 5, 6102},
                      NaturezaCaso{true, "102", false, 30000, 5403}, NaturezaCaso{false, "102", false, 30001, 6403},
                      NaturezaCaso{false, "102", false, 40000, 6403}, NaturezaCaso{true, "101", false, 40000, 5101},
                      NaturezaCaso{true, "102", true, 5, 5933}, NaturezaCaso{false, "102", true, 5, 6933}));

TEST(NaturezaOperacaoInvalidaTest, DigitsThatMakeNoNumberGiveNothing)
{
    EXPECT_FALSE(data::naturezaOperacao(true, "1x2", "933", false, 5).has_value());
}

class SalesOrderWriterTest : public CompanyFolderTest {
protected:
    void SetUp() override
    {
        CompanyFolderTest::SetUp();
        insertRow(pasta, "PEDIDCFG", {{"Filial", 1}, {"UltPedido", 41}});
        // An order of this customer with the next number, typed earlier.
        insertRow(pasta, "Pdcps", {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_PdCp", 42}, {"Cod_Clifor", 7}});
        cabecalho.filial = 1;
        cabecalho.codClifor = 7;
        cabecalho.natOper = 5403;
        cabecalho.valor = 30;
        cabecalho.prazos = {30, 60};
        cabecalho.extras = {{"Vlr_Frete", 5.5}};
    }
    int grava(const std::function<void(int)>& junto)
    {
        data::NumeracaoPedido numeracao;
        EXPECT_TRUE(data::numeraPedido(db(), 1, 0, true, numeracao));
        db::WriteTransaction transacao(db());
        const int numero = data::gravaPedido(db(), numeracao, cabecalho, itens, 3, true, junto);
        transacao.commit();
        return numero;
    }
    QStringList rows(const QString& sql) { return readRows(pasta, sql); }

    data::CabecalhoPedido cabecalho;
    QList<data::ItemPedido> itens{
        {1, 100, 2, 10, "PECA A", "", "UN", {}},
        // A second description as the item box takes it (up to 60).
        {2, 101, 1, 10, "PECA B", "SEGUNDA LINHA DA PEÇA B EM AÇO INOXIDÁVEL, CORTE E DOBRA", "PC", {}}};
};

TEST_F(SalesOrderWriterTest, TheBranchCounterNumbersTheOrderWrittenWithItsItemsAndWhatGoesWithIt)
{
    int junto = 0;
    EXPECT_EQ(grava([&](int numero) { junto = numero; }), 43);
    EXPECT_EQ(junto, 43);
    EXPECT_EQ(rows("SELECT UltPedido FROM PEDIDCFG"), QStringList{"43"});
    EXPECT_EQ(rows("SELECT Cod_Clifor, Nat_Oper, VLR_PDCP, PRZ_VENC1, PRZ_VENC2, Vlr_Frete, SITUACAO FROM Pdcps"
                   " WHERE Num_PdCp = 43"),
              QStringList{"7|5403|30|30|60|5.5|0"});
    EXPECT_EQ(rows("SELECT Num_Item, Sequencia, Cod_Deposi, Cod_Reduz, QUANTIDADE, Saldo, PRECO_UNIT, DESCR_PRO2,"
                   " Nat_Oper FROM Pdcpi WHERE Num_Pdcp = 43 ORDER BY Num_Item"),
              (QStringList{"1|1|3|100|2|2|10||5403", "2|2|3|101|1|1|10|SEGUNDA LINHA DA PEÇA B EM AÇO INOX|5403"}));
}

TEST_F(SalesOrderWriterTest, AFailureOfWhatGoesWithTheOrderLeavesNeitherTheOrderNorItsNumber)
{
    EXPECT_THROW(grava([](int) { throw db::DbError("link refused", db::DbError::Kind::General); }), db::DbError);
    EXPECT_EQ(rows("SELECT UltPedido FROM PEDIDCFG"), QStringList{"41"});
    EXPECT_EQ(rows("SELECT Num_PdCp FROM Pdcps"), QStringList{"42"});
    EXPECT_TRUE(rows("SELECT Num_Pdcp FROM Pdcpi").isEmpty());
}

// A document below zero never becomes an order: an item priced below zero or a value below
// zero is refused with its reason, and neither the order nor its number is used.
TEST_F(SalesOrderWriterTest, AnItemOrAValueBelowZeroIsRefusedAndNothingIsWritten)
{
    const QList<data::ItemPedido> corretos = itens;
    const struct {
        double preco, valor;
        const char* mensagem;
    } casos[] = {
        {-5, 15, "O pedido não foi gerado: o item 2 (PECA B) tem preço abaixo de zero (-5,00)."},
        {10, -58.6718, "O pedido não foi gerado: o seu valor fica abaixo de zero (-58,67)."},
    };
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        itens = corretos;
        itens[1].preco = c.preco;
        cabecalho.valor = c.valor;
        try {
            grava([](int) {});
            ADD_FAILURE() << "written";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(rows("SELECT UltPedido FROM PEDIDCFG"), QStringList{"41"});
        EXPECT_EQ(rows("SELECT Num_PdCp FROM Pdcps"), QStringList{"42"});
        EXPECT_TRUE(rows("SELECT Num_Pdcp FROM Pdcpi").isEmpty());
    }
    QLocale::setDefault(antes);
}

}  // namespace
}  // namespace plexon::test
