/*
 * Writes demonstration rows into one table of a data folder, but only while that table has no
 * rows; the single-row form wraps its map in a one-item list and calls the list form.
 */
#include "shell/DemoRows.h"

#include "platform/db/Table.h"

namespace plexon::shell {

void insere(const QString& pasta, const QString& tabela, const QList<QVariantMap>& linhas)
{
    db::Table t(pasta, tabela);
    t.open();
    if (t.recordCount() > 0) return;
    for (const QVariantMap& valores : linhas) {
        t.insert();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) t.setValue(it.key(), it.value());
        t.post();
    }
}

void insere(const QString& pasta, const QString& tabela, const QVariantMap& valores)
{
    insere(pasta, tabela, QList<QVariantMap>{valores});
}

}  // namespace plexon::shell
