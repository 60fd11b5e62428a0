/*
 * Builds the branch data module. Every table opens on the alias kBrixel and is owned by the
 * module. The settings tables are details of TFilial on `Filial`, and FechaTabelas closes all of
 * them together.
 */
#include "data/DMFilial.h"

#include "data/DataTables.h"
#include "platform/db/Database.h"

namespace plexon::data {

TDMFilial::TDMFilial(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMFilial"));
    TFilial = tabela("TFilial", QStringLiteral("Filial"));
    TEscriCfg = tabela("TEscriCfg", QStringLiteral("Escricfg"), TFilial);
    TEstoqCfg = tabela("TEstoqCfg", QStringLiteral("Estoqcfg"), TFilial);
    TCreCfg = tabela("TCreCfg", QStringLiteral("CRECFG"), TFilial);
    TFaturCfg = tabela("TFaturCfg", QStringLiteral("FATURCFG"), TFilial);
    TPedidCfp = tabela("TPedidCfp", QStringLiteral("PEDIDCFG"), TFilial);
    TFil = tabela("TFil", QStringLiteral("Filial"), TFilial);
    TDadosFilialCompl = tabela("TDadosFilialCompl", QStringLiteral("Filial2"), TFilial);
    TAcesso = tabela("TAcesso", QStringLiteral("Acesso"));
    TLimitCod = tabela("TLimitCod", QStringLiteral("LIMITCOD"));
    TContCfg = tabela("TContCfg", QStringLiteral("CONTCFG"));
    TCodListaServIss = tabela("TCodListaServIss", QStringLiteral("CodListaServicosISS"));
    TFaturCfgNumeracoes = tabela("TFaturCfgNumeracoes", QStringLiteral("FaturCfg_Numeracoes"));
}

// Creates one table named `nome` so it can be looked up by that name. With `mestre`, the table
// follows the master's current `Filial` and shows only the row of the branch TFilial stands on.
db::Table* TDMFilial::tabela(const char* nome, const QString& tabela, db::Table* mestre)
{
    auto* t = new db::Table(db::aliases::kBrixel, tabela, this);
    t->setObjectName(QLatin1String(nome));
    if (mestre) t->setMasterSource(mestre, QStringLiteral("Filial"), QStringLiteral("Filial"));
    return t;
}

void TDMFilial::FechaTabelas()
{
    // Every table made by `tabela` has this module as its parent, so the direct children cover all
    // of them. Nested objects are not searched.
    for (db::Table* t : findChildren<db::Table*>(Qt::FindDirectChildrenOnly)) t->close();
}

}  // namespace plexon::data
