// The company form: the automatic and listed choice, the company context it fills, the group
// question, the last company of "Login.ini", the column migration and the parent program's start.
#include "ShellFixture.h"

#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "support/DatabaseServer.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

#include <QTableView>

namespace plexon::test {
namespace {

using core::contexto;

// The folder the "Brixel" alias points at, which the tests compare with company folders.
QString alias()
{
    return db::aliases::resolve("Brixel");
}

// With a single company there is no question and no list: it is chosen by itself. Tag 1 marks
// this, while a choice from the list leaves Tag 0.
TEST_F(ShellTest, OneCompanyIsChosenWithoutAListAndLeavingEndsTheProgram)
{
    empresa({1, "Oficina Central", "Plexon\\Central"});
    filial("Plexon\\Central", 1, "OFICINA CENTRAL LTDA");

    auto& form = iniciaEmpresas();
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(formsModais, 1);
    EXPECT_FALSE(form.isVisible());  // hidden while the branch form runs
    EXPECT_EQ(form.Tag, 1);
    EXPECT_EQ(contexto().DirEmpresa, "C:\\Plexon\\Central");
    // The name goes into the context in upper case, and the folder gets the drive prefix.
    EXPECT_EQ(contexto().NomeEmpresa, "OFICINA CENTRAL");
    EXPECT_EQ(contexto().LojaAtual, 1);
    EXPECT_EQ(contexto().QtdEmpresas, 1);
    EXPECT_EQ(alias(), install.companyFolder("Plexon\\Central"));
    // Branch items read as the four-digit branch number, " - " and the name.
    EXPECT_EQ(itensFilial(), QStringList{"0001 - OFICINA CENTRAL LTDA"});

    // Leaving the branch form brings the company form back, which then closes by itself.
    fechaFilial();
    EXPECT_EQ(shell::MenuFilial, nullptr);
    EXPECT_EQ(encerramentos, 0);
    // The timer tick after the branch form closes is what hides the company form and ends the
    // program.
    form.Timer1Timer();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(formsModais, 1);
}

TEST_F(ShellTest, FiftyOneCompaniesFillFiftySlotsAndTheLastCanStillBeChosen)
{
    // Company i has folder Plexon\Ei, so the 51st is the one past the 50 table slots.
    for (int i = 1; i <= 51; ++i) empresa({i, QString("Empresa %1").arg(i), QString("Plexon\\E%1").arg(i)});

    auto& form = iniciaEmpresas();
    EXPECT_EQ(formsModais, 0);  // a list: the user chooses
    EXPECT_TRUE(form.isVisible());
    EXPECT_GE(form.x(), 0);
    EXPECT_EQ(form.EmpresasOfertadas(), 51);

    ASSERT_TRUE(form.Table1->locate("Codigo", 51));
    form.Button1Click();
    EXPECT_EQ(formsModais, 1);
    EXPECT_EQ(form.Tag, 0);
    EXPECT_EQ(contexto().QtdEmpresas, 51);
    EXPECT_EQ(contexto().NomeEmpresa, "EMPRESA 51");
    EXPECT_EQ(contexto().DirEmpresa, "C:\\Plexon\\E51");
    // Slot codes are two digits, "01" for the first company; the 51st company fills no slot, yet
    // choosing it still sets the context.
    EXPECT_EQ(contexto().TabelaEmpresas[0].Codigo, "01");
    EXPECT_EQ(contexto().TabelaEmpresas[0].Nome, "Empresa 1");
    EXPECT_EQ(contexto().TabelaEmpresas[49].Codigo, "50");
    EXPECT_EQ(contexto().TabelaEmpresas[49].Diretorio, "Plexon\\E50");
    for (const auto& slot : contexto().TabelaEmpresas) EXPECT_NE(slot.Nome, "Empresa 51");
    // nomeAtual reads the current row, which is back on company 51 after the slots were filled.
    EXPECT_EQ(nomeAtual(), "Empresa 51");  // the walk over the list came back to the chosen row
}

TEST_F(ShellTest, HeadOfficeFolderComesFromTheLastRowWithStoreZero)
{
    empresa({1, "Loja Um", "Plexon\\Loja1"});
    // The fourth value is the group and the fifth the store; store 0 marks a head-office row.
    empresa({2, "Matriz Velha", "Plexon\\Velha", 1, 0});
    empresa({3, "Matriz Nova", "Plexon\\Nova", 1, 0});
    iniciaEmpresas().Button1Click();
    // Two rows have store 0, and the later one, Nova, wins.
    EXPECT_EQ(contexto().DirMatriz, "Plexon\\Nova");
    // The slot of the store-0 row reads "00", though its company code is 2.
    EXPECT_EQ(contexto().TabelaEmpresas[1].Codigo, "00");
}

TEST_F(ShellTest, WithoutStoreZeroTheHeadOfficeFolderStaysAsItWas)
{
    empresa({1, "Loja Um", "Plexon\\Loja1"});
    empresa({2, "Loja Dois", "Plexon\\Loja2"});
    // Set beforehand, so the test can show that a choice without a store-0 row leaves it
    // untouched.
    contexto().DirMatriz = "Plexon\\Anterior";
    iniciaEmpresas().Button1Click();
    EXPECT_EQ(contexto().DirMatriz, "Plexon\\Anterior");
}

TEST_F(ShellTest, HeadOfficeFlagLooksForMatrizAnywhereInAnyCase)
{
    const struct {
        const char* diretorio;
        bool matriz;
    } casos[] = {
        {"Plexon\\Matriz", true},   {"Plexon\\EmpMATRIZes", true}, {"matriz", true},
        {"Plexon\\Filial2", false}, {"Plexon\\Matri", false},
    };
    int codigo = 0;
    for (const auto& caso : casos) {
        // Each case adds one company and shows the form again, so the table grows across the cases
        // and the new row is located by its code.
        empresa({++codigo, QString("Empresa %1").arg(codigo), caso.diretorio});
        auto& form = mostraEmpresas();
        ASSERT_TRUE(form.Table1->locate("Codigo", codigo));
        form.Button1Click();
        EXPECT_EQ(contexto().EmpresaMatriz, caso.matriz) << caso.diretorio;
        EXPECT_EQ(contexto().DirEmpresa, QString("C:\\") + caso.diretorio);
    }
}

TEST_F(ShellTest, GroupQuestionOffersOnlyTheTypedGroup)
{
    empresa({1, "Alfa", "Plexon\\Alfa", 1});
    empresa({2, "Beta", "Plexon\\Beta", 2});
    empresa({3, "Gama", "Plexon\\Gama", 12});
    empresa({4, "Delta", "Plexon\\Delta", 12});

    // The answer given to the group question; only companies whose group is 12 are offered, two
    // here, so the list stays open.
    respostas = {"12"};
    auto& form = iniciaEmpresas();
    EXPECT_EQ(perguntas, QStringList{"Grupo/Codigo"});
    EXPECT_EQ(form.EmpresasOfertadas(), 2);
    EXPECT_EQ(formsModais, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(mensagens.isEmpty());

    form.Button1Click();
    EXPECT_EQ(contexto().QtdEmpresas, 2);
    EXPECT_EQ(contexto().TabelaEmpresas[0].Nome, "Gama");
    EXPECT_EQ(contexto().TabelaEmpresas[1].Nome, "Delta");
    // Slots are filled in table order, Gama then Delta, and those after the offered companies stay
    // empty.
    EXPECT_TRUE(contexto().TabelaEmpresas[2].Nome.isEmpty());
}

TEST_F(ShellTest, GroupWithOneCompanyChoosesIt)
{
    empresa({1, "Alfa", "Plexon\\Alfa", 1});
    empresa({2, "Beta", "Plexon\\Beta", 2});
    respostas = {"2 "};  // blanks after the code are dropped
    iniciaEmpresas();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(formsModais, 1);
    EXPECT_EQ(contexto().NomeEmpresa, "BETA");
    EXPECT_EQ(contexto().QtdEmpresas, 1);
}

TEST_F(ShellTest, UnknownOrForgedGroupCodesAreRefused)
{
    // Group 1 exists: a code pasted into the condition would offer it.
    empresa({1, "Alfa", "Plexon\\Alfa", 1});
    // The answers cover an unknown group (95, 3, 70000), an empty answer, a leading blank, and
    // text shaped as SQL; each must give the same refusal.
    empresa({2, "Beta", "Plexon\\Beta", 2});
    for (const char* resposta :
         {"95", "", "3", " 1", "70000", "1 OR 1=1", "1' OR '1'='1", "1) OR (1=1", "2;DELETE FROM Empresa"}) {
        SCOPED_TRACE(resposta);
        mensagens.clear();
        encerramentos = 0;
        respostas = {QString::fromUtf8(resposta)};
        // Clears any filter the previous answer left on the company table, so each case starts
        // from the full table.
        shell::foMenuEmpresa->Table1->setFiltered(false);  // as at the program's start
        auto& form = mostraEmpresas();
        // The tick after the refusal closes the form and ends the program.
        form.Timer1Timer();
        EXPECT_EQ(mensagens, (QStringList{"Grupo não cadastrado", "Acesso negado"}));
        EXPECT_EQ(encerramentos, 1);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(formsModais, 0);
    }
    // The SQL-shaped answers left the table with its two rows.
    db::Table empresas(install.installDir(), "Empresa");
    empresas.open();
    EXPECT_EQ(empresas.recordCount(), 2);
}

TEST_F(ShellTest, EmptyOrCancelledGroupAnswerMeansGroupMinusOne)
{
    empresa({1, "Alfa", "Plexon\\Alfa", 1});
    empresa({2, "Sem Grupo", "Plexon\\SemGrupo", -1});
    // No answer, as from a cancelled box, selects the companies whose group is -1, here only Sem
    // Grupo, which is then chosen by itself.
    respostas = {};  // the box is cancelled
    iniciaEmpresas();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(contexto().NomeEmpresa, "SEM GRUPO");
}

TEST(typedGroupCode, TextOutsideZeroToNineBecomesMinusOne)
{
    const struct {
        const char* resposta;
        const char* codigo;
    } casos[] = {{"95", "-1"}, {"", "-1"}, {"-3", "-1"}, {"A", "-1"},    {"'", "-1"}, {" 5", "-1"},
                 {"0", "0"},   {"9", "9"}, {"12", "12"}, {"899", "899"}, {"5 ", "5 "}};
    for (const auto& c : casos) EXPECT_EQ(shell::typedGroupCode(c.resposta), c.codigo) << c.resposta;
}

TEST_F(ShellTest, LastCompanyOfLoginIniIsPreselected)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    empresa({3, "Gama", "Plexon\\Gama"});
    // The preselected name is the Base key of section BaseDadosUltLogin in the program folder's
    // Login.ini.
    os::IniFile(install.programFile("Login.ini")).writeString("BaseDadosUltLogin", "Base", "Beta");
    auto& form = iniciaEmpresas();
    EXPECT_EQ(nomeAtual(), "Beta");
    // Beta is the second row, index 1, of the grid.
    EXPECT_EQ(form.findChild<QTableView*>("DBGrid1")->currentIndex().row(), 1);
}

TEST_F(ShellTest, LoginIniNamingAVanishedCompanyLeavesTheFirstRow)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    // A name that no company has, and one that differs only in case, both leave the first row
    // current.
    for (const char* nome : {"Empresa Antiga", "beta"}) {  // the name must match exactly
        os::IniFile(install.programFile("Login.ini")).writeString("BaseDadosUltLogin", "Base", nome);
        iniciaEmpresas();
        EXPECT_EQ(nomeAtual(), "Alfa") << nome;
    }
}

TEST_F(ShellTest, LocateCompanyMovesToTheFirstNameStartingWithTheText)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta Ótica", "Plexon\\Beta"});
    empresa({3, "Betânia", "Plexon\\Betania"});
    auto& form = iniciaEmpresas();
    respostas = {"BET"};
    // "BET" lands on "Beta Ótica", so the match ignores case, and of the two names that start with
    // it the earlier row is taken.
    form.LocalizaEmpresa1Click();
    EXPECT_EQ(perguntas.last(), "Nome Empresa/Nome");
    EXPECT_EQ(nomeAtual(), "Beta Ótica");
    EXPECT_EQ(form.findChild<QTableView*>("DBGrid1")->currentIndex().row(), 1);
}

TEST_F(ShellTest, OlderCompanyTableGetsTheNewColumnsAndStoreNumbers)
{
    {
        db::Database& db = db::Database::at(install.installDir());
        // A company table in the older layout, without store or flag columns.
        db.ensureTable(db::TableDef("Empresa")
                           .shortInt("Codigo")
                           .text("Nome", 30)
                           .text("Diretorio", 30)
                           .shortInt("Grupo")
                           .key({"Codigo"}));
        db.exec("INSERT INTO Empresa (Codigo, Nome, Diretorio, Grupo) VALUES (7, 'Antiga', 'Plexon\\Antiga', 1)");
        db.exec("INSERT INTO Empresa (Codigo, Nome, Diretorio, Grupo) VALUES (8, 'Outra', 'Plexon\\Outra', 1)");
        // Closed so that showing the form opens the file again and finds the old layout.
        db::Database::closeAll();
    }
    mostraEmpresas();
    db::Table empresas(install.installDir(), "Empresa");
    empresas.open();
    for (const char* campo : {"LOJA", "MULTIEMPRESAS", "CLIENTEUNICO", "PRODUTOUNICO"})
        EXPECT_NE(empresas.findField(campo), nullptr) << campo;
    ASSERT_TRUE(empresas.locate("Codigo", 7));
    // The added store column is filled with each row's company code: 7 gets 7 and 8 gets 8.
    EXPECT_EQ(empresas.fieldByName("LOJA").asInteger(), 7);
    ASSERT_TRUE(empresas.locate("Codigo", 8));
    EXPECT_EQ(empresas.fieldByName("LOJA").asInteger(), 8);
}

TEST_F(ShellTest, EmptyStoreNumberIsFilledAtTheNextShow)
{
    empresa({5, "Alfa", "Plexon\\Alfa"});
    // Empties the store of an existing row; the next show fills it again from the company code, 5.
    db::Database::at(install.installDir()).exec("UPDATE Empresa SET LOJA = NULL");
    iniciaEmpresas();
    EXPECT_EQ(contexto().LojaAtual, 5);
}

TEST_F(ShellTest, CompanyFlagsAreReadFromTheChosenRowAndResetForTheNext)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    db::Database::at(install.installDir())
        .exec("UPDATE Empresa SET MULTIEMPRESAS = 1, CLIENTEUNICO = 1, PRODUTOUNICO = 1 WHERE Codigo = 1");
    auto& form = iniciaEmpresas();
    form.Button1Click();
    EXPECT_TRUE(contexto().MultiEmpresas && contexto().ClienteUnico && contexto().ProdutoUnico);
    ASSERT_TRUE(form.Table1->locate("Codigo", 2));
    form.Button1Click();
    // Choosing company 2 clears all three, so the flags are not carried over from the company
    // chosen before.
    EXPECT_FALSE(contexto().MultiEmpresas || contexto().ClienteUnico || contexto().ProdutoUnico);
}

TEST_F(ShellTest, SecondCompanyKeepsTheUserAndReachesItsOwnBranches)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    filial("Plexon\\Alfa", 1, "ALFA MATRIZ");
    filial("Plexon\\Beta", 3, "BETA LOJA");
    // User fields set beforehand; choosing a second company must keep them.
    contexto().CodUsuario = "MARIA";
    contexto().NivelUsuario = "SUP";
    contexto().ControlaPermissoes = true;
    int empresasEscolhidas = 0;
    // gancho counts CompanyChosen events: one for each company chosen.
    gancho(core::ContextEvent::CompanyChosen, [&] { ++empresasEscolhidas; });

    auto& form = iniciaEmpresas();
    form.Button1Click();
    EXPECT_EQ(itensFilial(), QStringList{"0001 - ALFA MATRIZ"});
    fechaFilial();
    // With two companies the form comes back when the branch form closes, so another row can be
    // chosen.
    ASSERT_TRUE(form.isVisible());

    form.Timer1Timer();
    ASSERT_TRUE(form.Table1->locate("Codigo", 2));
    form.Button1Click();
    EXPECT_EQ(itensFilial(), QStringList{"0003 - BETA LOJA"});
    EXPECT_EQ(contexto().DirEmpresa, "C:\\Plexon\\Beta");
    EXPECT_EQ(contexto().CodUsuario, "MARIA");
    EXPECT_EQ(contexto().NivelUsuario, "SUP");
    EXPECT_TRUE(contexto().ControlaPermissoes);
    // The event fired once for each of the two choices.
    EXPECT_EQ(empresasEscolhidas, 2);
}

TEST_F(ShellTest, MissingCompanyTableEndsWithoutTouchingTheAlias)
{
    // Alias set beforehand, so the test can show that a missing table leaves it as it was.
    db::aliases::set("Brixel", install.companyFolder("Plexon\\Anterior"));
    iniciaEmpresas();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Cadastro de empresas não encontrado: ")) << mensagens[0].toStdString();
    EXPECT_EQ(formsModais, 0);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(alias(), install.companyFolder("Plexon\\Anterior"));
    EXPECT_FALSE(contexto().EmpresaDbAberta);
    // Nothing was created in the install folder.
    EXPECT_FALSE(QFile::exists(install.installDir() + "/" + db::Database::kFileName));
}

TEST_F(ShellTest, EmptyCompanyTableEnds)
{
    // Leaves a company table with no rows.
    db::Table(install.installDir(), "Empresa").open();
    iniciaEmpresas();
    EXPECT_EQ(mensagens, QStringList{"Nenhuma empresa cadastrada."});
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(formsModais, 0);
}

TEST_F(ShellTest, CompanyFolderOutsideTheDriveOrMissingIsRefused)
{
    const struct {
        const char* diretorio;
        bool criaPasta;
        const char* mensagem;
    } casos[] = {
        {"..\\..\\etc", false, "Pasta da empresa inválida: ..\\..\\etc"},
        {"Plexon\\..\\..\\x", false, "Pasta da empresa inválida: Plexon\\..\\..\\x"},
        {"C:\\Outra", false, "Pasta da empresa inválida: C:\\Outra"},
        {"Plexon\\Sumiu", false, "Pasta da empresa não encontrada: C:\\Plexon\\Sumiu"},
    };
    // A valid company stays in the table; the alias is pointed at its folder before each case to
    // show the refusal leaves it there.
    empresa({99, "Boa", "Plexon\\Boa"});
    int codigo = 0;
    for (const auto& caso : casos) {
        empresa({++codigo, QString("Empresa %1").arg(codigo), caso.diretorio, 1, {}, caso.criaPasta});
        mensagens.clear();
        db::aliases::set("Brixel", install.companyFolder("Plexon\\Boa"));
        auto& form = mostraEmpresas();
        ASSERT_TRUE(form.Table1->locate("Codigo", codigo));
        form.Button1Click();
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_EQ(formsModais, 0);
        EXPECT_EQ(encerramentos, 0);
        // A refused folder keeps the form open for another choice and does not end the program.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(alias(), install.companyFolder("Plexon\\Boa"));
    }
}

TEST_F(ShellTest, ParentProgramChoosesTheNamedCompanyAndOnlyItsBranch)
{
    empresa({1, "Alfa", "Plexon\\Alfa", 1});
    empresa({2, "Beta", "Plexon\\Beta", 2});
    filial("Plexon\\Beta", 1, "BETA UM");
    filial("Plexon\\Beta", 12, "BETA DOZE");
    os::IniFile(install.installDir() + "/newlogin.ini").writeString("BaseLogin", "Base", "C:\\Suite\\Login");
    // Arguments: the parent program's marker, company code 2, store 12, user and level, each with
    // blanks around it that are ignored.
    core::storeCommandLine({" Os_Exec ", " 2 ", " 12 ", " JOAO ", " SUP "});
    QStringList ordem;
    gancho(core::ContextEvent::UserSet, [&] { ordem << "usuario:" + contexto().CodUsuario; });
    gancho(core::ContextEvent::CompanyChosen, [&] { ordem << "empresa:" + contexto().NomeEmpresa; });

    auto& form = mostraEmpresas();
    EXPECT_TRUE(perguntas.isEmpty());  // no group question
    // The parent program's start sets no timer and asks no group question; company 2 opens at
    // once.
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(formsModais, 1);
    EXPECT_EQ(contexto().NomeEmpresa, "BETA");
    EXPECT_TRUE(contexto().ExecutadoPorOsExec);
    EXPECT_TRUE(contexto().ControlaPermissoes);
    EXPECT_EQ(contexto().CodUsuario, "JOAO");
    EXPECT_EQ(contexto().NivelUsuario, "SUP");
    // The login folder comes from newlogin.ini in the install folder, with a trailing backslash
    // added.
    EXPECT_EQ(contexto().DirBaseLogin, "C:\\Suite\\Login\\");
    // The user is set before the company is chosen.
    EXPECT_EQ(ordem, (QStringList{"usuario:JOAO", "empresa:BETA"}));
    EXPECT_TRUE(form.isVisible());  // not hidden at a parent-program start

    EXPECT_EQ(itensFilial(), QStringList{"0012 - BETA DOZE"});
    // Only the store passed as argument is listed, and the branch box is disabled, so no other
    // branch can be taken.
    EXPECT_FALSE(shell::MenuFilial->ComboBox1->isEnabled());
}

TEST_F(ShellTest, ParentProgramNamingAnUnknownCompanyEndsOnNoCompany)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    db::aliases::set("Brixel", install.companyFolder("Plexon\\Anterior"));
    // An unknown code, an empty one and an SQL-shaped one all give the same message naming what
    // was passed.
    for (const char* codigo : {"9", "", "2 OR 1=1"}) {
        mensagens.clear();
        encerramentos = 0;
        core::storeCommandLine({"Os_Exec", codigo, "1", "JOAO", "SUP"});
        mostraEmpresas();
        EXPECT_EQ(mensagens, QStringList{QString("Empresa não cadastrada: ") + codigo});
        EXPECT_EQ(encerramentos, 1);
        EXPECT_EQ(formsModais, 0);
        EXPECT_TRUE(contexto().DirEmpresa.isEmpty());
        EXPECT_TRUE(contexto().CodUsuario.isEmpty());
        // Nothing of the named company was applied: no folder, no user, alias unchanged.
        EXPECT_EQ(alias(), install.companyFolder("Plexon\\Anterior"));
    }
}

TEST_F(ShellTest, OtherFirstArgumentIsNotTheParentProgram)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    filial("Plexon\\Alfa", 1, "ALFA");
    filial("Plexon\\Alfa", 2, "ALFA DOIS");
    // The marker must match exactly: a different case, a suffix or a prefix is not the parent
    // program.
    for (const char* primeiro : {"os_exec", "Os_Exec2", "-Os_Exec"}) {
        core::storeCommandLine({primeiro, "1", "2", "JOAO", "SUP"});
        EXPECT_FALSE(core::startedByOsExec()) << primeiro;
    }
    iniciaEmpresas();
    EXPECT_FALSE(contexto().ExecutadoPorOsExec);
    EXPECT_TRUE(contexto().CodUsuario.isEmpty());
    // As a normal start, both branches of the company are listed.
    EXPECT_EQ(itensFilial().size(), 2);
}

TEST_F(ShellTest, SairClosesTheFormAndEndsTheProgram)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    auto& form = iniciaEmpresas();
    // Button2 is the exit button.
    form.findChild<QPushButton*>("Button2")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(formsModais, 0);
}

// A folder this user cannot write is said once, as the company opens, naming it by what it is
// and where it lies (here the program folder lies through a file; a folder without write
// permission is found the same way); opening the company again says nothing more. A program
// folder that can be written is not named.
TEST_F(ShellTest, AFolderThisUserCannotWriteIsSaidOnceAsTheCompanyOpens)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    filial("Plexon\\Alfa", 1, "ALFA");
    // A plain file inside a temporary folder. The program folder is set below that file, so it
    // cannot exist and cannot be written.
    const TempDir outra;
    QFile arquivo(outra.file("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    os::PathSettings caminhos = os::Paths::settings();
    caminhos.programDir = outra.file("arquivo/programa");
    // The changed paths hold for this scope only.
    const os::ScopedPaths semGravacao(caminhos);

    auto& form = iniciaEmpresas();
    // Nothing is said while the list is shown; the message waits for a company to be opened.
    ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    form.findChild<QPushButton*>("Button1")->click();

    EXPECT_EQ(mensagens, QStringList{"Este usuário não pode gravar na pasta abaixo, e nada do que o programa guarda "
                                     "nela será gravado:\npasta do programa: " +
                                     QDir::toNativeSeparators(outra.file("arquivo/programa")) +
                                     "\nPeça permissão de gravação nela a quem cuida desta estação e abra o programa "
                                     "de novo."});
    // The message is shown as a warning.
    EXPECT_EQ(dialogs.kinds.value(0), ui::MsgKind::Warning);
    EXPECT_EQ(formsModais, 1);  // the company opens all the same

    fechaFilial();
    mensagens.clear();
    // Opening the company again after closing the branch form says nothing more.
    form.findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(formsModais, 2);
}

constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kReadOnlyFolder =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// The message that names one place this user cannot write.
QString semGravacao(const QString& lugar, const QString& caminho, bool arquivo = false)
{
    // The file form reads "arquivo ... nele" and the folder form "pasta ... nela"; the path is
    // shown with native separators, as the messages give it.
    return (arquivo ? QStringLiteral("Este usuário não pode gravar no arquivo abaixo, e nada do que o programa guarda "
                                     "nele será gravado:\n")
                    : QStringLiteral("Este usuário não pode gravar na pasta abaixo, e nada do que o programa guarda "
                                     "nela será gravado:\n")) +
           lugar + ": " + QDir::toNativeSeparators(caminho) + "\nPeça permissão de gravação " +
           (arquivo ? "nele" : "nela") + " a quem cuida desta estação e abra o programa de novo.";
}

// With the data in files, the company's folder is one the program writes to: one this user cannot
// write is named as the company's as it opens. On a database server the company's data is not
// in its folder, which is then not looked at.
TEST_F(ShellTest, ACompanyFolderThisUserCannotWriteIsNamedWhileTheDataIsInFiles)
{
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    filial("Plexon\\Alfa", 1, "ALFA");
    const QString pasta = install.companyFolder("Plexon\\Alfa");
    auto& form = iniciaEmpresas();
    {
        // The permission changes inside this scope are judged as an ordinary user.
        const OrdinaryUser usuario(QFileInfo(install.installDir()).path());
        ASSERT_TRUE(QFile::setPermissions(pasta, kReadOnlyFolder));
        form.findChild<QPushButton*>("Button1")->click();
        // Write permission is given back inside the scope so the fixture can clean up afterwards.
        QFile::setPermissions(pasta, kReadOnlyFolder | QFileDevice::WriteOwner);
    }
    // On a database server the folder holds no data and is not checked, so nothing is said.
    EXPECT_EQ(mensagens, onDatabaseServer() ? QStringList() : QStringList{semGravacao("pasta da empresa ALFA", pasta)});
    EXPECT_EQ(formsModais, 1);  // the company opens all the same
}

// A data file this user cannot write in a folder it can (another user's, or made read-only) is
// named as the company opens: each file the program writes, the database file of the install
// folder and of the company's, with the log and the log's index their open connections keep
// beside them.
TEST_F(ShellTest, ADataFileThisUserCannotWriteIsNamedAsTheCompanyOpens)
{
    if (onDatabaseServer()) GTEST_SKIP() << "the data is on the server, in no file of the folders";
    empresa({1, "Alfa", "Plexon\\Alfa"});
    empresa({2, "Beta", "Plexon\\Beta"});
    filial("Plexon\\Alfa", 1, "ALFA");
    // The company's database file; -wal and -shm beside it are SQLite's write-ahead log and its
    // shared-memory index.
    const QString daEmpresa = install.companyFolder("Plexon\\Alfa") + "/plexon.sqlite";
    const QString daInstalacao = install.installDir() + "/plexon.sqlite";
    const struct {
        QString arquivo, descricao;
    } casos[] = {
        {daEmpresa, "arquivo de dados da pasta da empresa ALFA"},
        {daEmpresa + "-wal", "arquivo de dados da pasta da empresa ALFA"},
        {daEmpresa + "-shm", "arquivo de dados da pasta da empresa ALFA"},
        {daInstalacao, "arquivo de dados da pasta de instalação"},
        {daInstalacao + "-wal", "arquivo de dados da pasta de instalação"},
        {daInstalacao + "-shm", "arquivo de dados da pasta de instalação"},
    };
    auto& form = iniciaEmpresas();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.arquivo.toStdString());
        mensagens.clear();
        {
            const OrdinaryUser usuario(QFileInfo(install.installDir()).path());
            // Only this one file is read-only during the click; write permission comes back before
            // the next case.
            ASSERT_TRUE(QFile::setPermissions(caso.arquivo, kReadOnly));
            form.findChild<QPushButton*>("Button1")->click();
            QFile::setPermissions(caso.arquivo, kReadOnly | QFileDevice::WriteOwner);
        }
        EXPECT_EQ(mensagens, QStringList{semGravacao(caso.descricao, caso.arquivo, true)});
        // Closing the branch form lets the next case open the company again.
        fechaFilial();
    }
}

}  // namespace
}  // namespace plexon::test
