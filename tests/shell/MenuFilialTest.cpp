// The branch form: its list, the branch context an acceptance fills, the hooks for the menu and
// the parameters, and leaving it.
#include "ShellFixture.h"

#include "foundation/TipoImpr.h"
#include "platform/db/WriteTransaction.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace plexon::test {
namespace {

using core::contexto;

// Exercises the branch-selection form through a fixture that registers one company, seeds its
// branches and starts the company flow, which leaves the form in shell::MenuFilial. The helpers
// escolheEmpresa and aceita drive it as a user would: pick a combo row, then press BotaoOK. The
// tests check the shared context that contexto() returns after an acceptance, how often the
// BranchAccepted hook ran, the messages the fixture collected and the widgets' state. Later cases
// start from two companies or from a parent-program command line, and cover BotaoSair with its
// confirmation, deferred deletion and refusing windows.
class MenuFilialTest : public ShellTest {
protected:
    // Company "Alfa" chosen; its branch form open with the branches given.
    shell::TMenuFilial& escolheEmpresa(const QList<QPair<int, QString>>& filiais, QVariantMap campos = {})
    {
        // One company, code 1; every branch gets the same extra fields from campos, so all of them
        // share those parameter values.
        empresa({1, "Alfa", "Plexon\\Alfa"});
        for (const auto& f : filiais) filial("Plexon\\Alfa", f.first, f.second, campos);
        // With a single company the start-up goes straight to the branch form and stores it in
        // shell::MenuFilial.
        iniciaEmpresas();
        EXPECT_NE(shell::MenuFilial, nullptr);
        return *shell::MenuFilial;
    }

    void aceita(shell::TMenuFilial& form, int item)
    {
        // The argument is the row in the list, not the branch code; with branches {1, 12, 305},
        // row 1 is code 12.
        form.ComboBox1->setCurrentIndex(item);
        form.findChild<QPushButton*>("BotaoOK")->click();
    }
};

TEST_F(MenuFilialTest, ListShowsFourDigitCodesAndTheItemsCodeIsAccepted)
{
    // FATMODNF and DIRCOBOL land on every branch row; after acceptance they surface as
    // NumeroClienteInstalacao 163 and DirCobol.
    auto& form = escolheEmpresa({{1, "ALFA MATRIZ"}, {12, "2024 LOJA NOVA"}, {305, "ALFA SUL"}},
                                {{"FATMODNF", 163}, {"DIRCOBOL", "C:\\Cobol"}});
    EXPECT_EQ(form.windowTitle(), "Menu Empresa");
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Filial");
    // Codes are zero-padded to four digits; the name's own leading "2024" stays part of the name,
    // so reading the code back must take only the prefix.
    EXPECT_EQ(itensFilial(), (QStringList{"0001 - ALFA MATRIZ", "0012 - 2024 LOJA NOVA", "0305 - ALFA SUL"}));
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
    int cargas = 0;
    // The hook adds FilialAtual as it is when it fires; a total of 12 shows it ran once and only
    // after the context held the new branch.
    gancho(core::ContextEvent::BranchAccepted, [&] { cargas += contexto().FilialAtual; });

    aceita(form, 1);
    EXPECT_EQ(contexto().FilialAtual, 12);
    EXPECT_EQ(contexto().NomeFilial, "2024 LOJA NOVA");
    EXPECT_EQ(contexto().NumeroClienteInstalacao, 163);
    EXPECT_EQ(contexto().DirCobol, "C:\\Cobol");
    // These three values come out the same whatever branch was chosen.
    EXPECT_EQ(contexto().CodSistema, "OS");
    EXPECT_EQ(contexto().CodSistemaModulo, "OS");
    EXPECT_EQ(contexto().SistemaClifor, "0");
    EXPECT_EQ(cargas, 12);
    // After an acceptance the combo is locked; later cases re-enable it by hand or click OK again
    // without changing the row.
    EXPECT_FALSE(form.ComboBox1->isEnabled());
    // No menu is installed: the form stays and says which branch is in use.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.findChild<QLabel*>("LabelFilialAtual")->text(), "Filial em uso: 0012 - 2024 LOJA NOVA");
    // mensagens gathers every message the fixture intercepted, so empty means no dialog was shown.
    EXPECT_TRUE(mensagens.isEmpty());
}

// Once a branch is accepted, a unit of work that fails in the company's data says that nothing was
// saved in the company and branch chosen, not in a folder's path.
TEST_F(MenuFilialTest, AFailedSaveNamesTheCompanyAndBranchChosen)
{
    auto& form = escolheEmpresa({{1, "ALFA MATRIZ"}, {12, "LOJA NOVA"}});
    aceita(form, 1);
    // The database the accepted branch opened; the failure text is expected to name the company
    // and branch, not this folder.
    db::Database& banco = db::Database::at("Brixel");
    try {
        db::WriteTransaction unidade(banco);
        // failUnit makes the unit fail, so commit throws DbError; reaching FAIL means it did not
        // throw.
        banco.failUnit();
        unidade.commit();
        FAIL() << "the unit reported success";
    } catch (const db::DbError& e) {
        // The company is named "ALFA" although registered as "Alfa", and the branch appears as in
        // the list, "0012 - LOJA NOVA".
        EXPECT_TRUE(e.message().startsWith("Nada foi gravado na empresa ALFA, filial 0012 - LOJA NOVA: uma parte da "
                                           "operação falhou"))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(banco.folder()));
    }
}

TEST_F(MenuFilialTest, AcceptingAgainRereadsTheSameBranchAndReloadsParameters)
{
    auto& form = escolheEmpresa({{1, "ALFA"}, {2, "BETA"}});
    int cargas = 0;
    gancho(core::ContextEvent::BranchAccepted, [&] { ++cargas; });
    aceita(form, 1);
    // The row is renamed behind the form's back; the second OK click must re-read it rather than
    // reuse what the list holds.
    db::Database::at("Brixel").exec("UPDATE Filial SET NOME = 'BETA RENOMEADA' WHERE Filial = 2");
    // No aceita here: the combo is locked after the first acceptance, so the same row is accepted
    // again.
    form.findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_EQ(contexto().NomeFilial, "BETA RENOMEADA");
    EXPECT_EQ(cargas, 2);
}

TEST_F(MenuFilialTest, VanishedBranchChangesNothingButStillReloadsParameters)
{
    auto& form = escolheEmpresa({{1, "ALFA"}, {2, "BETA"}});
    aceita(form, 0);
    int cargas = 0;
    gancho(core::ContextEvent::BranchAccepted, [&] { ++cargas; });
    // Row 1 still lists branch 2, but its record is gone; accepting it keeps branch 1 in the
    // context yet the hook still fires, so cargas ends at 1.
    db::Database::at("Brixel").exec("DELETE FROM Filial WHERE Filial = 2");
    form.ComboBox1->setEnabled(true);
    aceita(form, 1);
    EXPECT_EQ(contexto().FilialAtual, 1);
    EXPECT_EQ(contexto().NomeFilial, "ALFA");
    EXPECT_EQ(cargas, 1);
}

TEST_F(MenuFilialTest, EmptyListIsReportedAndChangesNothing)
{
    auto& form = escolheEmpresa({});
    // Preset to 7 to show that an empty acceptance leaves FilialAtual alone rather than clearing
    // it.
    contexto().FilialAtual = 7;
    int cargas = 0;
    gancho(core::ContextEvent::BranchAccepted, [&] { ++cargas; });
    form.findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_EQ(mensagens, QStringList{"Nenhuma filial para acessar."});
    EXPECT_EQ(contexto().FilialAtual, 7);
    EXPECT_EQ(cargas, 0);
    // Nothing was accepted, so the combo is not locked.
    EXPECT_TRUE(form.ComboBox1->isEnabled());
}

TEST_F(MenuFilialTest, ServerMarkerTurnsTerminalServerPrintingOff)
{
    // TermServ on the branch row turns TerminalServer on at acceptance.
    auto& form = escolheEmpresa({{1, "ALFA"}}, {{"TermServ", true}});
    aceita(form, 0);
    EXPECT_TRUE(contexto().TerminalServer);

    // An empty Servidor.txt in the program folder is enough: the next acceptance turns
    // TerminalServer off although TermServ is still set.
    QFile marca(install.programFile("Servidor.txt"));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    form.findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_FALSE(contexto().TerminalServer);
}

// Switched off in the print set-up, terminal-server printing stays off for the rest of the run.
TEST_F(MenuFilialTest, TerminalServerSwitchedOffInThePrintSetUpStaysOff)
{
    auto& form = escolheEmpresa({{1, "ALFA"}}, {{"TermServ", true}});
    aceita(form, 0);
    ASSERT_TRUE(contexto().TerminalServer);
    // Clicking the print dialog's label switches the flag off at once; re-accepting with TermServ
    // still true does not turn it back on.
    foundation::TfoTipoImpr dialogo;
    dialogo.LblMostraTsClick();
    EXPECT_FALSE(contexto().TerminalServer);
    form.findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_FALSE(contexto().TerminalServer);
}

TEST_F(MenuFilialTest, AnsweringNoToLeavingKeepsTheForm)
{
    auto& form = escolheEmpresa({{1, "ALFA"}, {2, "BETA"}});
    aceita(form, 1);
    // The fixture answers the "leave?" question with this value.
    respostaConfirmacao = ui::No;
    form.findChild<QPushButton*>("BotaoSair")->click();
    // Flushes deferred deletes, so a form scheduled for deletion would already be gone and
    // MenuFilial null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mensagens, QStringList{"Deseja encerrar do programa?"});
    ASSERT_EQ(shell::MenuFilial, &form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ComboBox1->currentIndex(), 1);
    // Refusing keeps the branch's tables open and the context on branch 2.
    EXPECT_TRUE(data::DMFilial->TFilial->active());
    EXPECT_EQ(contexto().FilialAtual, 2);
    EXPECT_FALSE(shell::foMenuEmpresa->isVisible());
}

TEST_F(MenuFilialTest, LeavingClosesItsTablesAndBringsTheCompanyFormBack)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});  // two companies: the company form stays for a new choice
    filial("Plexon\\Alfa", 1, "ALFA");
    // With two companies the company form stays up; Button1Click accepts the selected company and
    // opens the branch form.
    iniciaEmpresas().Button1Click();
    ASSERT_NE(shell::MenuFilial, nullptr);
    // A top-level window named as a module form, standing in for one the user left open.
    QWidget outro;
    outro.setObjectName("foCadastroCliFor");
    outro.show();

    shell::MenuFilial->findChild<QPushButton*>("BotaoSair")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Lets the posted close and show events run, so the company form is visible again.
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens, QStringList{"Deseja encerrar do programa?"});
    EXPECT_EQ(shell::MenuFilial, nullptr);
    EXPECT_FALSE(outro.isVisible());  // module forms close with it
    EXPECT_FALSE(data::DMFilial->TFilial->active());
    EXPECT_FALSE(data::DMFilial->TAcesso->active());
    EXPECT_TRUE(shell::foMenuEmpresa->isVisible());
    // encerramentos counts program endings; leaving a branch goes back to the company choice
    // instead.
    EXPECT_EQ(encerramentos, 0);
}

// A register whose user answered "Não" to giving up the record being typed keeps its window:
// leaving the branch then leaves nothing closed, its tables open, and the record on screen.
TEST_F(MenuFilialTest, AWindowThatKeepsARecordBeingTypedKeepsTheBranchOpen)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    filial("Plexon\\Alfa", 1, "ALFA");
    iniciaEmpresas().Button1Click();
    ASSERT_NE(shell::MenuFilial, nullptr);
    // Refuses its close while keep is true, as a register with an unsaved record would.
    struct KeepsItsRecord : QWidget {
        bool keep = true;
        void closeEvent(QCloseEvent* e) override { keep ? e->ignore() : e->accept(); }
    } registro;
    registro.setObjectName("foCadastroCliFor");
    registro.show();
    QWidget outro;
    outro.setObjectName("foCadMarcas");
    outro.show();

    shell::MenuFilial->findChild<QPushButton*>("BotaoSair")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mensagens, QStringList{"Deseja encerrar do programa?"});
    // One refusing window keeps the whole branch: form, both tables and the other windows stay.
    ASSERT_NE(shell::MenuFilial, nullptr);
    EXPECT_TRUE(shell::MenuFilial->isVisible());
    EXPECT_TRUE(registro.isVisible());
    EXPECT_TRUE(data::DMFilial->TFilial->active());
    EXPECT_TRUE(data::DMFilial->TAcesso->active());

    registro.keep = false;  // the record saved or given up: now the branch closes
    shell::MenuFilial->findChild<QPushButton*>("BotaoSair")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Runs the queued events that close the module windows and bring the company form back.
    QCoreApplication::processEvents();
    EXPECT_EQ(shell::MenuFilial, nullptr);
    EXPECT_FALSE(registro.isVisible());
    EXPECT_FALSE(data::DMFilial->TFilial->active());
}

TEST_F(MenuFilialTest, AtParentProgramStartSairEndsWithoutAsking)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    filial("Plexon\\Alfa", 1, "ALFA");
    filial("Plexon\\Alfa", 12, "ALFA DOZE");
    // Arguments as from the parent program; the third is the branch, 12, and it is the only one
    // listed, so row 0 is code 12.
    core::storeCommandLine({"Os_Exec", "1", "12", "JOAO", "OPE"});
    mostraEmpresas();
    ASSERT_NE(shell::MenuFilial, nullptr);
    auto& form = *shell::MenuFilial;
    aceita(form, 0);
    EXPECT_EQ(contexto().FilialAtual, 12);

    // Started by the parent program, Sair ends the program at once without asking.
    form.findChild<QPushButton*>("BotaoSair")->click();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(MenuFilialTest, ParentProgramBranchThatDoesNotExistLeavesTheListEmpty)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    filial("Plexon\\Alfa", 1, "ALFA");
    core::storeCommandLine({"Os_Exec", "1", "5", "JOAO", "OPE"});
    mostraEmpresas();
    // Branch 5 does not exist in company 1, so the list holds nothing.
    EXPECT_TRUE(itensFilial().isEmpty());
    shell::MenuFilial->findChild<QPushButton*>("BotaoOK")->click();
    EXPECT_EQ(mensagens, QStringList{"Nenhuma filial para acessar."});
    // FilialAtual keeps its initial 0 because nothing was accepted.
    EXPECT_EQ(contexto().FilialAtual, 0);
}

TEST_F(MenuFilialTest, InstalledMenuHidesTheFormUntilTheMenuIsReleased)
{
    auto& form = escolheEmpresa({{1, "ALFA"}});
    QPointer<QWidget> menu;
    QStringList ordem;
    // The factory is called on acceptance; WA_DeleteOnClose makes close() delete the widget, and
    // the QPointer notices.
    shell::installMainMenu([&] {
        ordem << "menu";
        menu = new QWidget;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->show();
        return menu.data();
    });
    gancho(core::ContextEvent::BranchAccepted, [&] { ordem << "parametros"; });
    aceita(form, 0);
    // Cleared so no later code calls a lambda that captures this test's locals.
    shell::installMainMenu({});
    // The menu is built before the parameters are loaded.
    EXPECT_EQ(ordem, (QStringList{"menu", "parametros"}));
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(menu);

    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The branch form comes back once the menu widget is destroyed, with its combo still locked.
    EXPECT_FALSE(menu);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.ComboBox1->isEnabled());
}

// Round trip: 1 gives "0001 - MATRIZ"; parsing reads the four-digit prefix, so "0000" is a valid 0
// while an empty text or a non-digit prefix gives no code.
TEST(branchItemText, FourDigitPrefixAndBack)
{
    EXPECT_EQ(shell::branchItemText(1, "MATRIZ"), "0001 - MATRIZ");
    EXPECT_EQ(shell::branchItemText(9999, "X"), "9999 - X");
    EXPECT_EQ(shell::CodigoItemFilial("0012 - 2024 LOJA"), 12);
    EXPECT_EQ(shell::CodigoItemFilial("0000 - ZERO"), 0);
    EXPECT_EQ(shell::CodigoItemFilial(""), std::nullopt);
    EXPECT_EQ(shell::CodigoItemFilial("AB12 - X"), std::nullopt);
}

}  // namespace
}  // namespace plexon::test
