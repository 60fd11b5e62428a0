// Queries: bound parameters, typed result fields, ".DB" table names, cached updates.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/db/WriteTransaction.h"
#include "support/QStringPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace plexon::db;

namespace {

TableDef pedidoDef()
{
    return TableDef("Pedido")
        .shortInt("Filial")
        .longInt("Numero")
        .text("Cliente", 30)
        .date("Entrega")
        .number("Valor")
        .text("Situacao", 1)
        .key({"Filial", "Numero"});
}

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTable(pedidoDef());
        Table t(dir.path(), "Pedido");
        t.open();
        const QList<QVariantList> rows{{1, 1, "Ana", QDate(2026, 1, 10), 10.5, "A"},
                                       {1, 2, "O'Neil", QDate(2026, 1, 5), 20.25, "E"},
                                       {1, 3, "Bia", QVariant(), 1.0, ""},
                                       {2, 1, "Caio", QDate(2026, 2, 1), 7.0, "A"}};
        for (const QVariantList& r : rows) {
            t.insert();
            const char* names[] = {"Filial", "Numero", "Cliente", "Entrega", "Valor", "Situacao"};
            for (int i = 0; i < 6; ++i) t.setValue(names[i], r[i]);
            t.post();
        }
    }
    void TearDown() override { Database::closeAll(); }
    plexon::test::TempDir dir;
};

TEST_F(QueryTest, NamedAndPositionalParametersAreBound)
{
    Query q(dir.path(), "SELECT Numero, Cliente FROM \"Pedido.DB\" p WHERE Filial = :Filial AND Cliente = :Nome");
    q.bindValue("Filial", 1);
    q.bindValue(":Nome", "O'Neil");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("Numero").asInteger(), 2);

    Query p(dir.path(), "SELECT COUNT(*) AS N, SUM(Valor) AS Total FROM pedido.db WHERE Filial = ?");
    p.addBindValue(1);
    p.open();
    EXPECT_EQ(p.fieldByName("N").asInteger(), 3);
    EXPECT_DOUBLE_EQ(p.fieldByName("Total").asFloat(), 31.75);
}

// LIKE ignores the case of ASCII letters on every engine; a name that holds the word is no LIKE.
TEST_F(QueryTest, LikeIgnoresTheCaseOfLetters)
{
    Query q(dir.path(),
            "SELECT Cliente AS Likeness FROM Pedido WHERE Cliente like :p OR Cliente LIKE 'BI%' "
            "ORDER BY Cliente");
    q.bindValue("p", "%NEI%");
    q.open();
    QStringList found;
    for (; !q.eof(); q.next()) found << q.fieldByName("Likeness").asString();
    EXPECT_EQ(found, (QStringList{"Bia", "O'Neil"}));
}

// A result column is named as the statement writes it, on an engine that gives unquoted names
// back in lower case too: the first whole word of that name, whatever its case, where a longer
// name that holds it comes first; a name written in lower case stays so.
TEST_F(QueryTest, ResultColumnsAreNamedAsTheStatementWritesThem)
{
    const struct {
        const char* sql;
        QStringList names;
    } cases[] = {
        {"SELECT Numero AS Num_Pedido, Cliente AS NUM_PEDIDO2, Valor AS valor_total FROM Pedido",
         {"Num_Pedido", "NUM_PEDIDO2", "valor_total"}},
        {"SELECT Cliente AS XCLIENTE_NOME, Numero AS Cliente_Nome FROM Pedido", {"XCLIENTE_NOME", "Cliente_Nome"}},
        {"SELECT Cliente AS Nome_Cliente_1, Numero AS NOME_CLIENTE FROM Pedido", {"Nome_Cliente_1", "NOME_CLIENTE"}},
        {"SELECT COUNT(*) AS Total FROM Pedido WHERE Situacao = 'A'", {"Total"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Query q(dir.path(), QString::fromLatin1(c.sql));
        q.open();
        QStringList names;
        for (int i = 0; i < q.fieldCount(); ++i) names << q.field(i).name();
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(QueryTest, ResultFieldsKeepTheirColumnTypes)
{
    Query q(dir.path(), "SELECT Entrega, Valor FROM Pedido WHERE Filial = 1 ORDER BY Entrega");
    q.open();
    EXPECT_TRUE(q.fieldByName("Entrega").isNull()) << "a missing date sorts first";
    q.next();
    EXPECT_EQ(q.fieldByName("Entrega").asDate(), QDate(2026, 1, 5));
    EXPECT_EQ(q.fieldByName("Entrega").asString(), "05/01/2026");
    EXPECT_EQ(q.fieldByName("Entrega").type(), FieldType::Date);
}

TEST_F(QueryTest, DateParametersCompareWithStoredDates)
{
    Query q(dir.path(), "SELECT Numero FROM Pedido WHERE Entrega >= :d ORDER BY Filial, Numero");
    q.bindValue("d", QDate(2026, 1, 10));
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(QueryTest, NotEqualDropsNullsButEmptyTextIsNotNull)
{
    // Texts are stored blank, never NULL, so "Situacao <> 'E'" keeps a document whose status
    // was never set.
    Query q(dir.path(), "SELECT Numero FROM Pedido WHERE Filial = 1 AND Situacao <> 'E' ORDER BY Numero");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(QueryTest, CachedUpdatesNeverWriteToTheTable)
{
    Query q(dir.path(), "SELECT * FROM Pedido WHERE Filial = 1 ORDER BY Numero");
    q.open();
    EXPECT_THROW(q.edit(), DbError) << "a plain result is read-only";
    q.close();
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.setValue("Cliente", "Mudado");
    q.post();
    q.next();
    q.deleteRecord();
    EXPECT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.fieldByName("Cliente").asString(), "Mudado");

    Query check(dir.path(), "SELECT Cliente FROM Pedido WHERE Filial = 1 ORDER BY Numero");
    check.open();
    EXPECT_EQ(check.recordCount(), 3);
    EXPECT_EQ(check.fieldByName("Cliente").asString(), "Ana");
}

TEST_F(QueryTest, AWalkThatDeletesAsItGoesVisitsEachRowOnceAndStopsAtTheEnd)
{
    // Rows of branch 1 are 1, 2 and 3: deleting brings the following row under the cursor, and
    // deleting the last one reaches the end, with the one before it current.
    const struct {
        const char* name;
        QList<int> deleted;
        QList<int> visited;
        QList<int> left;
    } cases[] = {
        {"last", {3}, {1, 2, 3}, {1, 2}},
        {"lastTwo", {2, 3}, {1, 2, 3}, {1}},
        {"all", {1, 2, 3}, {1, 2, 3}, {}},
        {"middle", {2}, {1, 2, 3}, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query q(dir.path(), "SELECT Numero FROM Pedido WHERE Filial = 1 ORDER BY Numero");
        q.setCachedUpdates(true);
        q.open();
        QList<int> visited;
        for (q.first(); !q.eof();) {
            const int numero = q.fieldByName("Numero").asInteger();
            visited << numero;
            if (c.deleted.contains(numero))
                q.deleteRecord();
            else
                q.next();
        }
        EXPECT_EQ(visited, c.visited);
        QList<int> left;
        for (q.first(); !q.eof(); q.next()) left << q.fieldByName("Numero").asInteger();
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(QueryTest, ACachedAppendGoesAfterTheLastRowAndAnInsertBeforeTheCurrentOne)
{
    Query q(dir.path(), "SELECT Numero, Cliente FROM Pedido WHERE 1 = 0");
    q.setCachedUpdates(true);
    q.open();
    for (const char* cliente : {"Um", "Dois", "Tres"}) {
        q.append();
        q.setValue("Cliente", cliente);
        q.post();
    }
    q.first();
    q.next();
    q.insert();
    q.setValue("Cliente", "Antes de Dois");
    q.post();
    QStringList ordem;
    for (q.first(); !q.eof(); q.next()) ordem << q.fieldByName("Cliente").asString();
    EXPECT_EQ(ordem, (QStringList{"Um", "Antes de Dois", "Dois", "Tres"}));
}

TEST_F(QueryTest, ExecSqlChangesRowsAndEngineErrorsCarryTheirText)
{
    Query u(dir.path(), "UPDATE Pedido SET Situacao = 'E' WHERE Filial = :f");
    u.bindValue("f", 2);
    EXPECT_EQ(u.execSql(), 1);
    Query bad(dir.path(), "SELECT Nada FROM Pedido");
    try {
        bad.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Nada", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    Query dup(dir.path(), "INSERT INTO Pedido (Filial, Numero) VALUES (1, 1)");
    try {
        dup.execSql();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Key violation.");
    }
}

// A query that follows another dataset opens again and again with new values: each open reads
// the rows of its own values, also after a close, and a reopen tells the views once.
TEST_F(QueryTest, OpeningAgainReadsTheRowsOfTheValuesBoundNow)
{
    Query q(dir.path(), "SELECT Numero, Cliente FROM Pedido WHERE Filial = :Filial ORDER BY Numero");
    int changes = 0, stateChanges = 0;
    QObject::connect(&q, &Dataset::dataChanged, [&] { ++changes; });
    QObject::connect(&q, &Dataset::stateChanged, [&] { ++stateChanges; });
    struct Caso {
        int filial;
        bool reopen;
        QStringList clientes;
    };
    const Caso casos[] = {{1, false, {"Ana", "O'Neil", "Bia"}},
                          {2, true, {"Caio"}},
                          {3, true, {}},
                          {1, false, {"Ana", "O'Neil", "Bia"}},
                          {2, false, {"Caio"}}};
    for (const Caso& c : casos) {
        q.bindValue("Filial", c.filial);
        if (c.reopen) {
            changes = stateChanges = 0;
            q.reopen();
            EXPECT_EQ(changes, 1) << "filial " << c.filial;
            EXPECT_EQ(stateChanges, 0) << "open before and after";
        } else {
            q.close();
            q.open();
        }
        QStringList lidos;
        for (q.first(); !q.eof(); q.next()) lidos << q.fieldByName("Cliente").asString();
        EXPECT_EQ(lidos, c.clientes) << "filial " << c.filial;
        EXPECT_EQ(q.fieldByName("Numero").type(), FieldType::Long);
    }
}

// A table that gains a column while a query over it is kept: "SELECT *" shows the new column.
TEST_F(QueryTest, AWholeRowQueryOpenedAgainShowsAColumnAddedMeanwhile)
{
    Query q(dir.path(), "SELECT * FROM Pedido WHERE Filial = 2");
    q.open();
    EXPECT_EQ(q.fieldCount(), 6);
    q.close();
    Database::at(dir.path()).ensureTable(pedidoDef().text("Obs", 10));
    q.open();
    ASSERT_EQ(q.fieldCount(), 7);
    EXPECT_EQ(q.fieldByName("Cliente").asString(), "Caio");
    EXPECT_TRUE(q.fieldByName("Obs").asString().isEmpty());
}

// A reopen that fails (a value missing) leaves the query closed, as a close and a failed open do.
TEST_F(QueryTest, AFailedReopenLeavesTheQueryClosed)
{
    Query q(dir.path(), "SELECT Numero FROM Pedido WHERE Filial = :Filial AND Numero = :Numero");
    q.bindValue("Filial", 1);
    q.bindValue("Numero", 2);
    q.open();
    q.clearBindings();
    q.bindValue("Filial", 1);
    EXPECT_THROW(q.reopen(), DbError);
    EXPECT_FALSE(q.active());
    q.bindValue("Numero", 3);
    q.reopen();
    EXPECT_EQ(q.fieldByName("Numero").asInteger(), 3);
}

TEST_F(QueryTest, ARegisteredTableIsCreatedWhenAQueryNamesIt)
{
    registerTable(TableDef("Vazia").longInt("Codigo").key({"Codigo"}));
    Query q(dir.path(), "SELECT COUNT(*) AS N FROM Vazia");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
}

}  // namespace

namespace {

TEST_F(QueryTest, OnlyNamesInTablePositionsCreateTables)
{
    registerTable(TableDef("Coluna").longInt("Codigo").key({"Codigo"}));
    registerTable(TableDef("Juntada").longInt("Numero").key({"Numero"}));
    Query q(dir.path(), "SELECT p.Numero AS Coluna FROM Pedido p LEFT JOIN Juntada j ON j.Numero = p.Numero");
    q.open();
    EXPECT_EQ(q.recordCount(), 4);
    Database& db = Database::at(dir.path());
    EXPECT_TRUE(db.tableExists("Juntada"));
    EXPECT_FALSE(db.tableExists("Coluna")) << "a column alias is not a table";
}

TEST_F(QueryTest, ATableFirstNamedInsideAWriteTransactionJoinsIt)
{
    registerTable(TableDef("Nova").longInt("Codigo").key({"Codigo"}));
    {
        WriteTransaction unit(dir.path());
        Query q(dir.path(), "INSERT INTO Nova (Codigo) VALUES (1)");
        EXPECT_EQ(q.execSql(), 1);
    }  // the rollback takes the table's creation back with the row
    Table t(dir.path(), "Nova");
    EXPECT_NO_THROW(t.open()) << "the table is made again when next used";
    EXPECT_TRUE(t.isEmpty());
}

}  // namespace

namespace {

// A LIKE pattern made of parameters and texts has no escape character unless the statement names
// one, on every engine, also when the statement joins its parts; with ESCAPE and the patterns of
// the one helper, a backslash, '%' and '_' match themselves, also at the end of the text.
TEST(LikeTest, APatternWithABackslashMatchesTheSameOnEveryEngine)
{
    plexon::test::TempDir dir;
    Database& db = Database::at(dir.path());
    db.exec("CREATE TABLE Nomes (Nome VARCHAR(20))");
    for (const QString& nome : {QString("a\\b"), QString("ab"), QString("a\\%"), QString("a%x"), QString("a_c"),
                                QString("xa\\b"), QString("it's")})
        db.exec("INSERT INTO Nomes (Nome) VALUES (?)", {nome});
    auto matching = [&dir](const QString& sql, const QString& pattern) {
        Query q(dir.path(), sql + " ORDER BY Nome");
        q.addBindValue(pattern);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) out << q.fieldByName("Nome").asString();
        return out;
    };
    const QString plain = "SELECT Nome FROM Nomes WHERE Nome LIKE ?";
    const QString escaped = plain + kLikeEscape;
    struct Case {
        QString sql, pattern;
        QStringList rows;
    };
    const Case cases[] = {
        {plain, "a\\b", {"a\\b"}},
        {plain + " AND Nome <> ''", "a\\%", {"a\\%", "a\\b"}},
        {"SELECT Nome FROM Nomes WHERE Nome LIKE ? || '%'", "a\\", {"a\\%", "a\\b"}},
        {"SELECT Nome FROM Nomes WHERE Nome LIKE '%' || ? || '%'", "a\\b", {"a\\b", "xa\\b"}},
        {"SELECT Nome FROM Nomes WHERE Nome LIKE 'it''' || ?", "s", {"it's"}},
        {escaped, prefixPattern("a%"), {"a%x"}},
        {escaped, prefixPattern("a\\"), {"a\\%", "a\\b"}},
        {escaped, prefixPattern("a_"), {"a_c"}},
        {escaped, containsPattern("a\\b"), {"a\\b", "xa\\b"}},
        {escaped, containsPattern("\\"), {"a\\%", "a\\b", "xa\\b"}},
        {escaped, containsPattern("%"), {"a%x", "a\\%"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matching(c.sql, c.pattern), c.rows) << c.sql.toStdString() << " / " << c.pattern.toStdString();
}

}  // namespace
