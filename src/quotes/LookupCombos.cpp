#include "quotes/LookupCombos.h"

#include "core/Contexto.h"
#include "platform/db/Query.h"

#include <QComboBox>

namespace plexon::quotes {

QComboBox* LookupCombos::adiciona(QComboBox* combo, const QString& sql, bool comVazio, const QList<Coluna>& guardadas)
{
    consultas_.append({combo, sql, comVazio, guardadas});
    return combo;
}

namespace {

QVariantList filialAtual(const QString& sql)
{
    return sql.contains(QLatin1Char('?')) ? QVariantList{core::contexto().FilialAtual} : QVariantList{};
}

// A query with more values than the branch takes them from its caller.
bool soDaFilial(const QString& sql)
{
    return sql.count(QLatin1Char('?')) <= 1;
}

}  // namespace

void LookupCombos::preenche(QComboBox* combo)
{
    for (const Consulta& c : consultas_)
        if (c.combo == combo && soDaFilial(c.sql)) preenche(c, filialAtual(c.sql));
}

void LookupCombos::preencheTodos()
{
    for (const Consulta& c : consultas_)
        if (soDaFilial(c.sql)) preenche(c, filialAtual(c.sql));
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
    db::Query q(db::aliases::kBrixel, consulta.sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    q.open();
    QList<int> mostradas;
    for (int f = 1; f < q.fieldCount(); ++f) mostradas << f;
    for (const Coluna& g : consulta.guardadas) mostradas.removeAll(q.fieldByName(g.campo).index());
    c->clear();
    if (consulta.comVazio) c->addItem(QString(), QVariant());
    for (q.first(); !q.eof(); q.next()) {
        QStringList textos;
        for (int f : mostradas)
            if (!q.field(f).isNull()) textos << q.field(f).asString().trimmed();
        c->addItem(textos.join(QStringLiteral(" - ")), q.field(0).asInteger());
        for (const Coluna& g : consulta.guardadas)
            c->setItemData(c->count() - 1, q.fieldByName(g.campo).asString(), g.papel);
    }
    const int posicao = escolhido.isValid() ? c->findData(escolhido) : -1;
    c->setCurrentIndex(posicao >= 0 ? posicao : consulta.comVazio ? 0 : -1);
}

}  // namespace plexon::quotes
