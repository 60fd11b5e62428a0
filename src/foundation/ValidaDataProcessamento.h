#pragma once
// The check that a posting is not dated before a processing date.
#include <QDateTime>
#include <QString>

namespace plexon::foundation {

// False when `DataLancamento` falls before the current branch's processing date (`DataProces`
// of `Filial`, not checked for "CONTABILIDADE") or before the module's own date (`Data` of
// `Estoqcfg` for "ESTOQUE", `FATURCFG` for "FATURAMENTO", `CRECFG` for "FINANCEIRO",
// `Escricfg` for "ESCRITA", of the branch; the first record of `CONTCFG` for
// "CONTABILIDADE"). Each failed check shows its own plain message and the next check still
// runs. A posting on the processing date itself passes. The tables are read afresh on every
// call, so another workstation's change is seen; engine errors reach the caller.
bool ValidaDataProcessamento(const QString& Modulo, const QDateTime& DataLancamento);

}  // namespace plexon::foundation
