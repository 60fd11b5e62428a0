#include "printouts/EqualItemsMerge.h"

#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/db/WriteTransaction.h"

namespace plexon::printouts {

namespace {

using core::Currency;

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

Currency currencyOf(db::Dataset& d, const QString& field)
{
    return Currency::fromDouble(d.fieldByName(field).asFloat());
}

// Adds the row's amount to the record's, as currency.
void addTo(db::Table& tmp, db::Query& row, const QString& field)
{
    tmp.setValue(field, (currencyOf(tmp, field) + currencyOf(row, field)).toDouble());
}

}  // namespace

int mergePriceCents(double netUnitPrice)
{
    return int(Currency::fromDouble(netUnitPrice).raw() / (Currency::Scale / 100));
}

void mergeEqualItems(db::Query& qrImpr, db::Table& tbTmp270)
{
    tbTmp270.setDefinition(tmp270Definition());
    core::CriaTabelaTemporaria(kTmp270 + QStringLiteral(".db"), tbTmp270);
    tbTmp270.open();
    {
        db::WriteTransaction unit(tbTmp270.database());
        for (qrImpr.first(); !qrImpr.eof() && !qrImpr.isEmpty(); qrImpr.next()) {
            const int product = qrImpr.fieldByName(QStringLiteral("Cod_Reduz")).asInteger();
            const int cents = mergePriceCents(qrImpr.fieldByName(QStringLiteral("PrecoUniLiq")).asFloat());
            if (tbTmp270.findKey({product, cents})) {
                tbTmp270.edit();
            } else {
                tbTmp270.insert();
                tbTmp270.setValue(QStringLiteral("cod_reduz"), product);
                tbTmp270.setValue(QStringLiteral("precouni"), cents);
                for (const char* f : {"Filial", "Tipo", "NumOrca", "TipoItem", "Item", "Nivel1", "Nivel2", "Nivel3",
                                      "Descr_Prod", "Descr_Prod2", "PrecoUniLiq", "NUMORC"})
                    tbTmp270.setValue(QString::fromLatin1(f).toLower(), qrImpr.value(QLatin1String(f)));
                for (const char* f : {"quantidade", "totalitem", "valortotal"}) tbTmp270.setValue(QLatin1String(f), 0.0);
            }
            for (const char* f : {"quantidade", "totalitem", "valortotal"}) addTo(tbTmp270, qrImpr, QLatin1String(f));
            if (!core::GravaRegistroChave(tbTmp270)) tbTmp270.cancel();
        }
        unit.commit();
    }
    tbTmp270.close();

    qrImpr.close();
    qrImpr.clearSql();
    qrImpr.clearBindings();
    qrImpr.setDatabaseName(core::workTableFolder());
    qrImpr.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY NIVEL1, NIVEL2, NIVEL3").arg(kTmp270));
    qrImpr.open();
    qrImpr.first();
}

}  // namespace plexon::printouts
