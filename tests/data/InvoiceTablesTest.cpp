/*
 * Runs the shared table checks on every table that data::registerInvoiceTables registers. It also
 * checks that the data::kIndiceAnoMes index on "Notai" returns one product-month's items as a
 * single range.
 */
#include "support/TableChecks.h"
#include "data/InvoiceTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace plexon;

using InvoiceTableDefinition = test::TableDefinitionTest;

TEST_P(InvoiceTableDefinition, CreatesStoresAndKeepsItsKeyUnique)
{
    checkParamTable();
}

INSTANTIATE_TEST_SUITE_P(AllTables, InvoiceTableDefinition,
                         ::testing::ValuesIn(test::registeredTableNames(data::registerInvoiceTables)),
                         test::tableParamName);

// The items of one product, size and deposit in one month are one range of "AnoMes", in item
// key order, whatever invoices they came from.
TEST(InvoiceTables, ItemsOfAProductMonthAreOneRangeOfAnoMes)
{
    data::registerInvoiceTables();
    test::TempDir dir;
    {
        db::Table t(dir.path(), "Notai");
        t.open();
        struct Item {
            int nota, item, produto;
            const char* mes;
            const char* tamanho;
            int deposito;
        };
        // Only items 30-1, 10-2 and 25-4 match branch 1, month 202603, product 5, no size and
        // deposit 1. The others differ in size (10-1), month (20-1), product (10-3) or deposit
        // (40-1).
        const Item items[] = {{30, 1, 5, "202603", "", 1}, {10, 2, 5, "202603", "", 1}, {10, 1, 5, "202603", "P", 1},
                              {20, 1, 5, "202602", "", 1}, {10, 3, 6, "202603", "", 1}, {40, 1, 5, "202603", "", 2},
                              {25, 4, 5, "202603", "", 1}};
        for (const Item& i : items) {
            t.insert();
            t.setValue("Filial", 1);
            t.setValue("Num_Nota", i.nota);
            t.setValue("Tipo_Nota", 1);
            t.setValue("Cod_Clifor", 3);
            t.setValue("DT_ENTRADA", QDate(2026, 3, 1));
            t.setValue("Num_Item", i.item);
            t.setValue("ANO_MES", i.mes);
            t.setValue("Cod_Reduz", i.produto);
            t.setValue("TAMANHO", i.tamanho);
            t.setValue("Cod_Deposi", i.deposito);
            t.post();
        }
        // The index is switched on the same open table, right after its own posts.
        t.setIndexName(data::kIndiceAnoMes);
        // The range values follow the data in that order: branch, month, product, size and
        // deposit.
        t.setRange({1, "202603", 5, "", 1});
        QStringList seen;
        for (t.first(); !t.eof(); t.next())
            seen << QStringLiteral("%1-%2").arg(t.value("Num_Nota").toInt()).arg(t.value("Num_Item").toInt());
        // Rows in the range come in invoice number order, then item order, not in insertion order,
        // where 30-1 came first.
        EXPECT_EQ(seen, (QStringList{"10-2", "25-4", "30-1"}));
    }
    db::Database::closeAll();
}
