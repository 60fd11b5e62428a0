#pragma once
// The key of a quote or service order: branch, type ("Orc", "Osv", "Opr") and number.
#include <QString>

namespace plexon::quotes {

inline const QString kTipoOrcamento = QStringLiteral("Orc");
inline const QString kTipoOrdemServico = QStringLiteral("Osv");
inline const QString kTipoOrdemProducao = QStringLiteral("Opr");

// Item kinds: a part and a service.
inline const QString kTipoItemPeca = QStringLiteral("Peca");
inline const QString kTipoItemServico = QStringLiteral("Serv");

struct DocumentKey {
    int filial = 0;
    QString tipo;
    int codigo = 0;
};

}  // namespace plexon::quotes
