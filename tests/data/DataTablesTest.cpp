#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TableChecks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace plexon;

using DataTableDefinition = test::TableDefinitionTest;

TEST_P(DataTableDefinition, CreatesStoresAndKeepsItsKeyUnique)
{
    checkParamTable();
}

INSTANTIATE_TEST_SUITE_P(AllTables, DataTableDefinition,
                         ::testing::ValuesIn(test::registeredTableNames(data::registerDataTables)),
                         test::tableParamName);

TEST(DataTables, RegistersTheSharedModelOnceWithTheNamesTheFormsUse)
{
    data::registerDataTables();
    const QStringList first = db::registeredTables();
    data::registerDataTables();
    EXPECT_EQ(db::registeredTables(), first);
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

class NameOrder : public ::testing::Test {
protected:
    void SetUp() override { data::registerDataTables(); }
    void TearDown() override { db::Database::closeAll(); }

    // Names of the table's rows in the order of `index`, within the range `range`.
    QStringList namesInOrder(const QString& table, const QString& index, const QString& nameField,
                             const QVariantList& range = {})
    {
        db::Table t(dir.path(), table);
        t.setIndexName(index);
        t.open();
        if (!range.isEmpty()) t.setRange(range);
        QStringList names;
        for (t.first(); !t.eof(); t.next()) names << t.value(nameField).toString();
        return names;
    }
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
        t.close();
        const QStringList names = namesInOrder(l.table, l.index, l.nameField, {1});
        ASSERT_EQ(names.size(), 8);
        EXPECT_EQ(names.mid(0, 5), (QStringList{"alberto", "Álvaro", "Ana", "ângela", "bruno"}));
        EXPECT_EQ(names.mid(5, 2).join('|').toLower(), QStringLiteral("édson|édson"));  // same name, either case
        EXPECT_EQ(names.last(), QStringLiteral("Zé Oficina"));
    }
}

TEST_F(NameOrder, CountriesByName)
{
    db::Table paises(dir.path(), "PAISES");
    paises.open();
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
    EXPECT_EQ(namesInOrder("PAISES", "ID_NOME", "NOME"),
              (QStringList{"ÁFRICA DO SUL", "alemanha", "ARGENTINA", "BRASIL", "CHILE", "URUGUAI"}));
}

}  // namespace
