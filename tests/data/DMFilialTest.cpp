// The branch data module: every dataset on the alias, and the details following the branch.
#include "data/DMFilial.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QDate>

namespace plexon::test {
namespace {

// Branches 1 and 2 each have stock and billing settings. Branch 3 has none, so its details must
// come out empty.
class DMFilialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        pasta = install.companyFolder("Plexon\\Alfa");
        db::aliases::set("Brixel", pasta);
        db::Database& db = db::Database::at(pasta);
        db.table("Filial");
        db.exec(
            "INSERT INTO Filial (Filial, NOME, DATAPROCES) VALUES (1, 'MATRIZ', '2026-03-01'), (2, 'LOJA', NULL), (3, "
            "'SEM CONFIGURACAO', NULL)");
        db.table("Estoqcfg");
        db.exec("INSERT INTO Estoqcfg (Filial, CONTABIL) VALUES (1, 'S'), (2, 'N')");
        db.table("FATURCFG");
        db.exec("INSERT INTO FATURCFG (Filial, MOCfop) VALUES (1, '593'), (2, '594')");
    }

    TestInstall install;
    QString pasta;
    data::TDMFilial dm;
};

TEST_F(DMFilialTest, DetailsShowTheSettingsRowOfTheCurrentBranch)
{
    dm.TFilial->open();
    // The detail tables are opened after TFilial, and each test case moves TFilial with findKey.
    for (db::Table* t : {dm.TEstoqCfg, dm.TFaturCfg, dm.TFil, dm.TEscriCfg, dm.TDadosFilialCompl}) t->open();

    const struct {
        int filial;
        const char* contabil;
        const char* cfop;
    } casos[] = {{1, "S", "593"}, {2, "N", "594"}, {3, nullptr, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filial);
        ASSERT_TRUE(dm.TFilial->findKey({c.filial}));
        // TFil always shows just the current branch's row. For branch 3 the settings details are
        // empty. TEscriCfg has no rows at all, so it is empty for every branch.
        EXPECT_EQ(dm.TFil->fieldByName("Filial").asInteger(), c.filial);
        EXPECT_EQ(dm.TFil->recordCount(), 1);
        if (c.contabil) {
            EXPECT_EQ(dm.TEstoqCfg->fieldByName("CONTABIL").asString(), c.contabil);
            EXPECT_EQ(dm.TFaturCfg->fieldByName("MOCfop").asString(), c.cfop);
        } else {
            EXPECT_TRUE(dm.TEstoqCfg->isEmpty());
            EXPECT_TRUE(dm.TFaturCfg->isEmpty());
        }
        EXPECT_TRUE(dm.TEscriCfg->isEmpty());
    }
    ASSERT_TRUE(dm.TFilial->findKey({1}));
    EXPECT_EQ(dm.TFil->fieldByName("DATAPROCES").asDate(), QDate(2026, 3, 1));
}

TEST_F(DMFilialTest, DatasetsFollowTheAliasWhenReopened)
{
    dm.TFilial->open();
    EXPECT_EQ(dm.TFilial->recordCount(), 3);

    // The second company has one branch, 9. After the alias is pointed at it, closing and
    // reopening TFilial reads that folder instead of the first.
    const QString outra = install.companyFolder("Plexon\\Beta");
    db::Database::at(outra).table("Filial");
    db::Database::at(outra).exec("INSERT INTO Filial (Filial, NOME) VALUES (9, 'BETA')");
    db::aliases::set("Brixel", outra);
    dm.FechaTabelas();
    EXPECT_FALSE(dm.TFilial->active());
    dm.TFilial->open();
    EXPECT_EQ(dm.TFilial->recordCount(), 1);
    EXPECT_EQ(dm.TFilial->fieldByName("NOME").asString(), "BETA");
}

TEST_F(DMFilialTest, UnlinkedTablesOpenOnTheirWholeContents)
{
    db::Database::at(pasta).table("Acesso");
    db::Database::at(pasta).exec("INSERT INTO Acesso (Codigo, Conteudo) VALUES (10, 'x'), (20, 'y')");
    // Each table opens on the alias "Brixel", not on a folder path, and without a link. TAcesso
    // shows both of its rows. The tables are also child objects found by their own names.
    for (db::Table* t : {dm.TAcesso, dm.TLimitCod, dm.TContCfg, dm.TCodListaServIss, dm.TFaturCfgNumeracoes}) {
        t->open();
        EXPECT_EQ(t->databaseName(), "Brixel");
    }
    EXPECT_EQ(dm.TAcesso->recordCount(), 2);
    EXPECT_EQ(dm.findChild<db::Table*>("TCodListaServIss"), dm.TCodListaServIss);
}

}  // namespace
}  // namespace plexon::test
