/*
 * Resolves equipment brands in `Marcas` both ways: from description to code, creating the brand
 * when it is absent, and from code to description. Each lookup goes through valorUnico, which runs
 * a query with one parameter on the database's folder and takes the first column of the first row.
 */
#include "quotes/EquipmentBrand.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/WriteTransaction.h"

namespace plexon::quotes {

namespace {

// Returns an invalid QVariant when no row comes back, and callers test that to mean "not found".
QVariant valorUnico(db::Database& banco, const QString& sql, const QVariant& parametro)
{
    db::Query q(banco.folder(), sql);
    q.addBindValue(parametro);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

}  // namespace

int brandCode(db::Database& banco, const QString& descricao)
{
    if (descricao.isEmpty()) return 0;
    const auto* def = db::findTableDef(QStringLiteral("Marcas"));
    // The text is cut to the column's declared size, or to 35 when there is no table definition,
    // so the search compares the same text the insert stores.
    const QString texto = descricao.left(def ? def->findField(QStringLiteral("Descricao"))->size : 35);
    const QString busca = QStringLiteral("SELECT Codigo FROM Marcas WHERE Descricao = ?");
    const QVariant achado = valorUnico(banco, busca, texto);
    if (achado.isValid()) return achado.toInt();

    db::WriteTransaction transacao(banco);
    const QVariant outro = valorUnico(banco, busca, texto);  // another workstation may have just stored it
    if (outro.isValid()) return outro.toInt();
    db::Query ultimo(banco.folder(), QStringLiteral("SELECT MAX(Codigo) AS ULTIMO FROM Marcas"));
    ultimo.open();
    // The new code is the highest plus one: with codes 1, 2 and 7 stored, the new brand gets 8.
    const int codigo = ultimo.field(0).asInteger() + 1;
    ultimo.close();
    banco.exec(QStringLiteral("INSERT INTO Marcas (Codigo, Descricao) VALUES (?, ?)"), {codigo, texto});
    transacao.commit();
    return codigo;
}

QString brandDescription(db::Database& banco, int codigo)
{
    return valorUnico(banco, QStringLiteral("SELECT Descricao FROM Marcas WHERE Codigo = ?"), codigo).toString();
}

}  // namespace plexon::quotes
