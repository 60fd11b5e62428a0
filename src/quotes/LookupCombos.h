#pragma once
// The lookup combos of an editor, each filled from its query as foundation's lookups fill
// theirs: the first column is the stored code, the others the text shown (joined with " - ",
// a null one left out), save the columns kept on the items under a role; a "?" in the query is
// the current branch.
#include "foundation/CodeLookups.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QComboBox;

namespace plexon::quotes {

class LookupCombos {
public:
    // A column of the query kept on each item under its role instead of being shown.
    using Coluna = foundation::LookupItems::Kept;

    // Registers the combo with its query; `comVazio` puts an empty item first.
    QComboBox* adiciona(QComboBox* combo, const QString& sql, bool comVazio = true,
                        const QList<Coluna>& guardadas = {});
    // Fills the combo (or every one) again from its query, keeping the value chosen when it is
    // still there; otherwise the empty item, or nothing, is chosen. A query that needs more
    // values than the current branch is filled only through the call that gives them.
    void preenche(QComboBox* combo);
    void preencheTodos();
    // Fills the combo with these values bound to the query's "?" in place of the current branch.
    void preenche(QComboBox* combo, const QVariantList& valores);

private:
    struct Consulta {
        QComboBox* combo;
        QString sql;
        bool comVazio;
        QList<Coluna> guardadas;
    };
    void preenche(const Consulta& consulta, const QVariantList& valores);
    QList<Consulta> consultas_;
};

}  // namespace plexon::quotes
