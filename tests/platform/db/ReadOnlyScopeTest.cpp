// The read-only scope of a record in "Consultar": every write through the database is refused
// (a unit of work, a post, a delete, a statement) on every database the workstations share, reads
// and record locks go on, the process's own work tables and the actions of their own are not in it, the bookkeeping let through writes its own tables
// only, and writes resume once the scope ends.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Statement.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "support/DatabaseServer.h"
#include "support/Rows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace plexon::db;
using plexon::test::readRows;

namespace {

class ReadOnlyScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTable(TableDef("Produto").longInt("Codigo").text("Nome", 20).number("Preco").key({"Codigo"}));
        registerTable(TableDef("Registro").longInt("Numero").text("Texto", 20).key({"Numero"}));
        table.setDatabaseName(dir.path());
        table.setTableName("Produto");
        table.open();
        for (int codigo : {101, 102}) {
            table.insert();
            table.setValue("Codigo", codigo);
            table.setValue("Nome", "P" + QString::number(codigo));
            table.setValue("Preco", 42.75);
            table.post();
        }
    }
    void TearDown() override
    {
        table.close();
        Database::closeAll();
    }
    Database& database() { return Database::at(dir.path()); }
    QStringList stored() { return readRows(dir.path(), "SELECT Codigo, Nome, Preco FROM Produto ORDER BY Codigo"); }
    // Runs a write that must be refused as a consulted record's, leaving the dataset as stored.
    void expectRefused(const std::function<void()>& write)
    {
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Consulting);
            EXPECT_EQ(e.message(), "Em Consultar nada é gravado: para mudar este registro, saia da consulta e abra-o "
                                   "com \"Alterar\".");
        }
        if (table.state() != DatasetState::Browse) table.cancel();
        EXPECT_FALSE(database().inTransaction());
    }

    plexon::test::TempDir dir;
    Table table;
};

struct ConsultWrite {
    const char* name;
    std::function<void(Table&, Database&)> run;
};

// Every way a write reaches the database.
const std::vector<ConsultWrite>& consultWrites()
{
    static const std::vector<ConsultWrite> w{
        {"a unit of work",
         [](Table&, Database& db) {
             WriteTransaction unit(db);
             unit.commit();
         }},
        {"a post of an edited row",
         [](Table& t, Database&) {
             ASSERT_TRUE(t.findKey({101}));
             t.edit();
             t.setValue("Preco", 50.0);
             t.post();
         }},
        {"a post of a new row",
         [](Table& t, Database&) {
             t.insert();
             t.setValue("Codigo", 103);
             t.post();
         }},
        {"a delete",
         [](Table& t, Database&) {
             ASSERT_TRUE(t.findKey({102}));
             t.deleteRecord();
         }},
        {"a statement run at once", [](Table&, Database& db) { db.exec("UPDATE Produto SET Preco = 90"); }},
        {"a statement prepared",
         [](Table&, Database& db) {
             Statement& st = db.prepare("DELETE FROM Produto WHERE Codigo = ?");
             st.bind(1, 104);
             st.step();
             st.reset();
         }},
        {"a query's statement",
         [](Table&, Database& db) {
             Query q(db.folder(), "INSERT INTO Produto (Codigo, Nome) VALUES (:c, 'X')");
             q.bindValue("c", 104);
             q.execSql();
         }},
        {"a statement that changes rows under WITH",
         [](Table&, Database& db) { db.exec("WITH v AS (SELECT 1 AS x) DELETE FROM Produto WHERE Codigo IN (SELECT x FROM v)"); }},
        {"a table emptied", [](Table& t, Database&) { t.emptyTable(); }},
        {"a table dropped", [](Table&, Database& db) { db.dropTable("Produto"); }},
    };
    return w;
}

TEST_F(ReadOnlyScopeTest, EveryWriteInsideTheScopeIsRefusedAndWritesResumeOnceItEnds)
{
    const QStringList before = stored();
    for (const ConsultWrite& w : consultWrites()) {
        SCOPED_TRACE(w.name);
        {
            const ReadOnlyScope consulting(ReadOnlyScope::always());
            expectRefused([&] { w.run(table, database()); });
        }
        EXPECT_EQ(stored(), before);
    }
    // Once the scope has ended each write goes through (the last ones empty and drop the table).
    for (const ConsultWrite& w : consultWrites()) {
        SCOPED_TRACE(w.name);
        if (!table.active()) table.open();
        EXPECT_NO_THROW(w.run(table, database()));
    }
    EXPECT_FALSE(database().tableExists("Produto"));
}

// Reads, searches and record locks go on: a consulted record is read, and another workstation
// still sees it held while it is taken for editing.
TEST_F(ReadOnlyScopeTest, ReadsAndRecordLocksGoOnInsideTheScope)
{
    const ReadOnlyScope consulting(ReadOnlyScope::always());
    Query q(dir.path(), "WITH v AS (SELECT Codigo FROM Produto) SELECT COUNT(*) AS N FROM v");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    EXPECT_EQ(readRows(dir.path(), "SELECT Nome FROM Produto WHERE Codigo = ?", {102}), QStringList{"P102"});
    ASSERT_TRUE(table.locate("Nome", "P102"));
    table.edit();
    Table other(dir.path(), "Produto");
    other.open();
    ASSERT_TRUE(other.findKey({102}));
    try {
        other.edit();
        ADD_FAILURE() << "the record was not held";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isRecordLocked());
    }
    table.cancel();
}

// A read as the program's pickers write it, after a blank or a line break, or a compound read
// whose first part is in brackets, is a read: let through inside the scope (on every engine), and
// run where the engine takes it (SQLite takes no statement that begins with a bracket).
TEST_F(ReadOnlyScopeTest, AReadThatBeginsWithABlankOrABracketIsLetThroughInsideTheScope)
{
    struct Read {
        const char* sql;
        bool bracket;
        QStringList rows;
    };
    const Read reads[] = {
        {" SELECT Codigo as Codigo, Nome as Descricao FROM Produto ORDER BY Codigo", false, {"101|P101", "102|P102"}},
        {"\n  select COUNT(*) FROM Produto", false, {"2"}},
        {"(SELECT Codigo FROM Produto WHERE Codigo = 101) UNION (SELECT Codigo FROM Produto WHERE Codigo = 102) "
         "ORDER BY 1",
         true,
         {"101", "102"}},
        {" ( SELECT Nome FROM Produto WHERE Codigo = 102 )", true, {"P102"}},
    };
    const QStringList before = stored();
    const auto consulting = ReadOnlyScope::always();
    for (const Read& r : reads) {
        SCOPED_TRACE(r.sql);
        EXPECT_NO_THROW(checkWritable(database(), r.sql));
        if (r.bracket && !plexon::test::onDatabaseServer()) continue;
        try {
            EXPECT_EQ(readRows(dir.path(), r.sql), r.rows);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    EXPECT_FALSE(database().inTransaction());
    EXPECT_EQ(stored(), before);
}

// The scope covers every database the workstations share (the company's, and another folder's:
// the head office's customer register, another company's) while its condition holds and while it
// is the innermost one: the process's own work tables are written, an action of its own inside
// it writes, and a condition that no longer holds (the consultation ended by its "Cancelar") lets
// the rest of that action write.
TEST_F(ReadOnlyScopeTest, TheScopeCoversEverySharedDatabaseWhileInForceAndInnermost)
{
    plexon::test::TempDir work, headOffice;
    Database::markProcessPrivate(work.path());
    registerTable(TableDef("Trabalho").longInt("Codigo").key({"Codigo"}));
    plexon::test::insertRow(headOffice.path(), "Trabalho", {{"Codigo", 1}});
    bool consulting = true;
    const ReadOnlyScope scope([&consulting] { return consulting; });
    EXPECT_TRUE(ReadOnlyScope::inForceNow());
    EXPECT_NO_THROW(plexon::test::insertRow(work.path(), "Trabalho", {{"Codigo", 1}}));
    EXPECT_EQ(readRows(work.path(), "SELECT Codigo FROM Trabalho"), QStringList{"1"});
    EXPECT_FALSE(readOnlyNow(Database::at(work.path())));
    EXPECT_TRUE(readOnlyNow(Database::at(headOffice.path())));
    expectRefused([&] { plexon::test::insertRow(headOffice.path(), "Trabalho", {{"Codigo", 2}}); });
    expectRefused([&] { Database::at(headOffice.path()).exec("DELETE FROM Trabalho"); });
    expectRefused([&] { database().exec("UPDATE Produto SET Preco = 1"); });
    {
        const ReadOnlyScope apart;
        EXPECT_FALSE(ReadOnlyScope::inForceNow());
        database().exec("UPDATE Produto SET Preco = 2 WHERE Codigo = 101");
    }
    expectRefused([&] { database().exec("UPDATE Produto SET Preco = 3"); });
    consulting = false;
    EXPECT_FALSE(ReadOnlyScope::inForceNow());
    database().exec("UPDATE Produto SET Preco = 4 WHERE Codigo = 102");
    EXPECT_EQ(readRows(dir.path(), "SELECT Preco FROM Produto ORDER BY Codigo"), QStringList({"2", "4"}));
    EXPECT_EQ(readRows(headOffice.path(), "SELECT Codigo FROM Trabalho"), QStringList{"1"});
}

// What the program writes for itself passes on its own tables only: a unit of the bookkeeping
// begins and writes its table, a write of any other table in it is refused and rolls the whole
// unit back even when caught; a table a read needs is made, its rows untouched.
TEST_F(ReadOnlyScopeTest, BookkeepingWritesItsOwnTablesOnlyAndATableAReadNeedsIsMade)
{
    const ReadOnlyScope consulting(ReadOnlyScope::always());
    {
        const BookkeepingWrites log(database(), {"Registro"});
        WriteTransaction unit(database());
        Table registro(dir.path(), "Registro");
        registro.open();
        registro.insert();
        registro.setValue("Numero", 1);
        registro.setValue("Texto", "Acesso");
        registro.post();
        database().exec("UPDATE Registro SET Texto = 'Acesso 1'");
        unit.commit();
    }
    EXPECT_EQ(readRows(dir.path(), "SELECT Numero, Texto FROM Registro"), QStringList{"1|Acesso 1"});
    {
        const BookkeepingWrites log(database(), {"Registro"});
        WriteTransaction unit(database());
        database().exec("INSERT INTO Registro (Numero, Texto) VALUES (2, 'Acesso')");
        try {
            database().exec("UPDATE Produto SET Preco = 1");
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Consulting);
        }
        EXPECT_THROW(unit.commit(), DbError);
    }
    EXPECT_EQ(readRows(dir.path(), "SELECT Numero FROM Registro"), QStringList{"1"});
    expectRefused([&] { database().exec("INSERT INTO Registro (Numero, Texto) VALUES (3, 'Fora')"); });

    registerTable(TableDef("Ausente").longInt("Codigo").key({"Codigo"}));
    Table ausente(dir.path(), "Ausente");
    ausente.open();
    EXPECT_TRUE(ausente.isEmpty());
    EXPECT_TRUE(database().tableExists("Ausente"));
}

// An abandoned new row is not taken over where nothing may be written: the next action that may
// write takes it over.
TEST_F(ReadOnlyScopeTest, AnAbandonedRowWaitsForAnActionThatMayWrite)
{
    const ProvisionalRows novos{"Produto", {"Codigo"}, {}, {}};
    {
        // A row posted at "Incluir" by a workstation that then died: marked, held by nobody.
        WriteTransaction unit(database());
        database().exec("INSERT INTO Produto (Codigo) VALUES (900)");
        markProvisional(database(), novos, {900});
        unit.commit();
    }
    {
        const ReadOnlyScope consulting(ReadOnlyScope::always());
        EXPECT_EQ(sweepAbandoned(database(), novos), 0);
    }
    EXPECT_EQ(readRows(dir.path(), "SELECT COUNT(*) FROM Produto WHERE Codigo = 900"), QStringList{"1"});
    EXPECT_EQ(sweepAbandoned(database(), novos), 1);
    EXPECT_EQ(readRows(dir.path(), "SELECT COUNT(*) FROM Produto WHERE Codigo = 900"), QStringList{"0"});
}

}  // namespace
