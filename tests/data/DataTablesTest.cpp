/*
 * Tests the shared data model that data::registerDataTables sets up. A parameterized suite runs
 * the common table checks on every table the call registers. One test checks that registering
 * twice leaves the registry unchanged and that each name the forms use resolves with a ".DB"
 * suffix. The NameOrder fixture registers the model, fills tables in its own temporary folder and
 * reads them back through a named index. It closes every database after each test, so reads in a
 * later test do not reuse a connection from an earlier one.
 */
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "support/DatabaseServer.h"
#include "support/TableChecks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace plexon;

using DataTableDefinition = test::TableDefinitionTest;

// Each instance gets one registered table name as its parameter, and checkParamTable runs the
// checks named in the test title against that table.
TEST_P(DataTableDefinition, CreatesStoresAndKeepsItsKeyUnique)
{
    checkParamTable();
}

// test::registeredTableNames builds the parameter list from data::registerDataTables, so every
// table that function registers gets its own instance, and test::tableParamName labels each
// instance.
INSTANTIATE_TEST_SUITE_P(AllTables, DataTableDefinition,
                         ::testing::ValuesIn(test::registeredTableNames(data::registerDataTables)),
                         test::tableParamName);

TEST(DataTables, RegistersTheSharedModelOnceWithTheNamesTheFormsUse)
{
    data::registerDataTables();
    const QStringList first = db::registeredTables();
    // A second call must give exactly the list the first call gave, so repeated registration
    // neither duplicates nor drops a table.
    data::registerDataTables();
    EXPECT_EQ(db::registeredTables(), first);
    // Each name is looked up with ".DB" appended, and streaming the name into the failure message
    // shows which name failed to resolve.
    for (const char* name : {"Empresa",
                             "Filial",
                             "Filial2",
                             "Estoqcfg",
                             "Escricfg",
                             "CRECFG",
                             "FATURCFG",
                             "PEDIDCFG",
                             "CONTCFG",
                             "Acesso",
                             "LIMITCOD",
                             "FaturCfg_Numeracoes",
                             "CodListaServicosISS",
                             "Clifor",
                             "Clifor2",
                             "FILHOS",
                             "Sped_AlteraClifor",
                             "VENDEDOR",
                             "CLPRVEND",
                             "Transpor",
                             "Regiao",
                             "Praca",
                             "MUNIC",
                             "PAISES",
                             "Conniv1",
                             "Conniv8",
                             "ESTNIV2",
                             "Estproma",
                             "SLDPR",
                             "HISTEST",
                             "NOMLISTA",
                             "ObseProd",
                             "estproma_FCI",
                             "ALIQBASE_Importacao",
                             "CodListaServicos"})
        EXPECT_NE(db::findTableDef(QString::fromLatin1(name) + ".DB"), nullptr) << name;
}

namespace {

// Each test in this fixture works in a fresh temporary folder, with the model registered before
// the test body runs.
class NameOrder : public ::testing::Test {
protected:
    void SetUp() override { data::registerDataTables(); }
    void TearDown() override { db::Database::closeAll(); }

    // Names of the table's rows in the order of `index`, within the range `range`.
    QStringList namesInOrder(const QString& table, const QString& index, const QString& nameField,
                             const QVariantList& range = {})
    {
        // A new Table on the same folder reads back what earlier Table objects posted and then
        // closed, so callers close their writer before calling this.
        db::Table t(dir.path(), table);
        // The index is chosen before open(), while the range is applied only after open().
        t.setIndexName(index);
        t.open();
        // An empty range reads every row in index order. The value {1} used below limits the read
        // to branch 1, which drops "Aaron" of branch 2 and leaves the eight names the test
        // expects.
        if (!range.isEmpty()) t.setRange(range);
        QStringList names;
        for (t.first(); !t.eof(); t.next()) names << t.value(nameField).toString();
        return names;
    }
    // The folder belongs to the fixture, so every table opened by one test shares it.
    test::TempDir dir;
};

TEST_F(NameOrder, NamesOfABranchIgnoreCaseAndAccents)
{
    // Customers, sellers and products list by name within the branch, as the forms show them.
    const struct {
        const char* table;
        const char* codeField;
        const char* nameField;
        const char* index;
    } lists[] = {{"Clifor", "Cod_Clifor", "NOME", "Nome do Cliente/Fornecedo"},
                 {"VENDEDOR", "Cod_Vende", "NOME_VENDE", "Nome"},
                 {"Estproma", "Cod_Reduz", "NOME1", "Nome"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.table);
        db::Table t(dir.path(), l.table);
        t.open();
        // Codes run from 1 to 9 in insertion order, so every row has a distinct key even when the
        // names are equal apart from case, as with "ÉDSON" and "Édson".
        int code = 0;
        for (const auto& [filial, nome] : std::initializer_list<std::pair<int, QString>>{{1, "Zé Oficina"},
                                                                                         {1, "ângela"},
                                                                                         {2, "Aaron"},
                                                                                         {1, "Álvaro"},
                                                                                         {1, "bruno"},
                                                                                         {1, "ÉDSON"},
                                                                                         {1, "alberto"},
                                                                                         {1, "Ana"},
                                                                                         {1, "Édson"}}) {
            t.insert();
            t.setValue("Filial", filial);
            t.setValue(l.codeField, ++code);
            t.setValue(l.nameField, nome);
            t.post();
        }
        // The table is closed before namesInOrder opens a second Table on the same folder.
        t.close();
        const QStringList names = namesInOrder(l.table, l.index, l.nameField, {1});
        ASSERT_EQ(names.size(), 8);
        // Ignoring case and accents gives the order alb < alv < ana < ang < bru, whatever the
        // first letter's case or accent.
        EXPECT_EQ(names.mid(0, 5), (QStringList{"alberto", "Álvaro", "Ana", "ângela", "bruno"}));
        // The two spellings of Édson compare equal, so their relative order is not fixed, and
        // lower-casing the joined pair accepts either order.
        EXPECT_EQ(names.mid(5, 2).join('|').toLower(), QStringLiteral("édson|édson"));  // same name, either case
        EXPECT_EQ(names.last(), QStringLiteral("Zé Oficina"));
    }
}

// A company folder made before the product list's orders ended with the situation: opening the
// product table makes each of those indexes again, as the engine itself now holds it, and the
// list still reads the branch's products in order.
TEST_F(NameOrder, AFolderMadeWithTheEarlierProductListIndexesGetsTheSituationInEachOrder)
{
    // These are the eight product orders expected to include SITUACAO once the table is opened
    // with the current definition.
    const QStringList ordens = {"Codigo",           "Nome",       "Classificacao", "Classificacao fiscal",
                                "Nivel / Alfa",     "referencia do produto", "Marca do produto", "Ref Fornec"};
    // This copies the current Estproma definition, then removes SITUACAO and all exact fields from
    // every index to rebuild the earlier layout.
    db::TableDef anterior = *db::findTableDef("Estproma");
    for (db::IndexDef& idx : anterior.indexes) {
        idx.fields.removeAll(QStringLiteral("SITUACAO"));
        idx.exactFields.clear();
    }
    {
        db::Database& banco = db::Database::at(dir.path());
        // The older schema is created directly, and the rows are inserted with plain SQL so that
        // no Table code touches the indexes.
        db::ensureTableSchema(banco, anterior);
        db::WriteTransaction unidade(banco);
        db::Statement& produto =
            banco.prepare("INSERT INTO Estproma (Filial, Cod_Reduz, NOME1, Nivel1, SITUACAO) VALUES (1, ?, ?, ?, ?)");
        for (const auto& [codigo, nome, situacao] : std::initializer_list<std::tuple<int, const char*, const char*>>{
                 {1, "PORCA", "1"}, {2, "ARRUELA", "0"}, {3, "BUCHA", "1"}}) {
            // Nivel1 is "0" followed by the code, so product 1 gets "01" and product 3 gets "03".
            produto.bindAll({codigo, QString::fromLatin1(nome), QStringLiteral("0%1").arg(codigo),
                             QString::fromLatin1(situacao)});
            produto.step();
            produto.reset();
        }
        unidade.commit();
    }
    // Closing here makes the next open of Estproma start from the older schema on disk.
    db::Database::closeAll();

    // ARRUELA has situation "0" and is still listed, so the branch range returns every branch-1
    // product, in the order 01, 02, 03.
    EXPECT_EQ(namesInOrder("Estproma", "Classificacao", "NOME1", {1}), (QStringList{"PORCA", "ARRUELA", "BUCHA"}));
    // What the engine holds, not what the program noted of it.
    db::Query feitos(dir.path(), test::onDatabaseServer()
                                     ? "SELECT indexname AS N, indexdef AS D FROM pg_indexes "
                                       "WHERE schemaname = current_schema() AND lower(tablename) = 'estproma'"
                                     : "SELECT name AS N, sql AS D FROM sqlite_master "
                                       "WHERE type = 'index' AND lower(tbl_name) = 'estproma'");
    feitos.open();
    QStringList comSituacao;
    // The index definition must mention SITUACAO in any case. The text between the first and
    // second dot of the index name is kept in lower case, so a name like "Estproma.Nome" gives
    // "nome".
    for (feitos.first(); !feitos.eof(); feitos.next())
        if (feitos.fieldByName("D").asString().contains("SITUACAO", Qt::CaseInsensitive))
            comSituacao << feitos.fieldByName("N").asString().section('.', 1).toLower();
    comSituacao.sort();
    QStringList esperados;
    // Both lists are lower-cased and sorted, so the comparison ignores the order in which the
    // engine lists its indexes.
    for (const QString& ordem : ordens) esperados << ordem.toLower();
    esperados.sort();
    EXPECT_EQ(comSituacao, esperados);
    // Running the schema check again with the current definition must report no change, because
    // opening the table already rebuilt the indexes to match it.
    EXPECT_FALSE(db::ensureTableSchema(db::Database::at(dir.path()), *db::findTableDef("Estproma")).changed);
}

TEST_F(NameOrder, CountriesByName)
{
    db::Table paises(dir.path(), "PAISES");
    paises.open();
    // Codes are strings, "0000" among them, and each name is inserted only once.
    for (const auto& [codigo, nome] : std::initializer_list<std::pair<QString, QString>>{{"1058", "BRASIL"},
                                                                                         {"0639", "ARGENTINA"},
                                                                                         {"1589", "CHILE"},
                                                                                         {"0230", "ÁFRICA DO SUL"},
                                                                                         {"8451", "URUGUAI"},
                                                                                         {"0000", "alemanha"}}) {
        paises.insert();
        paises.setValue("CODIGO", codigo);
        paises.setValue("NOME", nome);
        paises.post();
    }
    paises.close();
    // No range is given, so every country is read through ID_NOME. "ÁFRICA DO SUL" comes before
    // "alemanha" because af < al once accents and case are ignored.
    EXPECT_EQ(namesInOrder("PAISES", "ID_NOME", "NOME"),
              (QStringList{"ÁFRICA DO SUL", "alemanha", "ARGENTINA", "BRASIL", "CHILE", "URUGUAI"}));
}

}  // namespace
