#include "quotes/ProductSources.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "data/UnitOfWorkTable.h"
#include "platform/db/Database.h"
#include "platform/db/OrderBy.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace plexon::quotes {

namespace {

// The service query, its order line last. LISTA2 is read beside LISTA1 for the installations
// that price from the second list.
const QStringList kLinhasServicos{QStringLiteral("SELECT COD_REDUZ, NOME1, LISTA1, LISTA2, UNID_PAD"),
                                  QStringLiteral("FROM ESTPROMA"), QStringLiteral("WHERE Filial = :CodFil"),
                                  QStringLiteral("         and NIVEL1 = '90'")};

core::Currency quantidade(db::Dataset& ds, const QString& campo)
{
    return core::Currency::fromDouble(ds.fieldByName(campo).asFloat());
}

}  // namespace

ProductSources criaFontesProdutos(QObject* dono, EditorServido editor)
{
    auto* tbPec = new db::Table(db::aliases::kBrixel, QStringLiteral("Estproma"), dono);
    tbPec->setObjectName(QStringLiteral("tbPec"));
    tbPec->addCalculatedField(data::calculatedField(QStringLiteral("SaldoFisico"), db::FieldType::Number));
    tbPec->onCalcFields = [](db::Dataset& ds) {
        ds.setValue(
            QStringLiteral("SaldoFisico"),
            (quantidade(ds, QStringLiteral("QTD_FIS")) - quantidade(ds, QStringLiteral("QTD_EMP1"))).toDouble());
    };
    if (editor != EditorServido::PorNiveis) {
        // A product without a group is a part too.
        tbPec->setFilter(QStringLiteral("Nivel1 IS NULL OR Nivel1 <> ?"), {kNivelServico});
        tbPec->setFiltered(true);
    }
    auto* qrServ = new db::Query(dono);
    qrServ->setObjectName(QStringLiteral("qrServ"));
    return {tbPec, qrServ};
}

void reabreFontesProdutos(db::Table& tbPec, db::Query& qrServ)
{
    tbPec.close();
    tbPec.setIndexName(QString());
    // Every index of the table starts with the branch: the range holds whichever is active.
    tbPec.setRange({core::contexto().FilialAtual});
    tbPec.open();
    ordenaServicos(qrServ, kServicosPorCodigo);
}

void ordenaServicos(db::Query& qrServ, const QString& ordem)
{
    qrServ.clearSql();
    for (const QString& linha : kLinhasServicos) qrServ.addSql(linha);
    qrServ.addSql(ordem == kServicosPorCodigo ? ordem : db::foldedOrderBy(ordem));
    qrServ.bindValue(QStringLiteral("CodFil"), core::contexto().FilialAtual);
    qrServ.open();
}

}  // namespace plexon::quotes
