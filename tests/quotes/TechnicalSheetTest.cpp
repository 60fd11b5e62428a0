// Expanding a group's technical sheet into subgroup rows: order, numbering, quantities and
// prices; replacing the generated rows only; variants; the checks of installation 224; and the
// reservation of the generated rows of a service order.
#include "LevelFixture.h"
#include "quotes/TechnicalSheet.h"
#include "support/TableChecks.h"

namespace plexon::test {
namespace {

using core::Currency;
using quotes::DocumentKey;
using quotes::GrupoFicha;

// Every test starts from LevelFixture's state plus the sheet that fichaDeExemplo writes for
// product 10; the component products 20 and 30 and their prices in the expected rows come from
// that sheet, not from the tests.
class TechnicalSheetTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // Called after LevelFixture::SetUp, so the sample sheet is written onto the state the base
        // prepares.
        fichaDeExemplo();
    }
    // One generated row as read back. The defaulted == lets EXPECT_EQ compare whole lists field by
    // field, including the three leading spaces of the description.
    struct Gerada {
        int item, nivel2, codReduz;
        double quantidade, preco, total;
        QString descricao;
        bool operator==(const Gerada&) const = default;
    };
    // Only rows of the given Tipo with Origem 'F' are read. That leaves out the group row and
    // hand-made rows (Origem ""), and the list comes back in subgroup order.
    QList<Gerada> geradas(const QString& tipo = "Orc")
    {
        db::Query q(QStringLiteral("Brixel"),
                    QStringLiteral("SELECT Item, Nivel2, Cod_Reduz, Quantidade, PrecoUniLiq, TotalItem, Descr_Prod"
                                   " FROM OrcaOfii WHERE Tipo = ? AND Origem = 'F' ORDER BY Nivel2"));
        q.addBindValue(tipo);
        q.open();
        QList<Gerada> g;
        for (q.first(); !q.eof(); q.next())
            g.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asInteger(), q.field(3).asFloat(),
                      q.field(4).asFloat(), q.field(5).asFloat(), q.field(6).asString()});
        return g;
    }
    // The group every default test expands: product 10 with the empty variant, and only the
    // quantity varying. Currency::fromDouble turns that quantity into the type GrupoFicha holds.
    GrupoFicha grupo(double quantidade) { return {1, "Peca", 10, "", Currency::fromDouble(quantidade)}; }
    const DocumentKey orc{1, "Orc", 1};
};

TEST_F(TechnicalSheetTest, ComponentsFollowTheirProductGroupThenTheirOrderAfterTheHighestSubgroup)
{
    // Items 1 and 2 already exist and subgroup 1 is taken, so the generated rows start at item 3
    // and subgroup 2. Quantities are the component's times the group's 2: 10 × 2 = 20 screws at
    // 0,25 gives 5, and 4 × 2 = 8 of PECA B at 7 gives 56.
    linha({.item = 1, .nivel1 = 1, .quantidade = 2, .codReduz = 10});
    linha({.item = 2, .nivel1 = 1, .nivel2 = 1, .origem = "", .codReduz = 99});  // entered by hand
    produto(40, "PARAFUSO", "002", 0.25);
    componente(10, "", 3, 40, 10);  // an earlier product group comes first whatever its order
    EXPECT_EQ(quotes::ExpandeFichaTecnica(banco(), orc, grupo(2), false), 3);
    const QList<Gerada> esperadas{{3, 2, 40, 20, 0.25, 5, "   PARAFUSO"},
                                  {4, 3, 30, 8, 7, 56, "   PECA B"},
                                  {5, 4, 20, 3, 12.5, 37.5, "   PECA A"}};
    EXPECT_EQ(geradas(), esperadas);
    // Every generated row inherits level 1, Nivel3 0, the item type "Peca" and unit UN, and its
    // gross price equals its net price.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Origem = 'F' AND (Nivel1 <> 1 OR Nivel3 <> 0"
                    " OR TipoItem <> 'Peca' OR Unid_Pad <> 'UN' OR PrecoUniBru <> PrecoUniLiq)"),
              0);
    EXPECT_EQ(valor("SELECT Referencia FROM OrcaOfii WHERE Cod_Reduz = 30").toString(), "REF30");
}

TEST_F(TechnicalSheetTest, SavingTheChangedGroupAgainReplacesOnlyTheGeneratedRows)
{
    linha({.item = 1, .nivel1 = 1, .quantidade = 2, .codReduz = 10});
    quotes::ExpandeFichaTecnica(banco(), orc, grupo(2), false);  // items 2, 3 at subgroups 1, 2
    linha({.item = 4, .nivel1 = 1, .nivel2 = 3, .origem = "", .codReduz = 99});
    // Replacing removes the two rows generated before, but the hand-made item 4 at subgroup 3
    // stays. New numbering goes past the highest, to items 5 and 6 at subgroups 4 and 5, and
    // quantities follow the new group quantity of 1 (4 and 1,5). That leaves 4 rows: the group,
    // the hand-made row and two generated ones.
    EXPECT_EQ(quotes::ExpandeFichaTecnica(banco(), orc, grupo(1), true), 2);
    const QList<Gerada> esperadas{{5, 4, 30, 4, 7, 28, "   PECA B"}, {6, 5, 20, 1.5, 12.5, 18.75, "   PECA A"}};
    EXPECT_EQ(geradas(), esperadas);
    EXPECT_EQ(conta("SELECT Nivel2 FROM OrcaOfii WHERE Item = 4"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 4);
}

TEST_F(TechnicalSheetTest, AnEmptyVariantTakesEmptyAndNullComponentsAndANamedOneOnlyItsOwn)
{
    componente(10, QVariant(QMetaType(QMetaType::QString)), 3, 20, 1);  // variant left NULL
    ficha(10, "B");
    componente(10, "B", 1, 30, 2);
    linha({.item = 1, .nivel1 = 1, .quantidade = 1, .codReduz = 10});
    // The empty variant takes the sheet's empty-variant components and the NULL one, 3 rows.
    // Variant "B" then replaces them with its single component: 1 × 2 = 2 at 7 gives 14.
    EXPECT_EQ(quotes::ExpandeFichaTecnica(banco(), orc, grupo(1), false), 3);
    EXPECT_EQ(quotes::ExpandeFichaTecnica(banco(), orc, {1, "Peca", 10, "B", 1}, true), 1);
    EXPECT_EQ(geradas(), (QList<Gerada>{{2, 1, 30, 2, 7, 14, "   PECA B"}}));
}

TEST_F(TechnicalSheetTest, NoSheetOrAMissingComponentProductGeneratesNothingForIt)
{
    linha({.item = 1, .nivel1 = 1, .quantidade = 1, .codReduz = 20});
    // Product 20 has no sheet, and product 10 has no variant "Z", so nothing is generated.
    EXPECT_EQ(quotes::ExpandeFichaTecnica(banco(), orc, {1, "Peca", 20, "", 1}, false), 0);
    EXPECT_EQ(quotes::ExpandeFichaTecnica(banco(), orc, {1, "Peca", 10, "Z", 1}, false), 0);  // no such variant
    componente(10, "", 5, 777, 1);                                                            // product gone
    // The component whose product is missing is skipped, and the sheet's other two still generate.
    EXPECT_EQ(quotes::ExpandeFichaTecnica(banco(), orc, grupo(1), false), 2);
}

TEST_F(TechnicalSheetTest, RemovingTheGroupsRowsKeepsRowsOfOtherGroupsAndHandMadeOnes)
{
    linha({.item = 1, .nivel1 = 1, .quantidade = 1, .codReduz = 10});
    quotes::ExpandeFichaTecnica(banco(), orc, grupo(1), false);
    linha({.item = 4, .nivel1 = 1, .nivel2 = 3, .origem = "", .codReduz = 99});
    linha({.item = 5, .nivel1 = 2, .nivel2 = 1, .origem = "F", .codReduz = 20});
    // Only the two rows generated for level 1 and "Peca" go. Item 5 (level 2) and the hand-made
    // item 4 stay, beside the group row.
    EXPECT_EQ(quotes::RemoveLinhasFicha(banco(), orc, 1, "Peca"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 3);
}

TEST_F(TechnicalSheetTest, GeneratedRowsOfAServiceOrderHoldTheirStockUntilReplacedOrRemoved)
{
    const DocumentKey osv{1, "Osv", 1};
    linha({.tipo = "Osv", .item = 1, .nivel1 = 1, .quantidade = 2, .codReduz = 10});
    quotes::ExpandeFichaTecnica(banco(), osv, grupo(2), false);
    // A service order reserves each generated quantity. Replacing it releases the old quantities
    // and reserves the new (8 becomes 4, 3 becomes 1,5), and removing it releases them all.
    EXPECT_EQ(reservado(30), 8);
    EXPECT_EQ(reservado(20), 3);
    quotes::ExpandeFichaTecnica(banco(), osv, grupo(1), true);
    EXPECT_EQ(reservado(30), 4);
    EXPECT_EQ(reservado(20), 1.5);
    quotes::RemoveLinhasFicha(banco(), osv, 1, "Peca");
    EXPECT_EQ(reservado(30), 0);
    EXPECT_EQ(reservado(20), 0);
    quotes::ExpandeFichaTecnica(banco(), orc, grupo(2), false);  // a quote reserves nothing
    EXPECT_EQ(reservado(30), 0);
}

TEST_F(TechnicalSheetTest, ProgramsExpandingIntoOneDocumentAtOnceNeverShareAnItemOrSubgroupNumber)
{
    linha({.item = 1, .nivel1 = 1, .quantidade = 1, .codReduz = 10});
    const int programas = 4, cada = 10;
    int linhas = 0;
    for (const QByteArray& saida :
         rodaWorkers(programas, {"expand", db::aliases::resolve("Brixel"), QString::number(cada), "10"}))
        linhas += saida.trimmed().toInt();
    // Four programs expanding ten times each at two rows a time give 80 rows. Item 1 is the group
    // row, so the items must run from 2 to 81 and the subgroups from 1 to 80, with no number
    // shared or skipped.
    const int geradas = programas * cada * 2;  // two components a sheet
    EXPECT_EQ(linhas, geradas);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Item) FROM OrcaOfii WHERE Origem = 'F'"), geradas);
    EXPECT_EQ(conta("SELECT MAX(Item) FROM OrcaOfii"), geradas + 1);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Nivel2) FROM OrcaOfii WHERE Origem = 'F'"), geradas);
    EXPECT_EQ(conta("SELECT MAX(Nivel2) FROM OrcaOfii"), geradas);
}

// nome becomes the test's name. An empty mensagem means the row is accepted.
struct CasoRecusa {
    const char* nome;
    int instalacao;
    const char* modo;
    int produto;
    const char* variante;
    const char* mensagem;
};

class SheetRefusalTest : public TechnicalSheetTest, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(SheetRefusalTest, OnlyInstallation224RefusesNewRows)
{
    const CasoRecusa& c = GetParam();
    // The refusal text is compared as UTF-8 because the messages carry accents. An accepted row
    // gives an empty string.
    EXPECT_EQ(quotes::recusaPorFicha(banco(), c.instalacao, c.modo, 1, c.produto, c.variante),
              QString::fromUtf8(c.mensagem));
}

// At installation 224, mode I1 needs a sheet for that product and variant, and mode I2 is refused
// when there is one. Modes I3 and A are accepted, and installation 81 accepts everything.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetRefusalTest,
    ::testing::Values(
        CasoRecusa{"GroupWithSheet", 224, "I1", 10, "", ""},
        CasoRecusa{"GroupWithoutSheet", 224, "I1", 20, "", "Grupo sem Ficha Técnica não pode ser incluído."},
        CasoRecusa{"GroupOfAnotherVariant", 224, "I1", 10, "B", "Grupo sem Ficha Técnica não pode ser incluído."},
        CasoRecusa{"SubgroupWithSheet", 224, "I2", 10, "", "Subgrupo com Ficha Técnica não pode ser incluído."},
        CasoRecusa{"SubgroupWithoutSheet", 224, "I2", 20, "", ""}, CasoRecusa{"ItemWithSheet", 224, "I3", 10, "", ""},
        CasoRecusa{"ChangedRow", 224, "A", 20, "", ""}, CasoRecusa{"OtherInstallation", 81, "I1", 20, "", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

class LevelEditorTableDefinition : public TableDefinitionTest {
protected:
    // Only the level editor's tables are registered; each parameter below names one of them.
    void SetUp() override { quotes::registerLevelEditorTables(); }
};

TEST_P(LevelEditorTableDefinition, CreatesStoresAndKeepsItsKeyUnique)
{
    checkParamTable();
}

// tableParamName turns each table name into the instance's name.
INSTANTIATE_TEST_SUITE_P(AllTables, LevelEditorTableDefinition,
                         ::testing::Values("FICHATEC", "Fichatit", "Profissionais", "Aplicacoes"), tableParamName);

}  // namespace
}  // namespace plexon::test
