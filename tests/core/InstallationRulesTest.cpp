#include "core/Contexto.h"
#include "core/InstallationRules.h"

#include <gtest/gtest.h>

namespace plexon::core {
namespace {

// A part shown by a function of the installation gives the one rule of where it goes otherwise
// than at the standard installation, over every number a branch can hold.
TEST(InstallationRulesTest, ASwitchGivesWhereThePartGoesOtherwiseThanAtZero)
{
    const QList<InstallationRule> mostra =
        rulesOfSwitch("Pagina", [](int n) { return n == 7 || n == kInstallationNumbers - 1; });
    ASSERT_EQ(mostra.size(), 1);
    EXPECT_EQ(mostra[0].part, "Pagina");
    EXPECT_EQ(mostra[0].installations, (QList<int>{7, kInstallationNumbers - 1}));
    EXPECT_FALSE(mostra[0].hides);

    const QList<InstallationRule> esconde = rulesOfSwitch("Botao", [](int n) { return n != 5; });
    ASSERT_EQ(esconde.size(), 1);
    EXPECT_EQ(esconde[0].installations, QList<int>{5});
    EXPECT_TRUE(esconde[0].hides);

    EXPECT_TRUE(rulesOfSwitch("Sempre", [](int) { return true; }).isEmpty());
}

// A window chosen by the installation gives a rule per choice other than the standard one.
TEST(InstallationRulesTest, AChoiceGivesARulePerWindowOtherThanTheStandardOne)
{
    const QList<InstallationRule> regras = rulesOfChoice("Imprimir", [](int n) {
        return n == 3 || n == 9 ? QStringLiteral("FormA") : n == 4 ? QStringLiteral("FormB") : QString();
    });
    ASSERT_EQ(regras.size(), 2);
    EXPECT_EQ(regras[0].opens, "FormA");
    EXPECT_EQ(regras[0].installations, (QList<int>{3, 9}));
    EXPECT_EQ(regras[1].opens, "FormB");
    EXPECT_EQ(regras[1].installations, QList<int>{4});
    for (const InstallationRule& r : regras) EXPECT_EQ(r.part, "Imprimir");
}

// A form asks its rule at the installation of the branch accepted.
TEST(InstallationRulesTest, ARuleHoldsAtTheBranchInstallation)
{
    const InstallationRule regra{"Pagina", {39, 121}};
    const int antes = contexto().NumeroClienteInstalacao;
    for (const auto& [instalacao, vale] : {std::pair{39, true}, {121, true}, {0, false}, {40, false}}) {
        contexto().NumeroClienteInstalacao = instalacao;
        EXPECT_EQ(regra.holds(), vale) << instalacao;
    }
    contexto().NumeroClienteInstalacao = antes;
}

}  // namespace
}  // namespace plexon::core
