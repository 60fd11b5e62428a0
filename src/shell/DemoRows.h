#pragma once
// Rows of the demonstration install, written into a data folder's tables.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace plexon::shell {

// Adds the rows to a table that is still empty (a table with rows is left as it is, so that a
// half-made install can be completed).
void insere(const QString& pasta, const QString& tabela, const QList<QVariantMap>& linhas);
void insere(const QString& pasta, const QString& tabela, const QVariantMap& valores);

}  // namespace plexon::shell
