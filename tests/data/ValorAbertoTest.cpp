// A customer's open receivables.
#include "CompanyFolderTest.h"

#include "core/Contexto.h"
#include "data/ValorAberto.h"
#include "support/DatabaseServer.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <QFile>

using namespace plexon;
using core::Currency;

namespace {

// Each test runs on branch 1 with history 1 of type "1", which settlements subtract, and history 2
// of type "2", which they do not.
class ValorAbertoTest : public test::CompanyFolderTest {
protected:
    void SetUp() override
    {
        CompanyFolderTest::SetUp();
        core::contexto().FilialAtual = 1;
        test::insertRow(pasta, "Histcc", {{"Cod_Histo", 1}, {"DESC_HISTO", "PAGAMENTO"}, {"TIPO_HISTO", "1"}});
        test::insertRow(pasta, "Histcc", {{"Cod_Histo", 2}, {"DESC_HISTO", "PRORROGACAO"}, {"TIPO_HISTO", "2"}});
    }
    void TearDown() override { core::contexto() = core::Contexto{}; }

    // `inicioLimite` fills DTINILIMAT. Leaving it empty sets no start date, so every receivable
    // counts.
    void cliente(int codigo, QVariant inicioLimite = {})
    {
        test::insertRow(pasta, "Clifor",
                        {{"Filial", 1}, {"Cod_Clifor", codigo}, {"Sistema", "0"}, {"DTINILIMAT", inicioLimite}});
    }
    // The defaults describe a receivable of customer 10 on branch 1 with SISTEMA "0". Other values
    // place it outside the sum.
    void duplicata(const QString& numero, double valor, QDate vencimento, int nota = 0, int cliente = 10,
                   int filial = 1, const QString& sistema = "0")
    {
        test::insertRow(pasta, "Duplicat",
                        {{"Filial", filial},
                         {"SISTEMA", sistema},
                         {"Cod_Clifor", cliente},
                         {"DUPLICATA", numero},
                         {"DATA_ENT", QDate(2026, 1, 5)},
                         {"DATA_VEN", vencimento},
                         {"VALOR", valor},
                         {"Nota", nota}});
    }
    void baixa(const QString& numero, int seq, int historico, double valor)
    {
        test::insertRow(pasta, "Baixadpl",
                        {{"Filial", 1},
                         {"SISTEMA", "0"},
                         {"Cod_Clifor", 10},
                         {"DUPLICATA", numero},
                         {"DATA_ENT", QDate(2026, 1, 5)},
                         {"Num_Seq", seq},
                         {"Cod_Histo", historico},
                         {"VALOR", valor}});
    }
    // Open total of customer 10, leaving out receivables whose invoice is `nota`.
    static Currency total(int nota = 0) { return data::CalculaValorAberto(10, nota).total; }
};

const QDate kVence(2026, 2, 5);

TEST_F(ValorAbertoTest, OnlySettlementsOfASettlingHistoryLowerTheOpenAmount)
{
    cliente(10);
    struct Caso {
        int historico;
        double esperado;
    };
    // Rows are deleted after each case so that the next one starts with the 100 unpaid. History 1
    // gives 100-30 = 70, while history 2 leaves 100.
    for (const Caso c : {Caso{1, 70.00}, Caso{2, 100.00}}) {
        duplicata("0001", 100.00, kVence);
        baixa("0001", 1, c.historico, 30.00);
        EXPECT_EQ(total(), Currency::fromDouble(c.esperado)) << "history " << c.historico;
        db().exec("DELETE FROM Duplicat");
        db().exec("DELETE FROM Baixadpl");
    }
}

TEST_F(ValorAbertoTest, ReceivablesDueOnOrBeforeTheLimitStartCountNothing)
{
    // With the limit start on 2026-02-05, a receivable due that day is left out, one due the next
    // day counts, and one with no due date is left out, leaving 40.10.
    cliente(10, QDate(2026, 2, 5));
    duplicata("0001", 100.00, QDate(2026, 2, 5));
    EXPECT_EQ(total(), Currency(0));
    duplicata("0002", 40.10, QDate(2026, 2, 6));
    duplicata("0003", 15.00, QDate());  // no due date: not after the start
    EXPECT_EQ(total(), Currency::fromDouble(40.10));
}

// 100.10 + 0.20 - 0.05 - 0.05 = 100.20. The three 999 rows each differ from the sought rows in
// customer, branch or SISTEMA.
TEST_F(ValorAbertoTest, SumsTheCustomersReceivablesOfTheBranchInFourDecimals)
{
    cliente(10);
    duplicata("0001", 100.10, kVence);
    duplicata("0002", 0.20, kVence);
    baixa("0001", 1, 1, 0.05);
    baixa("0001", 2, 1, 0.05);
    duplicata("0003", 999, kVence, 0, 11);          // another customer
    duplicata("0004", 999, kVence, 0, 10, 2);       // another branch
    duplicata("0005", 999, kVence, 0, 10, 1, "1");  // as a supplier
    EXPECT_EQ(total(), Currency::fromDouble(100.20));
}

TEST_F(ValorAbertoTest, TheIgnoredInvoicesReceivablesCountNothing)
{
    cliente(10);
    duplicata("0001", 100, kVence, 55);
    duplicata("0002", 30, kVence, 0);
    // Invoice 55's 100 is left out, leaving 30.
    EXPECT_EQ(total(55), Currency(30));
    // 0 names no invoice: receivables without one still count.
    EXPECT_EQ(total(0), Currency(130));
}

TEST_F(ValorAbertoTest, AnUnknownHistoryIsReportedAndItsSettlementLeftOpen)
{
    cliente(10);
    duplicata("0001", 100, kVence);
    baixa("0001", 1, 9, 60);  // history 9 is not registered
    baixa("0001", 2, 1, 30);  // later settlements still count
    test::RecordedDialogs dialogs;
    // The settlement under history 9 is reported once and not subtracted, so 100 - 30 = 70.
    const std::optional<Currency> valor = data::ValorAbertoCliente(10, 0);
    ASSERT_TRUE(valor);
    EXPECT_EQ(*valor, Currency(70));
    ASSERT_EQ(dialogs.texts.size(), 1);
    EXPECT_EQ(dialogs.texts[0], "Historico baixa duplicata não cadastrado:\nDuplicata : 0001 *** Histórico : 9");
    EXPECT_EQ(dialogs.kinds[0], ui::MsgKind::Error);
}

TEST_F(ValorAbertoTest, AnEngineErrorIsShownAndGivesNoAmount)
{
    if (test::onDatabaseServer()) GTEST_SKIP() << "damages the database file of the embedded engine";
    test::TempDir quebrada;
    {
        QFile f(quebrada.file(db::Database::kFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' under the database file name make the engine fail when the alias is
        // used.
        f.write(QByteArray(8192, 'x'));  // not a database
    }
    db::aliases::set(db::aliases::kBrixel, quebrada.path());
    test::RecordedDialogs dialogs;
    EXPECT_FALSE(data::ValorAbertoCliente(10, 0).has_value());
    ASSERT_EQ(dialogs.texts.size(), 1);
    EXPECT_TRUE(dialogs.texts[0].startsWith("Erro ao ler saldo limite crédito cliente\\fornecedor!\n\n"))
        << dialogs.texts[0].toStdString();
    EXPECT_EQ(dialogs.kinds[0], ui::MsgKind::Error);
    // Points the alias back at the fixture's folder and closes the damaged database before the
    // temporary folder is removed.
    db::aliases::set(db::aliases::kBrixel, pasta);
    db::Database::closeAll();
}

}  // namespace
