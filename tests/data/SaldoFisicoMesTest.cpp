/*
 * Checks the SaldoFisicoMes balance lookup against a small SLDPR table that SetUp fills in a
 * temporary folder. The lookup is given a branch, a month, a product, a size and a deposit, where
 * an empty size and deposit 0 stand for all of them. One table-driven test traces which rows each
 * restriction sums and how each row is rounded. Other tests cover a folder with no balances,
 * quoted text passed as a value, and the overload that reads the movement module's dataset and
 * takes its branch from the current context.
 */
#include "core/Contexto.h"
#include "data/DMMovPed.h"
#include "data/DataTables.h"
#include "data/SaldoFisicoMes.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace plexon;
using core::Currency;

namespace {

// One SLDPR row. `fisico` is a double that the lookup turns into a Currency counted in
// ten-thousandths.
struct Balance {
    int filial;
    const char* anoMes;
    int codReduz;
    const char* tamanho;
    int deposito;
    double fisico;
};

// Product 10 has sizes in several deposits, stored interleaved in key order
// (G/1, G/2, M/1, M/2, P/1, P/3, g/1); the other rows must never count for it.
const Balance kBalances[] = {
    {1, "202602", 10, "G", 1, 1.5},    {1, "202602", 10, "G", 2, 2.25},    {1, "202602", 10, "M", 1, 3},
    {1, "202602", 10, "M", 2, 4},      {1, "202602", 10, "P", 1, 10.1234}, {1, "202602", 10, "P", 3, 0.5},
    {1, "202602", 10, "g", 1, 0.25},   {1, "202602", 11, "G", 1, 100},     {1, "202601", 10, "G", 1, 50},
    {2, "202602", 10, "G", 1, 1000},   {1, "202602", 20, "", 1, 0.00005},  {1, "202602", 20, "", 2, 0.00015},
    {1, "202602", 21, "", 1, 0.00005}, {1, "202602", 21, "", 2, 0.00005},  {1, "202602", 22, "", 1, -0.00015},
};

class SaldoFisicoMesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the data table definitions before SLDPR is opened in the fixture's folder.
        data::registerDataTables();
        db::Table sldpr(dir.path(), "SLDPR");
        sldpr.open();
        for (const Balance& b : kBalances) {
            sldpr.insert();
            sldpr.setValue("Filial", b.filial);
            sldpr.setValue("Ano_Mes", QString::fromLatin1(b.anoMes));
            sldpr.setValue("Cod_Reduz", b.codReduz);
            sldpr.setValue("Tamanho", QString::fromLatin1(b.tamanho));
            sldpr.setValue("Cod_Deposi", b.deposito);
            sldpr.setValue("Fisico", b.fisico);
            sldpr.post();
        }
    }
    // Closes every database that a test opened before the fixture's temporary folder is removed.
    void TearDown() override { db::Database::closeAll(); }
    test::TempDir dir;
};

TEST_F(SaldoFisicoMesTest, SumsExactlyTheRowsOfTheRestriction)
{
    const struct {
        const char* what;
        int filial;
        const char* anoMes;
        int codReduz;
        const char* tamanho;
        int deposito;
        // Expected Currency::raw(). For all of product 10's rows in branch 1 and 202602 this is
        // 1.5+2.25+3+4+10.1234+0.5+0.25 = 21.6234, so 216234.
        qint64 tenThousandths;
    } cases[] = {
        {"all sizes, all deposits", 1, "202602", 10, "", 0, 216234},
        {"all sizes of deposit 1, rows of deposit 2 in between", 1, "202602", 10, "", 1, 148734},
        {"all sizes of deposit 2", 1, "202602", 10, "", 2, 62500},
        {"all sizes of a deposit with one row after the others", 1, "202602", 10, "", 3, 5000},
        {"one size, all deposits", 1, "202602", 10, "G", 0, 37500},
        {"one size, one deposit", 1, "202602", 10, "G", 2, 22500},
        {"sizes differ in letter case", 1, "202602", 10, "g", 0, 2500},
        {"size without a row in the deposit", 1, "202602", 10, "P", 2, 0},
        {"unknown size", 1, "202602", 10, "GG", 0, 0},
        {"empty month", 1, "202603", 10, "", 0, 0},
        {"previous month", 1, "202601", 10, "", 0, 500000},
        {"product without rows", 1, "202602", 12, "", 0, 0},
        {"another branch", 2, "202602", 10, "", 0, 10000000},
        {"0.00005 rounds to even, to 0", 1, "202602", 20, "", 1, 0},
        {"0.00015 rounds to even, to 0.0002", 1, "202602", 20, "", 2, 2},
        {"each row rounded before it is added", 1, "202602", 20, "", 0, 2},
        {"two halves that round down are not summed first", 1, "202602", 21, "", 0, 0},
        {"negative half rounds to even", 1, "202602", 22, "", 0, -2},
    };
    // Size matching is case-sensitive: "G" sums 1.5+2.25 = 3.75 and leaves out the 0.25 of "g".
    // Each row is rounded half to even to four decimals before it is added, so product 20 gives
    // 0+0.0002, and product 21 gives 0 rather than the 0.0001 of its summed rows.
    for (const auto& c : cases) {
        const Currency saldo = data::SaldoFisicoMes(dir.path(), c.filial, QString::fromLatin1(c.anoMes), c.codReduz,
                                                    QString::fromLatin1(c.tamanho), c.deposito);
        EXPECT_EQ(saldo.raw(), c.tenThousandths) << c.what;
    }
}

TEST_F(SaldoFisicoMesTest, AFolderWithoutBalancesGivesZero)
{
    test::TempDir empty;
    // SLDPR does not exist in this folder, so the call must still give zero. The extra closeAll
    // releases that folder before `empty` goes out of scope.
    EXPECT_EQ(data::SaldoFisicoMes(empty.path(), 1, "202602", 10, "", 0), Currency(0));
    db::Database::closeAll();
}

TEST_F(SaldoFisicoMesTest, TextReachesTheQueryOnlyAsAValue)
{
    // Text with quotes matches no row and gives zero. The record count below shows that the table
    // still holds all the rows SetUp inserted.
    EXPECT_EQ(data::SaldoFisicoMes(dir.path(), 1, "202602' OR '1'='1", 10, "", 0), Currency(0));
    EXPECT_EQ(data::SaldoFisicoMes(dir.path(), 1, "202602", 10, "G' OR Tamanho <> '", 0), Currency(0));
    db::Table sldpr(dir.path(), "SLDPR");
    sldpr.open();
    EXPECT_EQ(sldpr.recordCount(), int(std::size(kBalances)));
}

// The quote editor's call: the movement data module's balance dataset and the current branch.
TEST_F(SaldoFisicoMesTest, TheMovementModulesDatasetServesTheCurrentBranch)
{
    // Points the alias at the test folder so that the module's dataset opens this SLDPR.
    db::aliases::set(QStringLiteral("Brixel"), dir.path());
    data::TDMMovPed modulo;
    ASSERT_EQ(modulo.findChild<db::Table*>("TSldProd"), modulo.TSldProd);
    EXPECT_EQ(modulo.TSldProd->tableName().toUpper(), "SLDPR");
    EXPECT_FALSE(modulo.TSldProd->active()) << "closed until the editor opens it";
    modulo.TSldProd->open();
    // This overload takes its branch from core::contexto().FilialAtual. Branch 2 gives its single
    // 1000 row, and branch 1 with size "G" gives 3.75.
    core::contexto().FilialAtual = 2;
    EXPECT_EQ(data::SaldoFisicoMes(*modulo.TSldProd, "202602", 10, "", 0), Currency(1000));
    core::contexto().FilialAtual = 1;
    EXPECT_EQ(data::SaldoFisicoMes(*modulo.TSldProd, "202602", 10, "G", 0), Currency::fromRaw(37500));
    // Resets the shared context so later tests start from a default branch.
    core::contexto() = {};
}

}  // namespace
