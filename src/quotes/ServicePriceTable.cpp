/*
 * Builds the priced product work table of a level-editor document in two passes, with all writes
 * in one write transaction on the work table's database. The document's matching item rows are
 * read in kind-then-item order. Each product code gets one row, created on first sight with the
 * product's name, unit and list price, and later rows add to its quantity. A second pass turns
 * each summed quantity into a total.
 */
#include "quotes/ServicePriceTable.h"

#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/db/WriteTransaction.h"

namespace plexon::quotes {

namespace {

// Keyed on the product code alone, so `findKey` below finds the row an earlier item of the same
// product made.
db::TableDef definicaoTmp220()
{
    return db::TableDef("Tmp220")
        .longInt("Cod_Reduz")
        .text("Descricao", 45)
        .number("Quantidade")
        .number("Preco_Unit")
        .text("Unid_Pad", 3)
        .logical("Calcular")
        .number("Preco_Total")
        .key({"Cod_Reduz"});
}

}  // namespace

void MontaTabelaPrecosServico(db::Table& tmp220, const DocumentKey& documento, const QString& campoListaPreco)
{
    tmp220.setDefinition(definicaoTmp220());
    core::CriaTabelaTemporaria(QStringLiteral("Tmp220.db"), tmp220);
    tmp220.open();

    db::Query itens(db::aliases::kBrixel,
                    QStringLiteral("SELECT Cod_Reduz, Quantidade FROM OrcaOfii"
                                   " WHERE Filial = ? AND Tipo = ? AND NumOrca = ?"
                                   "   AND (TipoItem = ? OR COALESCE(Nivel2, 0) <> 0 OR COALESCE(Nivel3, 0) <> 0)"
                                   " ORDER BY TipoItem, Item"));
    itens.addBindValue(documento.filial);
    itens.addBindValue(documento.tipo);
    itens.addBindValue(documento.codigo);
    itens.addBindValue(QStringLiteral("Serv"));
    itens.open();
    db::Query produto(db::aliases::kBrixel,
                      QStringLiteral("SELECT * FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?"));

    db::WriteTransaction transacao(tmp220.database());
    for (itens.first(); !itens.eof(); itens.next()) {
        const int codigo = itens.fieldByName(QStringLiteral("Cod_Reduz")).asInteger();
        // A product seen before is edited in place; a new one starts at quantity 0 so the sum
        // below works the same for both. Example: product 42 on items of 2 and 3.5 gives one row
        // of 5.5.
        if (tmp220.findKey({codigo})) {
            tmp220.edit();
        } else {
            // The lookup is rebound per new product; an unknown product gets empty name and unit
            // and price 0.
            produto.close();
            produto.clearBindings();
            produto.addBindValue(documento.filial);
            produto.addBindValue(codigo);
            produto.open();
            // The field name comes from the price-list choice: looked up among the product's
            // fields, never put into the statement.
            db::Field* preco = produto.isEmpty() ? nullptr : produto.findField(campoListaPreco);
            tmp220.insert();
            tmp220.setValue(QStringLiteral("Cod_Reduz"), codigo);
            tmp220.setValue(QStringLiteral("Descricao"),
                            produto.isEmpty() ? QString() : produto.fieldByName(QStringLiteral("NOME1")).asString());
            tmp220.setValue(QStringLiteral("Unid_Pad"),
                            produto.isEmpty() ? QString() : produto.fieldByName(QStringLiteral("UNID_PAD")).asString());
            tmp220.setValue(QStringLiteral("Preco_Unit"), preco ? preco->asFloat() : 0.0);
            tmp220.setValue(QStringLiteral("Quantidade"), 0.0);
        }
        // `Calcular` is set false on every row touched.
        const core::Currency quantidade =
            core::Currency::fromDouble(tmp220.value(QStringLiteral("Quantidade")).toDouble()) +
            core::Currency::fromDouble(itens.fieldByName(QStringLiteral("Quantidade")).asFloat());
        tmp220.setValue(QStringLiteral("Calcular"), false);
        tmp220.setValue(QStringLiteral("Quantidade"), quantidade.toDouble());
        tmp220.post();
    }
    // Totals wait until every item is summed, since one row may gather several items. Example: 5.5
    // at 10 gives 55.
    for (tmp220.first(); !tmp220.eof(); tmp220.next()) {
        tmp220.edit();
        const core::Currency total = core::Currency::fromDouble(tmp220.value(QStringLiteral("Quantidade")).toDouble()) *
                                     core::Currency::fromDouble(tmp220.value(QStringLiteral("Preco_Unit")).toDouble());
        tmp220.setValue(QStringLiteral("Preco_Total"), total.toDouble());
        tmp220.post();
    }
    transacao.commit();
    tmp220.first();
}

}  // namespace plexon::quotes
