#pragma once
// What the register tests set up in the company folder behind the alias "Brixel": company
// parameters of branch 1, function passwords, and modal forms shown and handed to the test.
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"

#include <QDialog>
#include <functional>

namespace plexon::test {

// A logical company parameter of branch 1 under its own number.
inline void insertCompanyParameter(int number, const QString& name, bool value)
{
    db::Query q(QStringLiteral("Brixel"),
                QStringLiteral("INSERT INTO ParametrosEmpresa (Filial, CodParametro, NomeParametro, ValorStr, "
                               "ValorBoolean) VALUES (?, ?, ?, ?, ?)"));
    for (const QVariant& v : {QVariant(1), QVariant(number), QVariant(name), QVariant(), QVariant(value ? 1 : 0)})
        q.addBindValue(v);
    q.execSql();
}

// A function password: the operation asks for `content`.
inline void insertFunctionPassword(int operation, const QString& content)
{
    db::Database::at(QStringLiteral("Brixel")).ensureTable(foundation::tabelaUsuarios());
    insertRow("Brixel", "Acesso",
              {{"Codigo", operation}, {"Descricao", "TESTE"}, {"Conteudo", content}, {"Inf_Usuario", "N"}});
}

// Every modal form is shown, handed to `answer` (when set) and closed with the result it left;
// a form the answer leaves open is rejected.
inline void showModalsTo(RecordedDialogs& dialogs, const std::function<void(QDialog&)>& answer)
{
    dialogs.modal = [&answer](QDialog& d) {
        d.setResult(QDialog::Rejected);
        d.show();
        if (answer) answer(d);
        const int result = d.result();
        if (d.isVisible()) d.reject();
        return result;
    };
}

}  // namespace plexon::test
