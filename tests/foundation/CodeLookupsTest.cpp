// How the rows of a lookup query become a combo's items, in each of the styles the forms use.
#include "core/Contexto.h"
#include "foundation/CodeLookups.h"
#include "platform/db/Database.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QComboBox>

namespace plexon::test {
namespace {

using foundation::LookupItems;

// One placeholder takes the branch. Ordering by code puts the items as 5 then 9.
const QString kClientesDaFilial =
    QStringLiteral("SELECT Cod_Clifor, NOME, TELEFONE1 FROM Clifor WHERE Filial = ? ORDER BY Cod_Clifor");
// The data role under which a kept column's value is stored on its item.
constexpr int kPapelFone = Qt::UserRole + 1;

class CodeLookupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ANA has padding spaces and no phone. BRUNO has phone 4444. The branch 2 row must not
        // appear while FilialAtual is 1.
        db::aliases::set(QStringLiteral("Brixel"), install.companyFolder("Plexon\\Emp1"));
        core::contexto() = {};
        core::contexto().FilialAtual = 1;
        insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 5}, {"NOME", " ANA "}});
        insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 9}, {"NOME", "BRUNO"}, {"TELEFONE1", "4444"}});
        insertRow("Brixel", "Clifor", {{"Filial", 2}, {"Cod_Clifor", 7}, {"NOME", "OUTRA FILIAL"}});
    }
    static QStringList textos(const QComboBox& c)
    {
        QStringList t;
        for (int i = 0; i < c.count(); ++i) t << c.itemText(i);
        return t;
    }

    StateGuard state;
    TestInstall install;
};

TEST_F(CodeLookupsTest, EachStyleGivesItsTextsForTheBranchRows)
{
    const struct {
        const char* caso;
        LookupItems estilo;
        QStringList textos;
    } casos[] = {
        {"plain", {}, {"ANA - ", "BRUNO - 4444"}},
        {"null left out", {.skipNull = true}, {"ANA", "BRUNO - 4444"}},
        {"untrimmed", {.skipNull = true, .trimmed = false}, {" ANA ", "BRUNO - 4444"}},
        {"separator and empty item", {.separator = "-", .emptyItem = true}, {"", "ANA-", "BRUNO-4444"}},
        {"phone kept", {.kept = {{"TELEFONE1", kPapelFone}}}, {"ANA", "BRUNO"}},
    };
    // The cases traced for ANA, whose phone is null: plain style gives "ANA - ", skipNull drops
    // the " - " part, trimmed = false keeps " ANA ", and the "-" separator joins the parts with
    // nothing around it. A kept column becomes item data instead of text.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QComboBox combo;
        // "ANTIGO" appears in no expected list, so filling replaces the combo's existing items.
        combo.addItem("ANTIGO", 1);
        foundation::fillLookupItems(&combo, kClientesDaFilial, foundation::branchValues(kClientesDaFilial), c.estilo);
        EXPECT_EQ(textos(combo), c.textos);
        // With the empty item first, both codes move down by one index.
        const int primeiro = c.estilo.emptyItem ? 1 : 0;
        if (c.estilo.emptyItem) {
            EXPECT_EQ(combo.itemData(0), QVariant());
        }
        EXPECT_EQ(combo.itemData(primeiro), 5);
        EXPECT_EQ(combo.itemData(primeiro + 1), 9);
    }
}

TEST_F(CodeLookupsTest, KeptColumnsTravelWithTheirItems)
{
    QComboBox combo;
    // Explicit values select branch 2, so only that branch's row appears.
    foundation::fillLookupItems(&combo, kClientesDaFilial, {2}, {.kept = {{"TELEFONE1", kPapelFone}}});
    EXPECT_EQ(textos(combo), QStringList{"OUTRA FILIAL"});
    EXPECT_EQ(combo.itemData(0), 7);

    // The refill replaces the branch 2 item. BRUNO, at index 1, carries "4444" under the kept
    // role.
    foundation::fillLookupItems(&combo, kClientesDaFilial, {1}, {.kept = {{"TELEFONE1", kPapelFone}}});
    EXPECT_EQ(combo.itemData(1, kPapelFone).toString(), "4444");
}

TEST_F(CodeLookupsTest, OnlyAQueryWithAPlaceholderTakesTheBranch)
{
    EXPECT_EQ(foundation::branchValues(kClientesDaFilial), QVariantList{1});
    // A query with no placeholder gets no branch value.
    EXPECT_TRUE(foundation::branchValues(QStringLiteral("SELECT Codigo, Nome FROM Resptec")).isEmpty());
}

}  // namespace
}  // namespace plexon::test
