#pragma once
// Copying one record of the current company into the same table of another company of the
// company list (the extra-address register copies an address with "Filial|Cod_Clifor|Codigo"),
// and copying a saved record with its rows in other tables into several folders at once.
#include "data/CompanyFolders.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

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

// A table of a record copy, and the folder (or alias) its rows are read from: the one the
// record was saved in.
struct RecordCopyTable {
    QString table;
    QString source;
};

// Where a record copy goes.
struct RecordCopyTarget {
    QString name;                // names it in a message ("a empresa 02 - ALFA")
    QString label;               // what the progress shows while copying there; may be empty
    data::CompanyFolder folder;  // the checked folder, or why it was refused
    QVariantMap keyValues;       // key values the copied rows take there (another branch)
};

enum class RecordCopyMode {
    Insert,   // the rows are added; one that exists there already fails with "Key violation."
    Replace,  // the target's rows of the key are deleted first
};

struct RecordCopyResult {
    enum Outcome { Copied, Failed, NotMade };
    Outcome outcome = NotMade;
    QString message;  // why it failed: the folder's refusal, the lock message or the engine's
};

// Copies the rows that `key` (field -> value, the same fields in every table) selects in each
// table's source into every target, in the targets' order, one target at a time: its deletes
// and inserts in one write transaction there, through table cursors, so a row another
// workstation holds in edit fails that target. A table is not copied onto itself (same folder,
// same key values). The first target that fails is left as it was, and the later ones are not
// made. `progress` is told of each target before its copy. Auto-increment fields are numbered
// by each target. One result per target.
QList<RecordCopyResult> copyRecord(const QList<RecordCopyTable>& tables, const QList<RecordCopyTarget>& targets,
                                   const QVariantMap& key, RecordCopyMode mode,
                                   const std::function<void(const RecordCopyTarget&)>& progress = {});

}  // namespace plexon::foundation
