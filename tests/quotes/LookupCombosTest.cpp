// The editors' lookup combos: texts and kept columns from the query, the branch bound, and a
// refill that keeps what the user chose.
#include "LevelFixture.h"
#include "quotes/LookupCombos.h"

#include <QComboBox>

namespace plexon::test {
namespace {

using quotes::LookupCombos;

// The role under which a kept column is stored. The first column, the code, goes under
// Qt::UserRole, which itemData reads by default.
constexpr int kPapelFone = Qt::UserRole + 1;
// Its one parameter is bound to the branch, so only branch 1's customers appear.
const QString kClientes =
    QStringLiteral("SELECT Cod_Clifor, NOME, TELEFONE1 FROM Clifor WHERE Filial = ? ORDER BY NOME");
const QString kEquipe = QStringLiteral("SELECT Codigo, Nome, Qualificacao FROM Resptec ORDER BY Codigo");

// Two customers of branch 1 and one of branch 2; one staff member lacks a qualification.
class LookupCombosTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 5}, {"NOME", "ANA SILVA"}, {"TELEFONE1", "3333-1111"}});
        insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 9}, {"NOME", "BRUNO LIMA"}, {"TELEFONE1", "4444-2222"}});
        insere("Clifor", {{"Filial", 2}, {"Cod_Clifor", 7}, {"NOME", "OUTRA FILIAL"}});
        insere("Resptec", {{"Codigo", 2}, {"Nome", "CARLOS"}, {"Qualificacao", "TÉCNICO"}});
        insere("Resptec", {{"Codigo", 3}, {"Nome", "DIANA"}});
    }
    // The customers with an empty item and their phone kept; the staff without an empty item.
    void registraEPreenche()
    {
        // Registers the combo with its query, whether it starts with an empty item, and the
        // columns kept on the items under roles instead of being shown.
        consultas.adiciona(&clientes, kClientes, true, {{"TELEFONE1", kPapelFone}});
        consultas.adiciona(&equipe, kEquipe, false);
        consultas.preencheTodos();
    }
    static QStringList textos(const QComboBox& c)
    {
        QStringList t;
        for (int i = 0; i < c.count(); ++i) t << c.itemText(i);
        return t;
    }
    // consultas is declared after the combos, so it is destroyed before them.
    QComboBox clientes, equipe;
    LookupCombos consultas;
};

TEST_F(LookupCombosTest, ShowsTheOtherColumnsOfTheBranchAndKeepsTheGuardedOnesOnTheItems)
{
    registraEPreenche();

    // The empty item comes first and stays current. Names follow the query's ORDER BY, and branch
    // 2's customer is absent.
    EXPECT_EQ(textos(clientes), (QStringList{"", "ANA SILVA", "BRUNO LIMA"}));
    EXPECT_EQ(clientes.currentIndex(), 0);
    EXPECT_EQ(clientes.itemData(2), 9);
    // The phone is kept on the item but left out of its text.
    EXPECT_EQ(clientes.itemData(2, kPapelFone).toString(), "4444-2222");
    // The shown columns after the code are joined by " - ".
    EXPECT_EQ(textos(equipe), (QStringList{"CARLOS - TÉCNICO", "DIANA"}));  // a null column is left out
    EXPECT_EQ(equipe.itemData(0), 2);
}

TEST_F(LookupCombosTest, FillingAgainKeepsTheChoiceAndShowsRowsAddedMeanwhile)
{
    registraEPreenche();
    clientes.setCurrentIndex(clientes.findData(9));
    equipe.setCurrentIndex(equipe.findData(3));

    insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 11}, {"NOME", "ALICE NUNES"}});
    // Refills one combo alone. The new customer sorts first, moving BRUNO LIMA from index 2 to 3,
    // yet the choice stays on code 9.
    consultas.preenche(&clientes);
    EXPECT_EQ(textos(clientes), (QStringList{"", "ALICE NUNES", "ANA SILVA", "BRUNO LIMA"}));
    EXPECT_EQ(clientes.currentData(), 9);
    EXPECT_EQ(clientes.currentData(kPapelFone).toString(), "4444-2222");

    // Refilling every combo keeps both choices.
    consultas.preencheTodos();
    EXPECT_EQ(clientes.currentData(), 9);
    EXPECT_EQ(equipe.currentData(), 3);
}

TEST_F(LookupCombosTest, AChoiceNoLongerThereFallsBackToTheEmptyItemOrToNone)
{
    registraEPreenche();
    clientes.setCurrentIndex(clientes.findData(5));
    equipe.setCurrentIndex(equipe.findData(3));

    banco().exec("DELETE FROM Clifor WHERE Cod_Clifor = 5");
    banco().exec("DELETE FROM Resptec WHERE Codigo = 3");
    consultas.preencheTodos();
    // The chosen customer is gone, so the combo falls back to its empty item, whose data is null.
    EXPECT_EQ(clientes.currentIndex(), 0);
    EXPECT_EQ(clientes.currentData(), QVariant());
    // The staff combo has no empty item, so it is left with no current item.
    EXPECT_EQ(equipe.currentIndex(), -1);
}

}  // namespace
}  // namespace plexon::test
