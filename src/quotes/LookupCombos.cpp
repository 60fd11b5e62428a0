/*
 * Keeps each registered combo with its query and refills it on demand, choosing again the value
 * that was selected when the refreshed list still holds it. Queries with at most one "?" are
 * filled from the branch; others wait for the overload given explicit values.
 */
#include "quotes/LookupCombos.h"

#include <QComboBox>

namespace plexon::quotes {

QComboBox* LookupCombos::adiciona(QComboBox* combo, const QString& sql, bool comVazio, const QList<Coluna>& guardadas)
{
    consultas_.append({combo, sql, comVazio, guardadas});
    return combo;
}

namespace {

// A query with more values than the branch takes them from its caller.
bool soDaFilial(const QString& sql)
{
    // Zero or one "?" can be bound from the branch alone; two or more need values from the caller.
    return sql.count(QLatin1Char('?')) <= 1;
}

}  // namespace

void LookupCombos::preenche(QComboBox* combo)
{
    for (const Consulta& c : consultas_)
        if (c.combo == combo && soDaFilial(c.sql)) preenche(c, foundation::branchValues(c.sql));
}

void LookupCombos::preencheTodos()
{
    for (const Consulta& c : consultas_)
        if (soDaFilial(c.sql)) preenche(c, foundation::branchValues(c.sql));
}

void LookupCombos::preenche(QComboBox* combo, const QVariantList& valores)
{
    for (const Consulta& c : consultas_)
        if (c.combo == combo) preenche(c, valores);
}

void LookupCombos::preenche(const Consulta& consulta, const QVariantList& valores)
{
    QComboBox* c = consulta.combo;
    const QVariant escolhido = c->currentData();
    foundation::fillLookupItems(c, consulta.sql, valores,
                                {.emptyItem = consulta.comVazio, .skipNull = true, .kept = consulta.guardadas});
    // A value gone from the list falls back to the empty item at index 0, or to no selection when
    // there is none.
    const int posicao = escolhido.isValid() ? c->findData(escolhido) : -1;
    c->setCurrentIndex(posicao >= 0 ? posicao : consulta.comVazio ? 0 : -1);
}

}  // namespace plexon::quotes
