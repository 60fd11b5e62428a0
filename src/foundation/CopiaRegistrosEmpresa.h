#pragma once
// Copying one record of the current company into the same table of another company of the
// company list (the extra-address register copies an address with "Filial|Cod_Clifor|Codigo").
#include <QString>

class QWidget;

namespace plexon::foundation {

// Code of the company chosen as the target of the last copy; kept for the rest of the run.
inline QString EmpresaDestinoCopia;

// Copies the record of `NomeTabela` whose key fields `CamposChave` ("A|B|C") hold `ValoresChave`
// ("1|2|x", dates as dd/MM/yyyy) into the target company's folder: inserted when missing there,
// updated after "O registro ja existe na base de destino. Deseja atualizar?" otherwise. The
// target is asked for (a selection over the company list, on `Pai`) when none was chosen yet,
// when `PerguntaEmpresa` is true or after `EsqueceEmpresa` forgot it. The table must be a
// registered one and the key names its fields; values are bound, never pasted. Errors of the
// engine (a bad key value, a record held by another user) reach the caller as db::DbError.
void CopiaRegistrosEmpresa(QWidget* Pai, const QString& CamposChave, const QString& ValoresChave,
                           const QString& NomeTabela, bool EsqueceEmpresa, bool PerguntaEmpresa);

}  // namespace plexon::foundation
