// The code ranges row the register makes for an empty table: once, whoever makes it first.
#include "customers/CodeRanges.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <memory>
#include <vector>

namespace plexon::test {
namespace {

class CodeRangesTest : public ::testing::Test {
protected:
    // Tables are registered before the database is opened on the company folder.
    void SetUp() override
    {
        data::registerDataTables();
        db::Database::at(pasta);
    }
    StateGuard estado;
    TestInstall install;
    // Initialized from install, so install must stay declared above pasta, because members are
    // initialized in declaration order.
    const QString pasta = install.companyFolder("Plexon\\Emp1");
};

TEST_F(CodeRangesTest, AnEmptyTableGetsOneRowForTheFirstBranch)
{
    db::Table limites(pasta, "LIMITCOD");
    limites.open();
    customers::GaranteLinhaLimitCod(limites);
    // The second call finds the row that the first call made and adds none.
    customers::GaranteLinhaLimitCod(limites);
    // "1|" is Filial 1 followed by an empty UltCod_Cli.
    EXPECT_EQ(readRows(pasta, "SELECT Filial, UltCod_Cli FROM LIMITCOD"), QStringList{"1|"});
}

TEST_F(CodeRangesTest, ARowMadeMeanwhileByAnotherWorkstationIsNoError)
{
    db::Table limites(pasta, "LIMITCOD");
    // The dataset is opened before the insert, so it still holds no rows when GaranteLinhaLimitCod
    // runs.
    limites.open();  // read while still empty
    insertRow(pasta, "LIMITCOD", {{"Filial", 1}, {"Cod_IniCli", 1}, {"Cod_FimCli", 999}});
    customers::GaranteLinhaLimitCod(limites);
    // Browse means no insert is left pending after the clash.
    EXPECT_EQ(limites.state(), db::DatasetState::Browse);
    // The other workstation's row keeps its 999, so it was not replaced.
    EXPECT_EQ(readRows(pasta, "SELECT Filial, Cod_FimCli FROM LIMITCOD"), QStringList{"1|999"});
}

TEST_F(CodeRangesTest, WorkstationsShowingTheRegisterAtOnceLeaveOneRow)
{
    std::vector<std::unique_ptr<QProcess>> programas;
    // Four worker processes start on the same folder at once, each running the "limitcod" command.
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(CUSTOMER_WORKER_PATH), {"limitcod", pasta});
        programas.push_back(std::move(p));
    }
    for (auto& p : programas) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // Each worker prints 1 on standard output.
        EXPECT_EQ(p->readAllStandardOutput().trimmed(), "1");
    }
    EXPECT_EQ(readRows(pasta, "SELECT Filial FROM LIMITCOD"), QStringList{"1"});
}

}  // namespace
}  // namespace plexon::test
