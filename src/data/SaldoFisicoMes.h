#pragma once
// Physical stock of a product at the end of a month, from the monthly balances (`SLDPR`).
#include "core/Currency.h"

#include <QString>

namespace plexon::db {
class Table;
}

namespace plexon::data {

// Sum of `Fisico` over the `SLDPR` rows of (`filial`, `anoMes` "YYYYMM", `codReduz`),
// restricted to `tamanho` when it is not empty and to `codDeposito` when it is not 0.
// Each balance is brought to four decimals (halves to even) before it is added; a month
// without rows gives 0. `databaseName` is an alias or data folder (normally "Brixel").
core::Currency SaldoFisicoMes(const QString& databaseName, int filial, const QString& anoMes, int codReduz,
                              const QString& tamanho, int codDeposito);

// The same for the current branch (FilialAtual) over the folder of `Saldos`, a table on `SLDPR`
// such as DMMovPed->TSldProd, which the quote editor passes.
core::Currency SaldoFisicoMes(const db::Table& Saldos, const QString& AnoMes, int CodReduz, const QString& Tamanho,
                              int CodDeposito);

}  // namespace plexon::data
