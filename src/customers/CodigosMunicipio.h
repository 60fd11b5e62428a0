#pragma once
// The municipality codes of the customers: the municipality and state tables refreshed from the
// maker's remote database, and the codes of every customer's main and delivery address matched
// from city and state.
#include "data/AtualizaPaises.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace plexon::customers {

// Upper case of the letters a to z only; accented letters stay as they are.
QString MaiusculasAZ(const QString& texto);

struct MunicipiosRemotos {
    // `NOME_MUNIC`, `COD_MUNIC`, `COD_MUNIC_GIA_RS`, `COD_MUNIC_DIPJ`, `IN_FAIXA`, `CO_CEP`.
    QList<QStringList> municipios;
    // `SGUF`, `COUF`, `NOUF`.
    QList<QStringList> ufs;
};

// Both remote tables, each value trimmed. Errors throw db::DbError with the server's text.
MunicipiosRemotos LeMunicipiosRemotos(const data::ConexaoRemota& conexao,
                                      const QString& driver = QStringLiteral("QIBASE"));

// In one write transaction: each remote municipality updates its `MUNIC` row by code or adds
// it, then each remote state its `UF` row by `CoUf`; values longer than the field are cut.
// Nothing is written when a step fails. `progresso` gets each municipality written.
void GravaMunicipios(const MunicipiosRemotos& remotos, const QString& databaseName = {},
                     const std::function<void(int feitos, int total)>& progresso = {});

struct ResultadoCorrecao {
    int corrigidos = 0;          // customers whose code or codes were written
    QStringList bloqueados;      // "code - name" of the customers held by another user, skipped
};

// In one write transaction over the customers of every branch: the main address's
// `CodMunicipio` and the delivery address's `CodMuniEnt` get the code of the municipality whose
// upper-cased name equals the upper-cased city and whose code starts with the IBGE code of the
// state (`UF.SgUf` equal to the address's state, exactly). An address without a match keeps its
// code. A customer another user holds is skipped and named in the result. A state code in `UF`
// that is not two digits throws db::DbError.
ResultadoCorrecao CorrigeCodMunicipios(const QString& databaseName = {},
                                       const std::function<void(int feitos, int total)>& progresso = {});

}  // namespace plexon::customers
