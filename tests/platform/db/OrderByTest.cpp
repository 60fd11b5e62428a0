// Order clauses in the folding order: names listed as users read them, whatever their case
// and accents, with numbers still in numeric order.
#include "platform/db/Database.h"
#include "platform/db/OrderBy.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DatabaseServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace plexon::db;

namespace {

class OrderByTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTable(TableDef("Pessoa").longInt("Codigo").text("Nome", 30).key({"Codigo"}));
        Table t(dir.path(), "Pessoa");
        t.open();
        int codigo = 0;
        for (const char* nome : {"BRUNO", "ZULMIRA", "ana", "ÁLVARO", "Édson", "Alvaro Souza", "Ana Clara"}) {
            t.insert();
            t.setValue("Codigo", codigo += 5);
            t.setValue("Nome", QString::fromUtf8(nome));
            t.post();
        }
        t.insert();  // 100 sorts after 35 in numeric order, before it in text order
        t.setValue("Codigo", 100);
        t.setValue("Nome", "ZULU");
        t.post();
    }
    void TearDown() override { Database::closeAll(); }

    QStringList lista(const QString& select, const QString& ordem, const QString& campo)
    {
        Query q(dir.path(), select + QLatin1Char('\n') + foldedOrderBy(ordem));
        q.open();
        QStringList valores;
        for (q.first(); !q.eof(); q.next()) valores << q.fieldByName(campo).asString();
        return valores;
    }

    plexon::test::TempDir dir;
};

TEST_F(OrderByTest, NamesSortAsUsersReadThem)
{
    EXPECT_EQ(lista("SELECT Codigo, Nome FROM Pessoa", "ORDER BY Nome", "Nome"),
              QStringList({"ÁLVARO", "Alvaro Souza", "ana", "Ana Clara", "BRUNO", "Édson", "ZULMIRA", "ZULU"}));
}

TEST_F(OrderByTest, AnAliasOfTheSelectSortsInTheSameOrder)
{
    const struct {
        const char* select;
        const char* ordem;
        const char* campo;
        QStringList primeiros;
    } casos[] = {
        // lower-case keywords, descending
        {"SELECT Codigo, Nome as Descricao FROM Pessoa",
         "oRDER BY DESCRICAO desc",
         "Descricao",
         {"ZULU", "ZULMIRA", "Édson"}},
        // an expression named without AS, then a number
        {"SELECT Codigo, UPPER(Nome) Maiusculo FROM Pessoa",
         "ORDER BY Maiusculo, Codigo",
         "Maiusculo",
         {"ÁLVARO", "ALVARO SOUZA", "ANA"}},
        // a quoted alias that shadows a column: the select's expression counts
        {"SELECT Codigo AS \"Nome\", Nome AS Outro FROM Pessoa",
         "ORDER BY \"Nome\" DESC",
         "Outro",
         {"ZULU", "Ana Clara", "Alvaro Souza"}},
        // an alias in a subquery of the FROM, ordered outside
        {"SELECT Rotulo FROM (SELECT Codigo, Nome AS Rotulo FROM Pessoa WHERE Codigo > 5) p",
         "ORDER BY Rotulo",
         "Rotulo",
         {"ÁLVARO", "Alvaro Souza", "ana"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(lista(QString::fromUtf8(c.select), c.ordem, c.campo).first(3), c.primeiros) << c.select;
}

TEST_F(OrderByTest, NumbersKeepTheirNumericOrder)
{
    const QStringList codigos = lista("SELECT Codigo FROM Pessoa", "Order by Codigo", "Codigo");
    EXPECT_EQ(codigos.last(), "100");
}

TEST_F(OrderByTest, ClauseRewriting)
{
    const struct {
        const char* antes;
        const char* depois;
    } casos[] = {
        {"ORDER BY NOME", "ORDER BY NOME COLLATE PTBR_CI"},
        {"  order by Cidade, Nome DESC ", "ORDER BY Cidade COLLATE PTBR_CI, Nome COLLATE PTBR_CI DESC"},
        {"Order by Endereco, Numero, Complemento",
         "ORDER BY Endereco COLLATE PTBR_CI, Numero COLLATE PTBR_CI, Complemento COLLATE PTBR_CI"},
        {"ORDER BY substr(Nome, 1, 3) asc", "ORDER BY substr(Nome, 1, 3) COLLATE PTBR_CI asc"},
        {"ORDER BY Nome COLLATE BINARY", "ORDER BY Nome COLLATE BINARY"},
        {"", ""},
        {"GROUP BY Nome", "GROUP BY Nome"},
    };
    for (const auto& c : casos) EXPECT_EQ(foldedOrderBy(QString::fromUtf8(c.antes)), QString::fromUtf8(c.depois));
}

}  // namespace
