// Function passwords: the rows of `Acesso`, the dialog's paths and messages, the identified
// user, the month's access log, and what a database error leaves behind.
#include "AccessFixture.h"

#include "foundation/AutorizaSenha.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace plexon;
using core::contexto;
using foundation::AutorizaSenha;

namespace {

// What the person does in the dialog.
struct Digitacao {
    // The defaults are empty texts and OK, so digita({}) presses OK with nothing typed.
    QString senha{};
    QString usuario{};
    QString senhaUsuario{};
    bool ok = true;
};

// What the dialog looked like when it was shown.
struct Visto {
    // The dialog's title, whether the user panel is visible, and whether both password edits mask
    // their text.
    QString titulo;
    bool painel = false;
    bool senhasMascaradas = false;
};

// The clock is fixed so the month's log table and its timestamps are known in advance. The current
// user and the pending log values are seeded so every test can check what the call changed and
// what it cleared.
class AutorizaSenhaTest : public test::AccessFixture {
protected:
    void SetUp() override
    {
        AccessFixture::SetUp();
        // 15 March 2024 10:20:30: the log table is Log2403 and its first row is stamped
        // "15/03/2024 10:20:30".
        relogio.emplace(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
        // Code 14 has password SEGREDO and Inf_Usuario "N", so no user panel is shown. Code 154
        // has "Chave" and a lower-case "s", which still shows the user panel. Code 23 has only
        // blanks, which the first test shows is treated as no password.
        acesso(14, QStringLiteral("Cadastro de clientes"), QStringLiteral("SEGREDO"), QStringLiteral("N"));
        acesso(154, QStringLiteral("Altera OS encerrada"), QStringLiteral("Chave"), QStringLiteral("s"));
        acesso(23, QStringLiteral("Cadastro de produtos"), QStringLiteral("   "), QStringLiteral("S"));
        // The users' table is made before rows are inserted into it.
        db::Database::at(QStringLiteral("Brixel")).ensureTable(foundation::tabelaUsuarios());
        usuario(QStringLiteral("JOAO"), QStringLiteral("abc12"), QStringLiteral("USU"));
        usuario(QStringLiteral("MARIA"), QStringLiteral("Xy"), QStringLiteral("SUP"));
        // ANA/USU is the user before the call. The three Acesso values are what a successful
        // identification logs, and each call must leave them empty.
        auto& c = contexto();
        c.CodUsuario = QStringLiteral("ANA");
        c.NivelUsuario = QStringLiteral("USU");
        c.TabelaAcesso = QStringLiteral("ORCAOFIC");
        c.RegistroAcesso = QStringLiteral("OS: 120");
        c.OperacaoAcesso = QStringLiteral("A");
    }

    void acesso(int codigo, const QString& descricao, const QString& conteudo, const QString& infUsuario)
    {
        insere(QStringLiteral("Acesso"), {"Codigo", "Descricao", "Conteudo", "Inf_Usuario"},
               {codigo, descricao, conteudo, infUsuario});
    }
    void usuario(const QString& codigo, const QString& senha, const QString& nivel)
    {
        insere(QStringLiteral("Usuarios"), {"Codigo", "Senha", "Nivel"}, {codigo, senha, nivel});
    }
    void insere(const QString& tabela, const QStringList& campos, const QVariantList& valores)
    {
        test::insertRow(QStringLiteral("Brixel"), tabela, campos, valores);
    }

    // Answers the dialog by filling its edits and pressing OK or Cancel.
    void digita(const Digitacao& d)
    {
        // The callback counts each time the dialog is shown and records how the dialog looks
        // before anything is typed. It then fills the three edits, clicks OK or Cancel, and hands
        // the dialog's result back as the modal result.
        respondeModal([this, d](QDialog& dialogo) {
            ++mostrado;
            auto* senha = dialogo.findChild<QLineEdit*>("EdSenha");
            auto* senhaUsu = dialogo.findChild<QLineEdit*>("edSenhaUsu");
            visto = {dialogo.windowTitle(), dialogo.findChild<QFrame*>("Panel1")->isVisibleTo(&dialogo),
                     senha->echoMode() == QLineEdit::Password && senhaUsu->echoMode() == QLineEdit::Password};
            senha->setText(d.senha);
            dialogo.findChild<QLineEdit*>("edUsuario")->setText(d.usuario);
            senhaUsu->setText(d.senhaUsuario);
            dialogo.findChild<QPushButton*>(d.ok ? "btnOK" : "btnCancelar")->click();
            return dialogo.result();
        });
    }

    void esperaValoresLogVazios()
    {
        EXPECT_TRUE(contexto().TabelaAcesso.isEmpty());
        EXPECT_TRUE(contexto().RegistroAcesso.isEmpty());
        EXPECT_TRUE(contexto().OperacaoAcesso.isEmpty());
    }

    QStringList logMarco()
    {
        // The log rows of March 2024 in time order, with the named columns joined by "|", as the
        // expected strings show.
        return linhas("Log2403", "DataHora, Tabela, Acesso, Registro, Operacao, Usuario", "DataHora");
    }

    // The clock is optional so it is emplaced in SetUp, after the fixture's own setup has run.
    std::optional<os::ScopedFixedClock> relogio;
    int mostrado = 0;
    Visto visto;
};

TEST_F(AutorizaSenhaTest, OperationWithoutPasswordIsFree)
{
    // The answer is set up, but code 999 (no row) and code 23 (blank password) never show the
    // dialog, so mostrado stays at 0.
    digita({});
    for (int codigo : {999, 23}) {
        SCOPED_TRACE(codigo);
        // Set on every pass, to show that even a free call clears the pending log values.
        contexto().TabelaAcesso = QStringLiteral("CLIFOR");
        EXPECT_TRUE(AutorizaSenha(codigo));
        esperaValoresLogVazios();
    }
    EXPECT_EQ(mostrado, 0);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(AutorizaSenhaTest, PasswordIsComparedUpperCasedAndTrimmed)
{
    // "  segredo " matches "SEGREDO" once it is trimmed and upper-cased.
    digita({QStringLiteral("  segredo ")});
    EXPECT_TRUE(AutorizaSenha(14));
    EXPECT_EQ(mostrado, 1);
    EXPECT_EQ(visto.titulo, "Entre com a senha 14");
    EXPECT_FALSE(visto.painel);
    EXPECT_TRUE(visto.senhasMascaradas);
    EXPECT_TRUE(mensagens.isEmpty());
    esperaValoresLogVazios();
    EXPECT_EQ(contexto().CodUsuario, "ANA");  // no user asked, none changed
    // No user was identified, so no log table was created.
    EXPECT_FALSE(existe("Log2403"));
}

TEST_F(AutorizaSenhaTest, RefusalsAndTheirMessages)
{
    struct Caso {
        const char* descricao;
        int codigo;
        Digitacao digitacao;
        QString mensagem;
        ui::MsgKind tipo;
    };
    // The user code must match exactly ("joao" is refused), and a trailing blank makes the user
    // password wrong. A wrong function password is an Error, while the user messages are Plain.
    // Cancel shows nothing.
    const Caso casos[] = {
        {"wrong function password", 14, {"SEGREDO1"}, "Senha invalida", ui::MsgKind::Error},
        {"wrong function password, user asked", 154, {"outra", "JOAO", "abc12"}, "Senha invalida", ui::MsgKind::Error},
        {"unknown user", 154, {"chave", "PEDRO", "abc12"}, "Usuário não cadastrado!", ui::MsgKind::Plain},
        {"user code in another case", 154, {"chave", "joao", "abc12"}, "Usuário não cadastrado!", ui::MsgKind::Plain},
        {"wrong user password", 154, {"chave", "JOAO", "abc13"}, "A senha do usuário é inválida!", ui::MsgKind::Plain},
        {"user password with a trailing blank",
         154,
         {"chave", "JOAO", "abc12 "},
         "A senha do usuário é inválida!",
         ui::MsgKind::Plain},
        {"cancel", 154, {"chave", "JOAO", "abc12", false}, QString(), ui::MsgKind::Plain},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        mensagens.clear();
        tipos.clear();
        // Seeded again on every pass, so each case must clear them itself.
        contexto().TabelaAcesso = QStringLiteral("CLIFOR");
        contexto().OperacaoAcesso = QStringLiteral("A");
        digita(c.digitacao);
        EXPECT_FALSE(AutorizaSenha(c.codigo));
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.isEmpty());
        } else {
            EXPECT_EQ(mensagens, QStringList{c.mensagem});
            EXPECT_EQ(tipos.value(0), c.tipo);
        }
        esperaValoresLogVazios();
        EXPECT_EQ(contexto().CodUsuario, "ANA");
        EXPECT_EQ(contexto().NivelUsuario, "USU");
    }
    // No refused attempt leaves a row in the log.
    EXPECT_TRUE(logMarco().isEmpty());
}

TEST_F(AutorizaSenhaTest, IdentifiedUserTakesOverAndIsLogged)
{
    // "xY" is accepted for the stored "Xy", so the user password is compared without regard to
    // case.
    digita({QStringLiteral("CHAVE"), QStringLiteral("MARIA"), QStringLiteral("xY")});
    EXPECT_TRUE(AutorizaSenha(154));
    EXPECT_TRUE(visto.painel);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
    EXPECT_EQ(contexto().CodUsuario, "MARIA");
    EXPECT_EQ(contexto().NivelUsuario, "SUP");
    esperaValoresLogVazios();
    // The row holds the time, the table, the function's description, the record, the operation and
    // the user.
    EXPECT_EQ(logMarco(), QStringList{"15/03/2024 10:20:30|ORCAOFIC|Altera OS encerrada|OS: 120|A|MARIA"});

    // The level stays for later checks; a second identification in the month appends.
    os::Clock::advanceSecs(60);
    digita({QStringLiteral("chave"), QStringLiteral("JOAO"), QStringLiteral("ABC12")});
    EXPECT_TRUE(AutorizaSenha(154));
    EXPECT_EQ(contexto().CodUsuario, "JOAO");
    EXPECT_EQ(contexto().NivelUsuario, "USU");
    const QStringList marco = logMarco();
    ASSERT_EQ(marco.size(), 2);
    EXPECT_EQ(marco[1], "15/03/2024 10:21:30||Altera OS encerrada|||JOAO");
}

TEST_F(AutorizaSenhaTest, NewMonthStartsANewLogTable)
{
    digita({QStringLiteral("chave"), QStringLiteral("JOAO"), QStringLiteral("abc12")});
    ASSERT_TRUE(AutorizaSenha(154));
    // In April the next call writes to a new table, Log2404, and the March table keeps its single
    // row. The answer set earlier also serves this dialog.
    os::Clock::setFixed(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    EXPECT_FALSE(existe("Log2404"));
    ASSERT_TRUE(AutorizaSenha(154));
    EXPECT_EQ(logMarco().size(), 1);
    EXPECT_EQ(linhas("Log2404", "DataHora, Usuario", "DataHora"), QStringList{"01/04/2024 08:00:00|JOAO"});
}

// A company that never had the suite's user register: the users' table is there, empty, and a
// user typed is one not registered.
TEST_F(AutorizaSenhaTest, WithoutTheUsersTableTheUserIsNotRegistered)
{
    // The fixture's users are gone, so any typed user is reported as not registered, even after
    // the dialog has been shown.
    db::Database::at(QStringLiteral("Brixel")).dropTable(QStringLiteral("Usuarios"));
    digita({QStringLiteral("chave"), QStringLiteral("JOAO"), QStringLiteral("abc12")});
    EXPECT_FALSE(AutorizaSenha(154));
    EXPECT_EQ(mostrado, 1);
    EXPECT_EQ(mensagens, QStringList{"Usuário não cadastrado!"});
    esperaValoresLogVazios();
    EXPECT_EQ(contexto().CodUsuario, "ANA");
    EXPECT_TRUE(logMarco().isEmpty());
}

TEST_F(AutorizaSenhaTest, FailedLogWriteLeavesTheUserAsItWas)
{
    // A month table that no row of the dialog can fill (a required column it does not know).
    db::Database::at(QStringLiteral("Brixel"))
        .ensureTable(foundation::tabelaLogAcesso(QDate(2024, 3, 1)).longInt("Terminal").key({"Usuario", "Terminal"}));
    digita({QStringLiteral("chave"), QStringLiteral("MARIA"), QStringLiteral("xy")});
    EXPECT_FALSE(AutorizaSenha(154));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(tipos[0], ui::MsgKind::Error);
    EXPECT_TRUE(mensagens[0].contains("Terminal", Qt::CaseInsensitive))
        << mensagens[0].toStdString();  // the engine's text
    EXPECT_FALSE(mensagens[0].contains("xy", Qt::CaseInsensitive));
    EXPECT_EQ(contexto().CodUsuario, "ANA");
    EXPECT_EQ(contexto().NivelUsuario, "USU");
    esperaValoresLogVazios();
    EXPECT_TRUE(logMarco().isEmpty());

    // The dialog is usable again once the table is sound.
    db::Database::at(QStringLiteral("Brixel")).dropTable(QStringLiteral("Log2403"));
    mensagens.clear();
    EXPECT_TRUE(AutorizaSenha(154));
    EXPECT_EQ(contexto().CodUsuario, "MARIA");
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(AutorizaSenhaTest, InstallationShowsWhetherAUserIsAsked)
{
    // For installation 164 the call also shows one message holding the row's Inf_Usuario value,
    // which for code 14 is "N".
    contexto().NumeroClienteInstalacao = 164;
    digita({QStringLiteral("segredo")});
    EXPECT_TRUE(AutorizaSenha(14));
    EXPECT_EQ(mensagens, QStringList{"N"});
}

TEST_F(AutorizaSenhaTest, PermissionsFollowTheIdentifiedUser)
{
    // ANA and JOAO are in group 1 of branch 1, which holds the blocking permission. MARIA is in
    // group 2, which does not.
    test::LoginBase base(os::Paths::localPath(kDirBaseLogin));
    base.grupo(1, QStringLiteral("S"));
    base.membro(1, QStringLiteral("ANA"), 1);
    base.membro(1, QStringLiteral("JOAO"), 1);
    base.permissao(1, QStringLiteral("Bloqueia(o)EditCredClifor"));
    base.membro(1, QStringLiteral("MARIA"), 2);
    auto& c = contexto();
    c.ExecutadoPorOsExec = c.ControlaPermissoes = true;
    c.DirBaseLogin = kDirBaseLogin;
    c.FilialAtual = 1;

    // While ANA is the user, the permission check passes.
    EXPECT_TRUE(foundation::VerificaPermissaoUsuario(QStringLiteral("Bloqueia(o)EditCredClifor"), false));
    digita({QStringLiteral("chave"), QStringLiteral("MARIA"), QStringLiteral("XY")});
    ASSERT_TRUE(AutorizaSenha(154));
    // After MARIA is identified, the checks follow her group. A permission the base never lists
    // still checks true for her.
    EXPECT_FALSE(foundation::VerificaPermissaoUsuario(QStringLiteral("Bloqueia(o)EditCredClifor"), false));
    EXPECT_TRUE(foundation::VerificaPermissaoUsuario(QStringLiteral("ExcluirCliente"), false));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
}

// The dialog driven by the keyboard, as a person would.
TEST_F(AutorizaSenhaTest, EnterWalksThroughTheDialog)
{
    respondeModal([](QDialog& dialogo) {
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        auto* senha = dialogo.findChild<QLineEdit*>("EdSenha");
        auto* usuario = dialogo.findChild<QLineEdit*>("edUsuario");
        auto* senhaUsu = dialogo.findChild<QLineEdit*>("edSenhaUsu");
        EXPECT_TRUE(senha->hasFocus());
        QTest::keyClicks(senha, "chave");
        QTest::keyClick(senha, Qt::Key_Return);
        EXPECT_TRUE(usuario->hasFocus());
        QTest::keyClicks(usuario, "JOAO");
        QTest::keyClick(usuario, Qt::Key_Return);
        EXPECT_TRUE(senhaUsu->hasFocus());
        EXPECT_TRUE(dialogo.isVisible());
        QTest::keyClicks(senhaUsu, "abc12");
        // Five typed characters show as five copies of the style's password character.
        EXPECT_EQ(senhaUsu->displayText(), QString(5, QChar(senhaUsu->style()->styleHint(
                                                         QStyle::SH_LineEdit_PasswordCharacter, nullptr, senhaUsu))));
        // Enter in the last box confirms.
        QTest::keyClick(senhaUsu, Qt::Key_Return);
        EXPECT_FALSE(dialogo.isVisible());
        return dialogo.result();
    });
    EXPECT_TRUE(AutorizaSenha(154));
    EXPECT_EQ(contexto().CodUsuario, "JOAO");

    // Without the user panel, Enter in the password confirms at once.
    respondeModal([](QDialog& dialogo) {
        dialogo.show();
        auto* senha = dialogo.findChild<QLineEdit*>("EdSenha");
        QTest::keyClicks(senha, "segredo");
        QTest::keyClick(senha, Qt::Key_Return);
        return dialogo.result();
    });
    EXPECT_TRUE(AutorizaSenha(14));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
}

}  // namespace
