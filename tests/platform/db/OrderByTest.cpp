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

// Each test gets its own temporary directory holding an eight-row Pessoa table. The set-operation
// tests add a four-row Fornecedor table to it. Queries run through lista, which appends the
// rewritten order clause.
class OrderByTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTable(TableDef("Pessoa").longInt("Codigo").text("Nome", 30).key({"Codigo"}));
        Table t(dir.path(), "Pessoa");
        t.open();
        // Codigo is incremented before each setValue, so the seven names get codes 5, 10, …, 35 in
        // list order. BRUNO is 5, ana is 15, ÁLVARO is 20 and Ana Clara is 35. The case filters
        // such as Codigo < 20 depend on these values.
        int codigo = 0;
        // The names mix upper case, lower case and accented capitals. A plain byte comparison of
        // UTF-8 would put "ana" after every upper-case name and "ÁLVARO" and "Édson" after all of
        // them.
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
    // Closing every database here happens before the fixture's dir member is destroyed along with
    // the fixture.
    void TearDown() override { Database::closeAll(); }

    // Names of a second table for the set operations: "ana" is in both, "abelha" has no city.
    void addFornecedores()
    {
        // Fornecedor's codes 1 to 4 are below every Pessoa code. A union of codes therefore still
        // ends with 100, 35, 30 when sorted descending.
        registerTable(TableDef("Fornecedor").longInt("Codigo").text("Nome", 30).text("Cidade", 20).key({"Codigo"}));
        Table t(dir.path(), "Fornecedor");
        t.open();
        const struct {
            int codigo;
            const char* nome;
            const char* cidade;
        } linhas[] = {{1, "Zebra", "Recife"}, {2, "abelha", nullptr}, {3, "Ábaco", "Olinda"}, {4, "ana", "Recife"}};
        for (const auto& l : linhas) {
            t.insert();
            t.setValue("Codigo", l.codigo);
            t.setValue("Nome", QString::fromUtf8(l.nome));
            // When cidade is null the field is never set, so "abelha" is the one supplier without
            // a city.
            if (l.cidade) t.setValue("Cidade", QString::fromUtf8(l.cidade));
            t.post();
        }
    }

    // The select and the rewritten clause are joined by a newline. resto is appended after the
    // ORDER BY, so a limit must bring its own leading space, as in " LIMIT 4". The result is the
    // campo column of every row, read as text in the order returned.
    QStringList lista(const QString& select, const QString& ordem, const QString& campo, const QString& resto = {})
    {
        Query q(dir.path(), select + QLatin1Char('\n') + foldedOrderBy(ordem) + resto);
        q.open();
        QStringList valores;
        for (q.first(); !q.eof(); q.next()) valores << q.fieldByName(campo).asString();
        return valores;
    }

    // This directory holds the tables of one test, so no rows carry over between tests.
    plexon::test::TempDir dir;
};

TEST_F(OrderByTest, NamesSortAsUsersReadThem)
{
    // "ÁLVARO" comes before "Alvaro Souza" and "ana" before "Ana Clara" because the folded shorter
    // name is a prefix of the longer one. "Édson" falls between B and Z as if it were "edson".
    EXPECT_EQ(lista("SELECT Codigo, Nome FROM Pessoa", "ORDER BY Nome", "Nome"),
              QStringList({"ÁLVARO", "Alvaro Souza", "ana", "Ana Clara", "BRUNO", "Édson", "ZULMIRA", "ZULU"}));
}

// In the third case the alias "Nome" names Codigo, so the rows come by code descending: 100 ZULU,
// 35 Ana Clara, 30 Alvaro Souza. In the fourth, Codigo > 5 leaves out BRUNO.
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
    // Only the first three rows are checked.
    for (const auto& c : casos)
        EXPECT_EQ(lista(QString::fromUtf8(c.select), c.ordem, c.campo).first(3), c.primeiros) << c.select;
}

TEST_F(OrderByTest, SetOperationsSortInTheFoldingOrder)
{
    addFornecedores();
    const QStringList todos = {"Ábaco", "abelha", "ÁLVARO", "Alvaro Souza", "ana", "Ana Clara",
                               "BRUNO", "Édson",  "Zebra",  "ZULMIRA",      "ZULU"};
    const struct {
        const char* select;
        const char* ordem;
        const char* resto;
        const char* campo;
        QStringList primeiros;
    } casos[] = {
        {"SELECT Nome FROM Pessoa UNION SELECT Nome FROM Fornecedor", "ORDER BY Nome", "", "Nome", todos},
        // every row, descending, then a limit
        {"SELECT Nome FROM Pessoa UNION ALL SELECT Nome FROM Fornecedor",
         "ORDER BY Nome DESC",
         " LIMIT 4",
         "Nome",
         {"ZULU", "ZULMIRA", "Zebra", "Édson"}},
        // the alias the first select gives
        {"SELECT Nome AS Rotulo FROM Pessoa UNION SELECT Nome FROM Fornecedor",
         "ORDER BY Rotulo",
         "",
         "Rotulo",
         {"Ábaco", "abelha", "ÁLVARO"}},
        // several terms: no city first, names descending within a city
        {"SELECT NULL AS Cidade, Nome FROM Pessoa WHERE Codigo < 20 UNION SELECT Cidade, Nome FROM Fornecedor",
         "ORDER BY Cidade, Nome DESC",
         "",
         "Nome",
         {"ZULMIRA", "BRUNO", "ana", "abelha", "Ábaco", "Zebra", "ana"}},
        // a position, and a name qualified as the second select writes it
        {"SELECT Codigo, Nome FROM Pessoa UNION SELECT Codigo, Nome FROM Fornecedor",
         "ORDER BY 2",
         "",
         "Nome",
         {"Ábaco", "abelha", "ÁLVARO", "Alvaro Souza", "ana", "ana"}},
        {"SELECT p.Nome FROM Pessoa p WHERE p.Codigo > 20 UNION ALL SELECT f.Nome FROM Fornecedor f",
         "ORDER BY f.Nome",
         "",
         "Nome",
         {"Ábaco", "abelha", "Alvaro Souza", "ana", "Ana Clara", "Édson", "Zebra", "ZULU"}},
        {"SELECT Nome FROM Pessoa EXCEPT SELECT Nome FROM Fornecedor",
         "ORDER BY Nome",
         "",
         "Nome",
         {"ÁLVARO", "Alvaro Souza", "Ana Clara", "BRUNO", "Édson", "ZULMIRA", "ZULU"}},
        {"SELECT Nome FROM Fornecedor INTERSECT SELECT Nome FROM Fornecedor WHERE Codigo > 1",
         "ORDER BY Nome",
         "",
         "Nome",
         {"Ábaco", "abelha", "ana"}},
        // numbers keep their order
        {"SELECT Codigo FROM Pessoa UNION SELECT Codigo FROM Fornecedor",
         "ORDER BY Codigo DESC",
         "",
         "Codigo",
         {"100", "35", "30"}},
        // inside a derived table, and two brackets down
        {"SELECT Nome FROM (SELECT Nome FROM Pessoa UNION SELECT Nome FROM Fornecedor "
         "ORDER BY Nome COLLATE PTBR_CI LIMIT 3) t",
         "ORDER BY Nome DESC",
         "",
         "Nome",
         {"ÁLVARO", "abelha", "Ábaco"}},
        {"SELECT Nome FROM Pessoa WHERE Nome IN (SELECT Nome FROM (SELECT Nome FROM Pessoa UNION "
         "SELECT Nome FROM Fornecedor ORDER BY Nome COLLATE PTBR_CI DESC LIMIT 3) x)",
         "ORDER BY Nome",
         "",
         "Nome",
         {"ZULMIRA", "ZULU"}},
    };
    for (const auto& c : casos) {
        const QStringList valores = lista(QString::fromUtf8(c.select), c.ordem, c.campo, c.resto);
        // mid checks a prefix of the expected length and still yields a list when fewer rows come
        // back, so a short result fails the comparison instead of the call.
        EXPECT_EQ(valores.mid(0, c.primeiros.size()), c.primeiros) << c.select;
    }
}

// Each case must give all eight names in the folding order: by position 2, which is Nome, and
// through DISTINCT with a plain or aliased qualified column.
TEST_F(OrderByTest, PositionsAndDistinctSelectsSortInTheFoldingOrder)
{
    const QStringList todos = {"ÁLVARO", "Alvaro Souza", "ana", "Ana Clara", "BRUNO", "Édson", "ZULMIRA", "ZULU"};
    const struct {
        const char* select;
        const char* ordem;
        const char* campo;
    } casos[] = {
        {"SELECT Codigo, Nome FROM Pessoa", "ORDER BY 2", "Nome"},
        {"SELECT DISTINCT Nome FROM Pessoa", "ORDER BY Nome", "Nome"},
        {"SELECT DISTINCT p.Nome AS Rotulo, p.Codigo FROM Pessoa p", "ORDER BY p.Nome, p.Codigo", "Rotulo"},
    };
    for (const auto& c : casos) EXPECT_EQ(lista(c.select, c.ordem, c.campo), todos) << c.select;
}

TEST_F(OrderByTest, NumbersKeepTheirNumericOrder)
{
    const QStringList codigos = lista("SELECT Codigo FROM Pessoa", "Order by Codigo", "Codigo");
    // In text order "100" would sort before "15", so seeing it last shows the code column kept
    // numeric order.
    EXPECT_EQ(codigos.last(), "100");
}

// The rewrite puts COLLATE PTBR_CI after each term and before its direction, upper-cases the
// keywords and trims the spaces. A term that already has a COLLATE is left alone, and an empty
// text or a clause that is not ORDER BY comes back unchanged.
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
    // The rewritten clause must match exactly, spacing and case included.
    for (const auto& c : casos) EXPECT_EQ(foldedOrderBy(QString::fromUtf8(c.antes)), QString::fromUtf8(c.depois));
}

}  // namespace
