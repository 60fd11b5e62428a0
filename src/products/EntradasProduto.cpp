/*
 * Reads one product's purchase entries with a single prepared statement. The query text is built
 * once from the `Notai` "Reduzido" index: the items are joined to their invoice header of the
 * entry history and to the supplier. Each row becomes an `EntradaProduto`, whose unit cost and
 * unit price are the item's cost and ICMS bases divided by its quantity.
 */
#include "products/EntradasProduto.h"

#include "data/DataTables.h"
#include "data/InvoiceTables.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QScopeGuard>

namespace plexon::products {

using core::Currency;
using db::FieldType;

namespace entradasproduto {

constexpr int kHistoricoEntrada = 1;

// The product's items along the "Reduzido" index (branch, product, date, then the item key),
// backwards from the last day, with their supplier; only invoices of the entry history.
QString sqlEntradas()
{
    data::registerDataTables();
    const QStringList termos =
        db::indexOrderTerms(*db::findTableDef(QStringLiteral("Notai")), data::kIndiceReduzido, QStringLiteral("i"));
    QStringList ordem;
    // Terms 0 and 1 (branch and product) are fixed by the WHERE and term 2 carries the date range,
    // so only the terms from 2 on order the rows. Each is descending, which puts the newest first.
    for (int k = 2; k < termos.size(); ++k) ordem << termos[k] + QLatin1String(" DESC");
    return QStringLiteral(
               "SELECT i.Cod_Clifor, c.NOME, i.Num_Nota, i.DT_ENTRADA, i.QUANTIDADE, i.VLR_CUSTO, i.BT_ICMS,"
               " i.BI_ICMS, i.BO_ICMS"
               " FROM Notai i"
               " JOIN Notas n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota"
               " AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA AND n.Est_Hist = %1"
               " LEFT JOIN Clifor c ON c.Filial = n.Filial AND c.Cod_Clifor = n.Cod_Clifor"
               " WHERE %2 = ? AND %3 = ? AND %4 >= ? AND %4 <= ?"
               " ORDER BY %5")
        .arg(kHistoricoEntrada)
        .arg(termos[0], termos[1], termos[2], ordem.join(QLatin1String(", ")));
}

Currency moeda(const db::Statement& st, int coluna)
{
    return Currency::fromDouble(st.value(coluna).toDouble());
}

}  // namespace entradasproduto

std::vector<EntradaProduto> EntradasProduto(const QString& banco, int filial, int codReduz, const QDate& desde,
                                            const QDate& ate)
{
    using namespace entradasproduto;
    // Static, so the index is looked up and the text built on the first call only.
    static const QString sql = sqlEntradas();
    db::Database& database = db::Database::at(banco);
    database.ensureTablesOf(sql);
    db::Statement& st = database.prepare(sql);
    // The statement is reset on every way out, a throw from binding or stepping included, so the
    // next call can bind the prepared statement again.
    const auto libera = qScopeGuard([&] { st.reset(); });
    // Bound in placeholder order: branch, product, then `desde` and `ate` for the `>=` and `<=` of
    // the date term.
    st.bindAll({filial, codReduz, desde, ate});
    std::vector<EntradaProduto> entradas;
    while (st.step()) {
        EntradaProduto e;
        e.codClifor = st.value(0).toInt();
        e.nome = st.value(1, FieldType::Text).toString();
        e.numNota = st.value(2).toInt();
        e.data = st.value(3, FieldType::Date).toDate();
        e.quantidade = moeda(st, 4);
        const Currency custo = moeda(st, 5);
        const Currency bases = moeda(st, 6) + moeda(st, 7) + moeda(st, 8);
        // The division is skipped for quantity 0, and the flag tells such a row from one that has
        // no values at all. Example: quantity 4 with cost 10.00 gives a custo of 2.50.
        if (e.quantidade == 0) {
            e.semQuantidade = custo > 0 || bases > 0;
        } else {
            if (custo > 0) e.custo = custo / e.quantidade;
            if (bases > 0) e.preco = bases / e.quantidade;
        }
        entradas.push_back(std::move(e));
    }
    return entradas;
}

}  // namespace plexon::products
