/*
 * Tests the quote and service-order tables that registerQuoteTables declares, each in a temporary
 * folder. Every registered table goes through the shared definition check. Then rows are posted to
 * the OrcaOfic headers, the OrcaOfii items and the OperMeca labour entries, and the tests check
 * key uniqueness, the defaults of new rows and the order of the index rows. Tables are registered
 * in SetUp, and every database is closed in TearDown before the temporary folder goes away.
 */
#include "data/QuoteTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "support/TableChecks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDateTime>

using namespace plexon;

namespace {

class QuoteTables : public ::testing::Test {
protected:
    void SetUp() override { data::registerQuoteTables(); }
    void TearDown() override { db::Database::closeAll(); }
    test::TempDir dir;
};

// Posts one OrcaOfic header whose key, as findKey uses it, is Filial, Tipo, Codigo. A duplicate
// makes post throw db::DbError.
void postHeader(db::Table& t, int filial, const QString& tipo, int codigo)
{
    t.insert();
    t.setValue("Filial", filial);
    t.setValue("Tipo", tipo);
    t.setValue("Codigo", codigo);
    t.post();
}

using QuoteTableDefinition = test::TableDefinitionTest;

TEST_P(QuoteTableDefinition, CreatesStoresAndKeepsItsKeyUnique)
{
    checkParamTable();
}

INSTANTIATE_TEST_SUITE_P(AllTables, QuoteTableDefinition,
                         ::testing::ValuesIn(test::registeredTableNames(data::registerQuoteTables)),
                         test::tableParamName);

// The three accepted headers (1,Orc,1), (1,Osv,1) and (2,Orc,1) each differ from the others in one
// key part. Only the repeat of (1,Osv,1) is refused.
TEST_F(QuoteTables, AQuoteAndAServiceOrderMayShareANumber)
{
    db::Table orca(dir.path(), "OrcaOfic.DB");
    orca.open();
    postHeader(orca, 1, "Orc", 1);
    postHeader(orca, 1, "Osv", 1);
    postHeader(orca, 2, "Orc", 1);
    try {
        postHeader(orca, 1, "Osv", 1);
        ADD_FAILURE() << "duplicate document accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Key violation."));
        // Discards the insert that failed before the rows are counted.
        orca.cancel();
    }
    EXPECT_EQ(orca.recordCount(), 3);
}

TEST_F(QuoteTables, ANewDocumentStartsOpenWithItsFlagsCleared)
{
    db::Table orca(dir.path(), "OrcaOfic");
    orca.open();
    postHeader(orca, 1, "Orc", 7);
    // Closing and reopening makes the values below come from the stored row rather than from the
    // edit buffer.
    orca.close();
    orca.open();
    ASSERT_TRUE(orca.findKey({1, "Orc", 7}));
    EXPECT_EQ(orca.value("Situacao").toString(), QStringLiteral("A"));
    for (const char* flag :
         {"Complemento", "Garantia", "Ativo", "RegPolicia", "CheCapo", "CheSinaleiraE", "AceAerofolio", "AceTriangulo"})
        EXPECT_EQ(orca.value(flag), QVariant(false)) << flag;
    // The flags default to false rather than null, while GerouOS is left null.
    EXPECT_TRUE(orca.value("GerouOS").isNull());

    db::Table itens(dir.path(), "OrcaOfii");
    itens.open();
    itens.insert();
    itens.setValue("Filial", 1);
    itens.setValue("Tipo", "Orc");
    itens.setValue("NumOrca", 7);
    itens.setValue("TipoItem", "Serv");
    itens.setValue("Item", 1);
    itens.post();
    // The default is already visible right after post, without reopening the table.
    EXPECT_EQ(itens.value("TipoCobranca").toString(), QStringLiteral("COBRADO"));
}

// Seq belongs to the key, so three entries for OS 15, Serv and item 2 coexist. The range on the
// four leading parts covers all of them, and the first one is seq 1, one hour after start.
TEST_F(QuoteTables, LabourEntriesOfOneItemAreKeptApartBySequence)
{
    db::Table oper(dir.path(), "OperMeca");
    oper.open();
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0));
    for (int seq = 1; seq <= 3; ++seq) {
        oper.insert();
        oper.setValue("Filial", 1);
        oper.setValue("NumOS", 15);
        oper.setValue("TipoItem", "Serv");
        oper.setValue("Item", 2);
        oper.setValue("Seq", seq);
        oper.setValue("CodMecanico", seq);
        oper.setValue("Inicio", start.addSecs(3600 * seq));
        oper.post();
    }
    oper.setRange({1, 15, "Serv", 2});
    EXPECT_EQ(oper.recordCount(), 3);
    oper.first();
    EXPECT_EQ(oper.value("Inicio").toDateTime(), start.addSecs(3600));
}

TEST_F(QuoteTables, ItemsByLevelFollowTheirGroupAndSubgroup)
{
    db::Table itens(dir.path(), "OrcaOfii");
    // The index is chosen before open; NivelAgrupa orders the rows of one document by Nivel1,
    // Nivel2, Nivel3.
    itens.setIndexName("NivelAgrupa");
    itens.open();
    // (item, group, subgroup, item-in-subgroup) entered out of tree order
    const int rows[][4] = {{1, 2, 0, 0}, {2, 1, 1, 1}, {3, 1, 0, 0}, {4, 2, 1, 0}, {5, 1, 1, 0}, {6, 1, 2, 0}};
    for (const auto& r : rows) {
        itens.insert();
        itens.setValue("Filial", 1);
        itens.setValue("Tipo", "Orc");
        itens.setValue("NumOrca", 3);
        itens.setValue("TipoItem", "Peca");
        itens.setValue("Item", r[0]);
        itens.setValue("Nivel1", r[1]);
        itens.setValue("Nivel2", r[2]);
        itens.setValue("Nivel3", r[3]);
        itens.post();
    }
    itens.setRange({1, "Orc", 3});
    QList<int> order;
    for (itens.first(); !itens.eof(); itens.next()) order << itens.value("Item").toInt();
    // Sorted by (group, subgroup, item-in-subgroup) the rows give item 3 (1,0,0), 5 (1,1,0), 2
    // (1,1,1), 6 (1,2,0), 1 (2,0,0) and 4 (2,1,0).
    EXPECT_EQ(order, (QList<int>{3, 5, 2, 6, 1, 4}));
}

}  // namespace
