#include "support/TableChecks.h"
#include "data/DataTables.h"
#include "data/OrderTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QProcess>
#include <memory>

using namespace plexon;

namespace {

class OrderTables : public ::testing::Test {
protected:
    void SetUp() override { data::registerOrderTables(); }
    void TearDown() override { db::Database::closeAll(); }

    // Rows of `t` in its current order, each as the values of `fields` joined by "/".
    static QStringList walk(db::Table& t, const QStringList& fields)
    {
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            QStringList v;
            for (const QString& f : fields) v << t.value(f).toString();
            rows << v.join(QLatin1Char('/'));
        }
        return rows;
    }

    test::TempDir dir;
};

void postOrder(db::Table& t, int numero, int cliente)
{
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("SISTEMA", "0");
    t.setValue("Cod_Clifor", cliente);
    t.setValue("Num_PdCp", numero);
    t.post();
}

using OrderTableDefinition = test::TableDefinitionTest;

TEST_P(OrderTableDefinition, CreatesStoresAndKeepsItsKeyUnique)
{
    checkParamTable();
}

INSTANTIATE_TEST_SUITE_P(AllTables, OrderTableDefinition,
                         ::testing::ValuesIn(test::registeredTableNames(data::registerOrderTables)),
                         test::tableParamName);

// The customer column comes before the number in `Pdcps`, but the key orders by number first:
// a walk of the branch's orders and the highest number (MAX + 1) follow the key.
TEST_F(OrderTables, OrdersWalkByNumberBeforeCustomer)
{
    db::Table t(dir.path(), "Pdcps.DB");
    t.open();
    postOrder(t, 20, 1);
    postOrder(t, 5, 9);
    postOrder(t, 12, 3);
    postOrder(t, 5, 2);
    t.setRange({1, "0"});
    EXPECT_EQ(walk(t, {"Num_PdCp", "Cod_Clifor"}), (QStringList{"5/2", "5/9", "12/3", "20/1"}));
    t.last();
    EXPECT_EQ(t.value("Num_PdCp").toInt() + 1, 21);
    EXPECT_TRUE(t.findKey({1, "0", 5, 9}));
}

// In `Pdcpi` the product sits between item and sequence; the key runs item, then sequence.
TEST_F(OrderTables, OrderItemsWalkByItemThenSequence)
{
    db::Table t(dir.path(), "Pdcpi");
    t.open();
    const int rows[][3] = {{2, 1, 700}, {1, 2, 100}, {1, 1, 900}, {3, 1, 50}, {2, 2, 300}};  // item, seq, product
    for (const auto& r : rows) {
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("SISTEMA", "0");
        t.setValue("Num_Pdcp", 8);
        t.setValue("Cod_Clifor", 4);
        t.setValue("Num_Item", r[0]);
        t.setValue("Sequencia", r[1]);
        t.setValue("Cod_Reduz", r[2]);
        t.post();
    }
    t.setRange({1, "0", 8, 4});
    EXPECT_EQ(walk(t, {"Num_Item", "Sequencia", "Cod_Reduz"}),
              (QStringList{"1/1/900", "1/2/100", "2/1/700", "2/2/300", "3/1/50"}));
}

// `Duplicat2` belongs to the suite's receivables module: columns it stored are kept and read.
TEST_F(OrderTables, ReceivableComplementKeepsTheSuitesColumns)
{
    db::Database& database = db::Database::at(dir.path());
    database.exec(
        "CREATE TABLE Duplicat2 (Filial INTEGER NOT NULL, SISTEMA TEXT NOT NULL DEFAULT '', Cod_Clifor INTEGER NOT "
        "NULL, DUPLICATA TEXT NOT NULL DEFAULT '', DATA_ENT TEXT NOT NULL, VlrJurosPago REAL, "
        "PRIMARY KEY (Filial, SISTEMA, Cod_Clifor, DUPLICATA, DATA_ENT))");
    db::Table t(dir.path(), "Duplicat2");
    t.open();
    t.insert();
    t.setValue("Filial", 1);
    t.setValue("SISTEMA", "0");
    t.setValue("Cod_Clifor", 7);
    t.setValue("DUPLICATA", "000123A");
    t.setValue("DATA_ENT", QDate(2026, 3, 4));
    t.setValue("VlrJurosPago", 12.34);
    t.post();
    t.close();
    t.open();
    ASSERT_TRUE(t.findKey({1, "0", 7, "000123A", QDate(2026, 3, 4)}));
    EXPECT_EQ(t.value("VlrJurosPago").toDouble(), 12.34);
}

// Postings of one batch carry the same customer, document and settlement; each still gets its
// own row, numbered once across the table.
TEST_F(OrderTables, BatchPostingsOfOneDocumentAreKeptApart)
{
    db::Table t(dir.path(), "Loteictb");
    t.open();
    for (int dc = 0; dc < 4; ++dc) {
        t.insert();
        t.setValue("Filial", 1);
        t.setValue("Num_Lote", 20260304);
        t.setValue("Tipo_Lote", 2);
        t.setValue("Cod_Clifor", 15);
        t.setValue("DOCUMENTO", "000010*000015*260304");
        t.setValue("Num_Baixa", 1);
        t.setValue("D_C", dc % 2);
        t.post();
    }
    t.setIndexName("Cod_Clifor/documento/baix");
    t.setRange({1, 15, "000010*000015*260304", 1});
    EXPECT_EQ(walk(t, {"Autoincremento"}), (QStringList{"1", "2", "3", "4"}));
}

class AutoNumberAcrossPrograms : public OrderTables, public ::testing::WithParamInterface<const char*> {};

// Four programs inserting at once into a table whose automatic number is not its key: every row
// is kept and every number is handed out once.
TEST_P(AutoNumberAcrossPrograms, FourProgramsGetDistinctNumbers)
{
    data::registerDataTables();
    const QString table = QString::fromLatin1(GetParam());
    const QString column =
        table == QLatin1String("Natuoper") ? QStringLiteral("AutoIncremento") : QStringLiteral("Autoincremento");
    db::Database::at(dir.path()).table(table);  // created before the race, as a company folder has it
    const int programs = 4, each = 30;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 1; w <= programs; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(DATA_WORKER_PATH),
                 {"numera", dir.path(), table, QString::number(w), QString::number(each)});
        ASSERT_TRUE(p->waitForStarted(10000));
        workers.push_back(std::move(p));
    }
    for (auto& w : workers) {
        ASSERT_TRUE(w->waitForFinished(120000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    db::Query q(dir.path(), QStringLiteral("SELECT COUNT(*) AS N, COUNT(DISTINCT %1) AS D, MIN(%1) AS A, MAX(%1) AS B "
                                           "FROM %2")
                                .arg(column, table));
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), programs * each);
    EXPECT_EQ(q.fieldByName("D").asInteger(), programs * each);
    EXPECT_EQ(q.fieldByName("A").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("B").asInteger(), programs * each);
}

INSTANTIATE_TEST_SUITE_P(Tables, AutoNumberAcrossPrograms, ::testing::Values("Loteictb", "Natuoper"));

}  // namespace
