/*
 * Builds the movement tables shared by both modules, all on the `kBrixel` alias and owned by the
 * module. It links the header complements and items to the invoice header as master-detail, and
 * the item complement to the item. It then installs the rules: cancelling a header also cancels
 * its complements, and deleting a receivable first deletes its `Duplicat2` rows. `FechaTabelas`
 * later closes the datasets that are direct children.
 */
#include "data/MovementDataModule.h"

#include "data/Log.h"
#include "data/MovementCalculations.h"

namespace plexon::data {

// `Duplicat2` rows are matched to the `Duplicat` row being deleted on these five fields, in this
// order.
const QStringList kChaveDuplicata{QStringLiteral("Filial"), QStringLiteral("SISTEMA"), QStringLiteral("Cod_Clifor"),
                                  QStringLiteral("DUPLICATA"), QStringLiteral("DATA_ENT")};

MovementDataModule::MovementDataModule(const QString& nome, QObject* parent) : QObject(parent)
{
    setObjectName(nome);
    const QString chaveNota = kChaveNota.join(QLatin1Char(';'));
    TNotas = tabela("TNotas", QStringLiteral("Notas"));
    TNotas_3 = tabela("TNotas_3", QStringLiteral("NOTAS3"));
    Tnotas_4 = tabela("Tnotas_4", QStringLiteral("NOTAS4"));
    TNotai = tabela("TNotai", QStringLiteral("Notai"));
    // Each detail shows only the rows whose invoice key fields equal the current header's; one
    // field list, joined by semicolons, names both sides.
    for (UnitOfWorkTable* detalhe : {TNotas_3, Tnotas_4, TNotai})
        detalhe->setMasterSource(TNotas, chaveNota, chaveNota);
    TNotai_3 = tabela("TNotai_3", QStringLiteral("NOTAI3"));
    const QString chaveItem = kChaveItemNota.join(QLatin1Char(';'));
    // The item complement follows the current item row, not the header.
    TNotai_3->setMasterSource(TNotai, chaveItem, chaveItem);
    TDuplicata = tabela("TDuplicata", QStringLiteral("Duplicat"));
    TModeloNf = tabela("TModeloNf", QStringLiteral("ModelosNotasFiscais"));
    TSldProd = tabela("TSldProd", QStringLiteral("Sldpr"));

    // Leaving an invoice unsaved also drops what was typed into its complements; nothing to
    // drop is no failure.
    TNotas->beforeCancel = [this](db::Dataset&) {
        for (UnitOfWorkTable* complemento : {TNotas_3, Tnotas_4}) {
            try {
                // A closed complement is opened first so that cancel has a dataset to act on. A
                // throw from one complement is logged, and the other is still tried.
                if (!complemento->active()) complemento->open();
                complemento->cancel();
            } catch (const std::exception& e) {
                qCInfo(lcData) << complemento->objectName() << "not cancelled:" << e.what();
            }
        }
    };
    apagaAntes(TDuplicata, kChaveDuplicata, {QStringLiteral("Duplicat2")});

    TModeloNf->addCalculatedField(calculatedField(QStringLiteral("CALC_DESCRICAO"), db::FieldType::Text, 110));
    TModeloNf->onCalcFields = [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("CALC_DESCRICAO"),
                    DescricaoModeloNF(ds.value(QStringLiteral("Modelo")).toString(),
                                      ds.value(QStringLiteral("Descricao")).toString()));
    };
}

UnitOfWorkTable* MovementDataModule::tabela(const char* nome, const QString& tabela)
{
    // The module is the parent, so the table is destroyed with it and is found by `FechaTabelas`
    // among the direct children.
    auto* t = new UnitOfWorkTable(db::aliases::kBrixel, tabela, this);
    t->setObjectName(QLatin1String(nome));
    return t;
}

void MovementDataModule::apagaAntes(UnitOfWorkTable* mestre, const QStringList& chave, const QStringList& tabelas)
{
    mestre->withinDelete = [mestre, chave, tabelas] {
        const QVariantList valores = valuesOf(*mestre, chave);
        // The key values are read from the row being deleted. For each listed table, in order, the
        // rows with those values are removed before the master's own delete.
        for (const QString& t : tabelas) deleteMatchingRows(mestre->databaseName(), t, chave, valores);
    };
}

void MovementDataModule::FechaTabelas()
{
    for (db::Dataset* ds : findChildren<db::Dataset*>(Qt::FindDirectChildrenOnly)) ds->close();
}

}  // namespace plexon::data
