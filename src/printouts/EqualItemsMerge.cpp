/*
 * Collapses the rows of the item query that share a product code and a net price in cents into one
 * row each, summing quantity, item total and document total as Currency and taking every other
 * column from the first row. A hash from key to position in a vector keeps the order in which keys
 * first appear, and the rows reach Tmp270 through one prepared insert in a write transaction
 * before the query is reopened on that table.
 */
#include "printouts/EqualItemsMerge.h"

#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/db/WriteTransaction.h"

#include <QHash>
#include <vector>

namespace plexon::printouts {

namespace {

using core::Currency;

// The field order here is the order insertTmp270 names the columns in and mergeEqualItems binds
// values in; the key columns hold the merge key, so precouni stores cents, not a price.
db::TableDef tmp270Definition()
{
    return db::TableDef(kTmp270)
        .longInt("cod_reduz")
        .longInt("precouni")
        .shortInt("filial")
        .text("tipo", 3)
        .longInt("numorca")
        .text("tipoitem", 4)
        .shortInt("item")
        .shortInt("nivel1")
        .shortInt("nivel2")
        .shortInt("nivel3")
        .text("descr_prod", 60)
        .text("descr_prod2", 60)
        .number("quantidade")
        .number("precouniliq")
        .number("totalitem")
        .longInt("numorc")
        .number("valortotal")
        .key({"cod_reduz", "precouni"});
}

// Copied from a row's first occurrence, in the work table's order after the key.
const char* const kFirstOccurrenceFields[] = {"Filial",     "Tipo",        "NumOrca",     "TipoItem", "Item", "Nivel1",
                                              "Nivel2",     "Nivel3",      "Descr_Prod",  "Descr_Prod2"};

struct MergedRow {
    QVariantList first;  // kFirstOccurrenceFields
    QVariant netPrice, numorc;
    Currency quantity, total, documentTotal;
};

Currency currencyOf(db::Dataset& d, const char* field)
{
    return Currency::fromDouble(d.fieldByName(QLatin1String(field)).asFloat());
}

// The work table's columns in the order of its definition: the key, the first occurrence's
// fields, the sums (quantity, net price and total interleaved as defined).
QString insertTmp270()
{
    QStringList columns, marks;
    for (const db::FieldDef& f : tmp270Definition().fields) {
        columns << f.name;
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kTmp270, columns.join(u','), marks.join(u','));
}

}  // namespace

int mergePriceCents(double netUnitPrice)
{
    // Divides the Currency's raw units by the units in one cent, the integer division dropping
    // anything below a cent, so two prices that differ only there give the same key and merge.
    return int(Currency::fromDouble(netUnitPrice).raw() / (Currency::Scale / 100));
}

void mergeEqualItems(db::Query& qrImpr, db::Table& tbTmp270)
{
    // The rows merge in memory, in the order of their first occurrence...
    std::vector<std::pair<QPair<int, int>, MergedRow>> merged;
    QHash<QPair<int, int>, std::size_t> byKey;
    // An empty query yields no merged rows; the work table is still created and the query reopened
    // on it, empty.
    for (qrImpr.first(); !qrImpr.eof() && !qrImpr.isEmpty(); qrImpr.next()) {
        const QPair<int, int> key{qrImpr.fieldByName(QStringLiteral("Cod_Reduz")).asInteger(),
                                  mergePriceCents(qrImpr.fieldByName(QStringLiteral("PrecoUniLiq")).asFloat())};
        auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            MergedRow row;
            for (const char* f : kFirstOccurrenceFields) row.first << qrImpr.value(QLatin1String(f));
            row.netPrice = qrImpr.value(QStringLiteral("PrecoUniLiq"));
            row.numorc = qrImpr.value(QStringLiteral("NUMORC"));
            // The hash stores an index into merged, so the vector fixes the output order: products
            // 5, 7, 5 at one price give two rows, 5 first with both quantities summed.
            found = byKey.insert(key, merged.size());
            merged.emplace_back(key, std::move(row));
        }
        MergedRow& row = merged[*found].second;
        row.quantity += currencyOf(qrImpr, "Quantidade");
        row.total += currencyOf(qrImpr, "TotalItem");
        row.documentTotal += currencyOf(qrImpr, "VALORTOTAL");
    }

    // ...and are written to the work table in one unit of work.
    tbTmp270.setDefinition(tmp270Definition());
    core::CriaTabelaTemporaria(kTmp270 + QStringLiteral(".db"), tbTmp270);
    {
        db::Database& workTables = tbTmp270.database();
        db::WriteTransaction unit(workTables);
        db::Statement& insert = workTables.prepare(insertTmp270());
        for (const auto& [key, row] : merged) {
            // Two key values, ten first-occurrence fields, then quantidade, precouniliq,
            // totalitem, numorc and valortotal: seventeen values for the definition's seventeen
            // columns.
            insert.bindAll(QVariantList{key.first, key.second} + row.first +
                           QVariantList{row.quantity.toDouble(), row.netPrice, row.total.toDouble(), row.numorc,
                                        row.documentTotal.toDouble()});
            insert.step();
            insert.reset();
        }
        unit.commit();
    }

    // The old SQL and its parameters are cleared before the move to the work-table folder.
    qrImpr.close();
    qrImpr.clearSql();
    qrImpr.clearBindings();
    qrImpr.setDatabaseName(core::workTableFolder());
    qrImpr.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY NIVEL1, NIVEL2, NIVEL3").arg(kTmp270));
    qrImpr.open();
    qrImpr.first();
}

}  // namespace plexon::printouts
