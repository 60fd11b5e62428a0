/*
 * Opens the register's e-mail and address forms for the customer on screen, read-only when the
 * register is in consult mode. The e-mail form is given two callbacks: one tests whether TClifor
 * is in insert or edit, the other puts a lower-cased address into the register's e-mail box, only
 * while that box is blank.
 */
#include "customers/CadastroCliForSatelites.h"

#include "customers/CadEmailsClifor.h"
#include "customers/CadEnderecos.h"
#include "customers/CadastroCliFor.h"
#include "data/DMClifor.h"
#include "foundation/Permissoes.h"
#include "platform/db/Table.h"
#include "platform/ui/FieldBoxes.h"

#include <QLineEdit>
#include <QPointer>

namespace plexon::customers {

void AbreEmailsDoCadastro(TFoCadastroCliFor& cadastro)
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AcessoCadEmailsClifor"), true)) return;
    // Held as a QPointer so the callback sees a null box, and fills nothing, if the box is gone
    // when the e-mail form calls it.
    QPointer<QLineEdit> caixa = cadastro.EdEmail;
    EmailEmEdicao emEdicao;
    emEdicao.editando = [] {
        const db::DatasetState s = data::DMClifor->TClifor->state();
        return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
    };
    emEdicao.preenche = [caixa](const QString& email) {
        if (!caixa || !caixa->text().trimmed().isEmpty()) return false;
        return ui::fillBox(caixa, email.toLower(), QStringLiteral("o e-mail incluído"));
    };
    AbreCadEmailsClifor(emEdicao, cadastro.ModoCadastroClifor() == foundation::kConsultMode);
    // A main e-mail the form filled in the stored record shows in the list.
    db::Table* cli = data::DMClifor->TClifor;
    if (cli->active() && cli->state() == db::DatasetState::Browse) cli->refresh();
}

void AbreEnderecosDoCadastro(TFoCadastroCliFor& cadastro)
{
    db::Table* cli = data::DMClifor->TClifor;
    if (!cli->active() || cli->isEmpty()) return;
    AbreCadEnderecos(cli->value(QStringLiteral("Cod_Clifor")).toInt(),
                     cadastro.ModoCadastroClifor() == foundation::kConsultMode);
}

}  // namespace plexon::customers
