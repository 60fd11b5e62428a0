/*
 * Guards a function code with a password. A code with no row in Acesso, or one whose Conteudo is
 * blank, is allowed through. Otherwise the shared password dialog is shown: a wrong password
 * refuses, and when the dialog also asks for a user, that user is identified, the access is logged
 * and the user becomes the context's current user. The context's access values are cleared on
 * every exit, and an engine error becomes a shown message and a refusal.
 */
#include "foundation/AutorizaSenha.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "foundation/FormSenha.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

// Empties the caller's log values when the check ends, however it ends.
struct LimpaValoresLog {
    // Runs on every return and on any exception, because it is a destructor.
    ~LimpaValoresLog()
    {
        Contexto& c = contexto();
        c.OperacaoAcesso.clear();
        c.TabelaAcesso.clear();
        c.RegistroAcesso.clear();
    }
};

// Appends the identification to the month's access log (already open in the dialog).
void gravaLogAcesso(db::Table& log, const QString& descricao, const QString& usuario)
{
    const Contexto& c = contexto();
    try {
        log.insert();
        log.setValue(QStringLiteral("DataHora"), os::Clock::now());
        log.setValueCut(QStringLiteral("Tabela"), c.TabelaAcesso);
        log.setValueCut(QStringLiteral("Acesso"), descricao);
        log.setValueCut(QStringLiteral("Registro"), c.RegistroAcesso);
        log.setValueCut(QStringLiteral("Operacao"), c.OperacaoAcesso);
        log.setValueCut(QStringLiteral("Usuario"), usuario);
        log.post();
    } catch (...) {
        // A failed write cancels the pending insert before rethrowing, so the log table is not
        // left in insert mode; the table is closed only after a successful post.
        if (log.active()) log.cancel();
        throw;
    }
    log.close();
}

bool identificaUsuario(TFormSenha& form, const QString& descricao)
{
    db::Table& usuarios = *form.tbUsu;
    if (!usuarios.findKey({form.edUsuario->text()})) {
        ui::message(QStringLiteral("Usuário não cadastrado!"));
        return false;
    }
    // Both sides are upper-cased, so the password is compared without regard to case.
    if (usuarios.value(QStringLiteral("Senha")).toString().toUpper() != form.edSenhaUsu->text().toUpper()) {
        ui::message(QStringLiteral("A senha do usuário é inválida!"));
        return false;
    }
    const QString codigo = usuarios.value(QStringLiteral("Codigo")).toString();
    const QString nivel = usuarios.value(QStringLiteral("Nivel")).toString();
    // The log is written before the context changes, so a failing log write leaves the current
    // user and level unchanged.
    gravaLogAcesso(*form.tbLog, descricao, codigo);
    Contexto& c = contexto();
    c.CodUsuario = codigo;
    c.NivelUsuario = nivel;
    return true;
}

bool autoriza(int codigoFuncao)
{
    db::Table acesso(db::aliases::kBrixel, QStringLiteral("Acesso"));
    acesso.open();
    if (!acesso.findKey({codigoFuncao})) return true;
    const QString senha = acesso.value(QStringLiteral("Conteudo")).toString().trimmed();
    if (senha.isEmpty()) return true;
    const QString descricao = acesso.value(QStringLiteral("Descricao")).toString();
    const QString infUsuario = acesso.value(QStringLiteral("Inf_Usuario")).toString();
    acesso.close();

    // The dialog is created on first use and reused by later checks.
    if (!FormSenha) FormSenha = new TFormSenha;
    TFormSenha& form = *FormSenha;
    // Encerra runs on every exit from this point on, including exceptions.
    struct AoSair {
        TFormSenha& f;
        ~AoSair() { f.Encerra(); }
    } aoSair{form};
    form.setWindowTitle(QStringLiteral("Entre com a senha ") + QString::number(codigoFuncao));
    form.FormShow(infUsuario);
    if (ui::execModal(form) != QDialog::Accepted) return false;
    // The typed password is trimmed and compared without regard to case against the trimmed
    // `Conteudo`.
    if (senha.toUpper() != form.EdSenha->text().trimmed().toUpper()) {
        ui::message(QStringLiteral("Senha invalida"), ui::MsgKind::Error, ui::Ok);
        return false;
    }
    // When the dialog does not ask for a user, the password alone authorises.
    if (!form.PedeUsuario()) return true;
    return identificaUsuario(form, descricao);
}

}  // namespace

bool AutorizaSenha(int CodigoFuncao)
{
    LimpaValoresLog limpa;
    try {
        // Only DbError is caught here; any other exception reaches the caller, though the log
        // values are still cleared.
        return autoriza(CodigoFuncao);
    } catch (const db::DbError& e) {
        ui::message(e.message(), ui::MsgKind::Error, ui::Ok);
        return false;
    }
}

}  // namespace plexon::foundation
