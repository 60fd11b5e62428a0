// The code-range dialog: the labels as the caller fills them, the proposal of the next code,
// a blank last code, and the names of the kinds by installation.
#include "core/Contexto.h"
#include "foundation/LimiteCodigo.h"
#include "platform/os/QtPrint.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/StateGuard.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace plexon::core;

namespace plexon::test {
namespace {

using core::contexto;
using foundation::TLimiteCodigo;

// Members are built in declaration order, so state and the dialog recorder exist before the dialog
// and are destroyed after it.
class LimiteCodigoTest : public ::testing::Test {
protected:
    // Labels are looked up by object name; findChild returns null for a name the dialog lacks.
    QString rotulo(const char* nome) const { return dialogo.findChild<QLabel*>(nome)->text(); }
    // Chooses an item as a click does.
    void escolhe(int item) { dialogo.findChild<QRadioButton*>(QStringLiteral("RadioGroup1_%1").arg(item))->click(); }

    test::StateGuard state;
    test::RecordedDialogs dialogs;
    // An alias, so tests read the recorded message texts directly.
    QStringList& mensagens = dialogs.texts;
    TLimiteCodigo dialogo;
};

TEST_F(LimiteCodigoTest, ChoosingAKindProposesItsNextCode)
{
    EXPECT_EQ(dialogo.windowTitle(), "Intervalo de Codigos");
    EXPECT_EQ(rotulo("LblClU"), "000000");  // until the caller fills it
    // The arguments are row, first code, last code and last used code; labels are right-aligned to
    // six characters, so 1 shows as "     1".
    dialogo.PreencheLinha(0, 1, 49999, 1500);
    dialogo.PreencheLinha(5, 82000, 89999, 0);
    EXPECT_EQ(rotulo("LblClDe"), "     1");
    EXPECT_EQ(rotulo("LblClA"), " 49999");
    EXPECT_EQ(rotulo("LblClU"), "  1500");
    EXPECT_EQ(rotulo("LblCDDe"), " 82000");

    dialogo.show();
    escolhe(0);
    // The proposal is the last used code plus one: 1500 gives 1501.
    EXPECT_EQ(dialogo.Edit1->text(), "1501");
    EXPECT_TRUE(dialogo.Edit1->isReadOnly());
    escolhe(5);
    // Row 5 was filled with a last used code of 0.
    EXPECT_EQ(dialogo.Edit1->text(), "82000") << "a range never used starts at its first code";
    // The fifth argument sets the proposal, so 1003 is shown instead of 1001.
    dialogo.PreencheLinha(1, 1000, 1999, 1000, 1003);  // the caller found 1001 and 1002 taken
    escolhe(1);
    EXPECT_EQ(dialogo.Edit1->text(), "1003");
    escolhe(5);
    // The proposal of the last chosen row stays in the edit after OK.
    dialogo.findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.Edit1->text(), "82000");  // what the caller reads
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(LimiteCodigoTest, ABlankLastCodeIsRefusedWithAMessage)
{
    dialogo.show();
    escolhe(0);
    const QString antes = dialogo.Edit1->text();
    // Six spaces are put in the last-code label of the row chosen next.
    dialogo.findChild<QLabel*>("LblVdU")->setText("      ");
    escolhe(1);
    // Choosing that row shows the message and keeps the earlier proposal.
    EXPECT_EQ(mensagens, QStringList{"'      ' não é um número inteiro válido."});
    EXPECT_EQ(dialogo.Edit1->text(), antes);
}

TEST_F(LimiteCodigoTest, EachShowNamesTheKindsOfTheInstallationAndStartsWithoutAChoice)
{
    const QStringList padrao{"Clientes",        "Vendedores", "Fornecedores",
                             "Transportadoras", "Bancos",     "Credores Diversos"};
    // Builds an expected list from the default by replacing the items at the given indexes.
    auto com = [&](QList<QPair<int, QString>> trocas) {
        QStringList itens = padrao;
        for (const auto& [i, nome] : trocas) itens[i] = nome;
        return itens;
    };
    // Installation number and expected names: 97 and 145 share one set, and 132 and 277 share
    // another.
    const QList<QPair<int, QStringList>> casos{
        {0, padrao},
        {51, com({{5, "Clientes à Vista"}})},
        {97, com({{1, "Vistoriadores"}, {4, "Seguradoras"}, {5, "Corretoras"}})},
        {145, com({{1, "Vistoriadores"}, {4, "Seguradoras"}, {5, "Corretoras"}})},
        {132, com({{4, "Agências Publicidade"}, {5, "Clientes Atacado"}})},
        {277, com({{4, "Agências Publicidade"}, {5, "Clientes Atacado"}})},
        {7, padrao},  // names of an earlier installation do not stay
    };
    for (const auto& [instalacao, itens] : casos) {
        contexto().NumeroClienteInstalacao = instalacao;
        dialogo.show();
        EXPECT_EQ(dialogo.Itens(), itens) << instalacao;
        EXPECT_EQ(dialogo.ItemIndex(), -1);
        EXPECT_EQ(dialogo.Edit1->text(), "");
        // Leaves a choice behind that the next show has to clear.
        escolhe(2);  // chosen this time; the next show starts over
        dialogo.hide();
    }
}

}  // namespace
}  // namespace plexon::test
