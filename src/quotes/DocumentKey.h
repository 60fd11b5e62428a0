#pragma once
// The key of a quote or service order: branch, type ("Orc", "Osv", "Opr") and number.
#include <QString>

namespace plexon::quotes {

inline const QString kTipoOrcamento = QStringLiteral("Orc");
inline const QString kTipoOrdemServico = QStringLiteral("Osv");
inline const QString kTipoOrdemProducao = QStringLiteral("Opr");

struct DocumentKey {
    int filial = 0;
    QString tipo;
    int codigo = 0;
};

}  // namespace plexon::quotes
