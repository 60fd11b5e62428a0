// Named permissions over a login base written by the test: groups per branch, active groups,
// block keys, the supervisor level, the catalogue's descriptions, the copies kept in memory
// and a broken base.
#include "AccessFixture.h"

#include "core/ContextEvents.h"

#include <QDir>
#include <QFileInfo>

using namespace plexon::core;

using namespace plexon;
using foundation::VerificaPermissao;
using foundation::VerificaPermissaoUsuario;

namespace {

// The answer for this key means "blocked": true when one of the user's active groups holds it, and
// a broken base answers true as well.
const QString kBloqueioVendedor = QStringLiteral("Bloqueia(o)AltVendedorCliFor");

// Builds a login base with groups, memberships, permissions and catalogue descriptions, then
// checks keys against it through a helper that fills in the usual arguments.
class PermissoesTest : public test::AccessFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first so the context, the recorder and the login folder exist
        // before rows are written.
        AccessFixture::SetUp();
        // ANA: group 1 (active) and group 2 (inactive) in branch 1, group 3 only in branch 2.
        base.grupo(1, QStringLiteral("S"));
        // Group 2 is inactive ("N"); what it grants must never count.
        base.grupo(2, QStringLiteral("N"));
        base.grupo(3, QStringLiteral("S"));
        // The first argument of a membership is the branch: group 3 reaches the first user only in
        // branch 2.
        base.membro(1, QStringLiteral("ANA"), 1);
        base.membro(1, QStringLiteral("ANA"), 2);
        base.membro(2, QStringLiteral("ANA"), 3);
        // The second user belongs to group 3 in branch 1, where it grants only the key to close an
        // order.
        base.membro(1, QStringLiteral("BIA"), 3);
        // Permissions are attached to groups; group 1 holds both an ordinary key and the block
        // key.
        base.permissao(1, QStringLiteral("IncPlexon"));
        base.permissao(1, kBloqueioVendedor);
        base.permissao(2, QStringLiteral("ExcluirPlexon"));
        base.permissao(3, QStringLiteral("EncerraPlexon"));
        // Descriptions come from the catalogue and appear in the refusal and block texts.
        base.catalogo(QStringLiteral("IncPlexon"), QStringLiteral("Incluir documento"));
        base.catalogo(QStringLiteral("ExcluirPlexon"), QStringLiteral("Excluir documento"));
        base.catalogo(QStringLiteral("EncerraPlexon"), QStringLiteral("Encerrar OS"));
        base.catalogo(kBloqueioVendedor, QStringLiteral("Bloqueia vendedor do cliente"));
    }

    // The branch is passed as text, as the public call takes it, so a test can also pass one that
    // is not a number.
    bool verifica(const QString& usuario, const QString& chave, const QString& nivel = QStringLiteral("USU"),
                  bool mostra = true, const QString& filial = QStringLiteral("1"))
    {
        return VerificaPermissao(kDirBaseLogin, filial, usuario, chave, nivel, mostra);
    }

    // Puts the working context in the state of a start by the parent program.
    void iniciadoPeloPai(const QString& usuario, const QString& nivel)
    {
        auto& c = core::contexto();
        c.ExecutadoPorOsExec = true;
        c.ControlaPermissoes = true;
        c.DirBaseLogin = kDirBaseLogin;
        c.FilialAtual = 1;
        c.CodUsuario = usuario;
        c.NivelUsuario = nivel;
    }

    // The base sits at the local path of the fixture's login folder; the tests add rows to it
    // while running.
    test::LoginBase base{os::Paths::localPath(kDirBaseLogin)};
};

// The exact refusal text; the description is empty when the key is missing from the catalogue.
QString recusa(const QString& usuario, const QString& chave, const QString& descricao)
{
    return "O usuário " + usuario +
           " não possui permissão de acesso para esta função! \n\nNome Permissão : " + descricao +
           "\nNome Interno   : " + chave +
           "\n\nEntre em contato com o administrador de sistema para que atribua esta permissão ao seu grupo de "
           "usuários!";
}

struct Caso {
    const char* descricao;
    const char* usuario;
    const char* chave;
    const char* nivel;
    const char* filial;
    bool mostra;
    bool esperado;
    // True when the case must show exactly one message, false when it must show none.
    bool comMensagem;
};

TEST_F(PermissoesTest, AnswersFromActiveGroupsOfTheBranch)
{
    // Worked cases: a key held only through the inactive group is refused with a message; at the
    // supervisor level it passes without the key; a block key is not lifted by that level (false
    // when no group holds it).
    const Caso casos[] = {
        {"held through an active group", "ANA", "IncPlexon", "USU", "1", true, true, false},
        {"held only through an inactive group", "ANA", "ExcluirPlexon", "USU", "1", true, false, true},
        {"held only in another branch", "ANA", "EncerraPlexon", "USU", "1", true, false, true},
        {"the same key in that branch", "ANA", "EncerraPlexon", "USU", "2", true, true, false},
        {"supervisor without the key", "ANA", "ExcluirPlexon", "SUP", "1", true, true, false},
        {"refused quietly", "ANA", "ExcluirPlexon", "USU", "1", false, false, false},
        {"letter case differs", "ANA", "incplexon", "USU", "1", false, false, false},
        {"block key not held", "BIA", "Bloqueia(o)AltVendedorCliFor", "USU", "1", true, false, false},
        {"block key, supervisor not holding it", "BIA", "Bloqueia(o)AltVendedorCliFor", "SUP", "1", true, false, false},
        {"block key held by a supervisor's group", "ANA", "Bloqueia(o)AltVendedorCliFor", "SUP", "1", false, true,
         false},
        {"user without groups", "ZECA", "IncPlexon", "USU", "1", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Messages are cleared in each case so the count applies to that case alone.
        mensagens.clear();
        EXPECT_EQ(verifica(c.usuario, c.chave, c.nivel, c.mostra, c.filial), c.esperado);
        EXPECT_EQ(mensagens.size(), c.comMensagem ? 1 : 0) << mensagens.join(" / ").toStdString();
    }
}

TEST_F(PermissoesTest, SupervisorLevelPassesOnlyWithItsOwnLevel)
{
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), QStringLiteral("ExcluirPlexon"), QStringLiteral("SUP")));
    EXPECT_TRUE(mensagens.isEmpty());
    // The same user and key at the ordinary level are refused, so only the supervisor level
    // passes.
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("ExcluirPlexon"), foundation::kNivelUsu));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], recusa("ANA", "ExcluirPlexon", "Excluir documento"));
    // Refusals are shown as warnings.
    EXPECT_EQ(tipos[0], ui::MsgKind::Warning);
}

TEST_F(PermissoesTest, HeldBlockKeyIsExplained)
{
    // A held block key answers true and explains the block instead of staying quiet.
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), kBloqueioVendedor));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0],
              "O usuário ANA possui BLOQUEIO de acesso para esta função! \n\nNome Bloqueio : Bloqueia vendedor do "
              "cliente\nNome Interno   : Bloqueia(o)AltVendedorCliFor\n\nEntre em contato com o administrador de "
              "sistema!");
    EXPECT_EQ(tipos[0], ui::MsgKind::Warning);

    mensagens.clear();
    // With showing turned off, the held block answers true with no message.
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), kBloqueioVendedor, QStringLiteral("USU"), false));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(PermissoesTest, KeyMissingFromCatalogueIsAnsweredWithEmptyDescription)
{
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("AlteraClienteOS")));
    ASSERT_EQ(mensagens.size(), 1);
    // A key missing from the catalogue is still refused normally, with an empty description in the
    // text.
    EXPECT_EQ(mensagens[0], recusa("ANA", "AlteraClienteOS", ""));

    base.permissao(1, QStringLiteral("Sem catalogo"));
    // The new permission is visible only after the copies are dropped.
    foundation::FechaCachePermissoes();
    mensagens.clear();
    // A key that is held but missing from the catalogue is granted quietly.
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), QStringLiteral("Sem catalogo")));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(PermissoesTest, UserTextReachesTheQueryAsAValue)
{
    // A user code with an apostrophe must still find its group.
    base.membro(1, QStringLiteral("O'Hara"), 1);
    EXPECT_TRUE(verifica(QStringLiteral("O'Hara"), QStringLiteral("IncPlexon")));
    // Text shaped like a condition is only compared as a user code, so it matches no member and is
    // refused.
    EXPECT_FALSE(verifica(QStringLiteral("x' OR '1'='1"), QStringLiteral("IncPlexon"), QStringLiteral("USU"), false));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
}

TEST_F(PermissoesTest, CopiesServeTheRunUntilDropped)
{
    // This first check fills the copies for this user and branch.
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("EditarPlexon"), QStringLiteral("USU"), false));
    base.permissao(1, QStringLiteral("EditarPlexon"));
    // The row added after that is not seen while the copies last.
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("EditarPlexon"), QStringLiteral("USU"), false));

    foundation::FechaCachePermissoes();
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), QStringLiteral("EditarPlexon"), QStringLiteral("USU"), false));

    // A new start by the parent program drops them too.
    base.permissao(1, QStringLiteral("ExcluirCliente"));
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("ExcluirCliente"), QStringLiteral("USU"), false));
    // The user-set event drops the copies as well, and the next check sees the new permission.
    core::notifyContext(core::ContextEvent::UserSet);
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), QStringLiteral("ExcluirCliente"), QStringLiteral("USU"), false));
}

TEST_F(PermissoesTest, AnotherUserOrBranchIsReadAnew)
{
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), QStringLiteral("IncPlexon")));
    // Each user and branch is read on its own: the second user does not inherit the first user's
    // groups.
    EXPECT_FALSE(verifica(QStringLiteral("BIA"), QStringLiteral("IncPlexon"), QStringLiteral("USU"), false));
    EXPECT_TRUE(verifica(QStringLiteral("BIA"), QStringLiteral("EncerraPlexon")));
    // The same user in branch 2 is refused, since group 1 is a branch 1 membership.
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("IncPlexon"), QStringLiteral("USU"), false,
                          QStringLiteral("2")));
    // Going back to the first user and branch 1 still answers as before.
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), QStringLiteral("IncPlexon")));
}

TEST_F(PermissoesTest, MissingBaseIsReportedAndNeverCreated)
{
    const QString outra = QStringLiteral("C:\\Brixel\\SemBase\\");
    const QString pasta = os::Paths::localPath(outra);
    // The folder exists but holds no database, so the base is missing rather than the folder.
    QDir().mkpath(pasta);

    // A read error refuses even at the supervisor level.
    EXPECT_FALSE(VerificaPermissao(outra, "1", "ANA", "IncPlexon", "SUP", false));
    // A block key under a read error answers "blocked": a broken base never lifts a block. The
    // missing base was said once, with what to do.
    EXPECT_TRUE(VerificaPermissao(outra, "1", "ANA", kBloqueioVendedor, "USU", false));
    // Errors are shown even with showing turned off.
    EXPECT_FALSE(VerificaPermissao(outra, "1", "ANA", "ExcluirPlexon", "SUP", false));
    // Three checks against the missing base produce one message: the missing base is said only
    // once.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], "Erro na leitura de permissão : IncPlexon ERRO : a base de login " + outra +
                                " não foi encontrada. Confira a pasta na linha Base= da seção [BaseLogin] do arquivo "
                                "newlogin.ini, na pasta do programa, e abra o programa de novo. Até lá, as funções "
                                "que dependem de permissão ficam bloqueadas.");
    // This error is shown as a plain message, not as a warning.
    EXPECT_EQ(tipos[0], ui::MsgKind::Plain);
    // Reading never creates the database file in the folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(db::Database::kFileName)));

    // No newlogin.ini: no base at all.
    mensagens.clear();
    // A path of a single backslash counts as no base indicated.
    EXPECT_FALSE(VerificaPermissao(QStringLiteral("\\"), "1", "ANA", "IncPlexon", "USU", false));
    EXPECT_FALSE(VerificaPermissao(QStringLiteral("\\"), "1", "ANA", "ExcluirPlexon", "USU", false));
    // Again two checks give a single message.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(
        mensagens[0].startsWith("Erro na leitura de permissão : IncPlexon ERRO : a base de login não está "
                                "indicada. Escreva a pasta dela na linha Base= da seção [BaseLogin] do arquivo "
                                "newlogin.ini"))
        << mensagens[0].toStdString();

    // Once the copies are dropped (the user set anew), it is said again.
    foundation::FechaCachePermissoes();
    mensagens.clear();
    // Empty text is also read as no base indicated, and after the drop its error is shown again.
    EXPECT_FALSE(VerificaPermissao(QString(), "1", "ANA", "IncPlexon", "USU", false));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Erro na leitura de permissão : IncPlexon ERRO : "));
    foundation::FechaCachePermissoes();
}

TEST_F(PermissoesTest, FailedReadKeepsNothingAndIsTriedAgain)
{
    // Dropping the permissions table makes every read fail while the base itself still opens.
    db::Database::at(os::Paths::localPath(kDirBaseLogin)).dropTable(QStringLiteral("permissoes"));

    // The second user holds no block, but a read error answers true (blocked).
    EXPECT_TRUE(verifica(QStringLiteral("BIA"), kBloqueioVendedor, QStringLiteral("USU"), false));
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("IncPlexon"), QStringLiteral("USU"), false));
    // A failing read shows a message on each check, unlike the missing base, which is said once;
    // both appear although showing is turned off.
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[0].startsWith("Erro na leitura de permissão : " + kBloqueioVendedor + " ERRO : "));
    // The error text names the table that could not be read.
    EXPECT_TRUE(mensagens[0].contains("permissoes")) << mensagens[0].toStdString();

    // Repaired during the run: the next check reads again, no restart needed.
    db::Database::at(os::Paths::localPath(kDirBaseLogin)).ensureTable(foundation::tabelaPermissoes());
    mensagens.clear();
    // With the table rebuilt and empty of rows, the block is no longer in force and nothing is
    // shown.
    EXPECT_FALSE(verifica(QStringLiteral("BIA"), kBloqueioVendedor, QStringLiteral("USU"), true));
    // The first user's grant comes back because group 1's rows were written again with the table.
    EXPECT_TRUE(verifica(QStringLiteral("ANA"), QStringLiteral("IncPlexon")));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
}

TEST_F(PermissoesTest, BranchThatIsNotANumberIsAReadError)
{
    // A branch that is not a number is a read error, refused and reported.
    EXPECT_FALSE(verifica(QStringLiteral("ANA"), QStringLiteral("IncPlexon"), QStringLiteral("USU"), false,
                          QStringLiteral("1 OR 1=1")));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Erro na leitura de permissão : IncPlexon ERRO : "));
}

TEST_F(PermissoesTest, WithoutTheParentProgramNothingIsChecked)
{
    // The base is unreachable as well: no read may happen at all.
    core::contexto().DirBaseLogin = QStringLiteral("C:\\Nada\\");
    // Started by the parent program but not controlling permissions: no check is made.
    core::contexto().ExecutadoPorOsExec = true;  // started by it, but not controlling
    // An ordinary key is granted without a read.
    EXPECT_TRUE(VerificaPermissaoUsuario(QStringLiteral("ExcluirPlexon"), true));
    // A block key answers false, so nothing is blocked.
    EXPECT_FALSE(VerificaPermissaoUsuario(kBloqueioVendedor, true));
    core::contexto().ExecutadoPorOsExec = false;
    core::contexto().ControlaPermissoes = true;
    // Controlling permissions without the parent start is not enough either: still granted.
    EXPECT_TRUE(VerificaPermissaoUsuario(QStringLiteral("ExcluirPlexon"), true));
    // No message shows that the unreachable base was never opened.
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(PermissoesTest, ParentProgramStartChecksTheContextUser)
{
    // The context now holds a supervisor start for the first user, so checks use the context's
    // user, branch and base.
    iniciadoPeloPai(QStringLiteral("ANA"), QStringLiteral("SUP"));
    EXPECT_TRUE(VerificaPermissaoUsuario(QStringLiteral("ExcluirPlexon"), true));
    // A level passed to the call is used instead of the context's level for this check.
    EXPECT_FALSE(VerificaPermissaoUsuario(QStringLiteral("ExcluirPlexon"), true, foundation::kNivelUsu));
    // The held block answers true quietly, since showing is turned off.
    EXPECT_TRUE(VerificaPermissaoUsuario(kBloqueioVendedor, false));
    // The one message is the refusal from the ordinary-level check.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], recusa("ANA", "ExcluirPlexon", "Excluir documento"));

    // Another user takes over (the function-password dialog): the answers follow.
    core::contexto().CodUsuario = QStringLiteral("BIA");
    // Changes to the context take effect at the next check; the answers below follow the second
    // user.
    core::contexto().NivelUsuario = QStringLiteral("USU");
    // That user's groups hold no block key.
    EXPECT_FALSE(VerificaPermissaoUsuario(kBloqueioVendedor, false));
    EXPECT_TRUE(VerificaPermissaoUsuario(QStringLiteral("EncerraPlexon"), false));
    // The key to include a document belongs only to group 1, which that user is not in.
    EXPECT_FALSE(VerificaPermissaoUsuario(QStringLiteral("IncPlexon"), false));
}

}  // namespace
