#pragma once
// The stock-balance engine: the monthly balances `SLDPR` rebuilt from the invoice items that move
// stock, the average cost of the stock, and the mark-up percentage.
//
// Each rebuild is one write transaction on the folder of `saldos`: it commits whole or, on any
// error, leaves every row as it was, shows the error and returns false. Messages about the data
// ("Nota nao cadastrada:", "Produto sem saldo: ") are shown once, after the commit, so that no
// message box waits while other workstations wait for the folder. A caller's table whose current
// record was written is read again afterwards, so that it shows the record as written.
#include "core/Currency.h"

#include <QString>

namespace plexon::db {
class Table;
}

namespace plexon::data {

// Rebuilds the physical balance (`Fisico`, `Fisico2`) of the current branch's product
// `codReduz`, size `tamanho` and deposit `codDeposito` in `anoMes` ("YYYYMM"): the previous
// month's closing plus the month's entries minus its exits, as `TDMAS` selects them. The month's
// row is created when missing. `saldos` is a table on `SLDPR`; with `atualizaProduto`, the
// product's `QTD_FIS` in `produtos` (a table on `Estproma`) becomes the new balance. Shows the
// progress window "Andamento..." except at installation 135; at installations 73, 83, 221 and
// 304 a balance below zero is reported as "Produto sem saldo: " with the balance.
bool AtualizaSaldoProduto(const QString& anoMes, int codReduz, const QString& tamanho, int codDeposito,
                          db::Table& saldos, db::Table& produtos, bool atualizaProduto);

// Rebuilds, for the current branch's month `anoMes` ("MMYYYY") and the products `codInicial` to
// `codFinal`, every existing `SLDPR` row of that month: balance, second balance and stock value
// at weighted average cost, writing each item's cost (`VLR_CUSTO`) and the average after it
// (`VLR_MEDIO`) into `Notai` and, from deposit 1, the product's `CustoMedio` into `Estproma`.
// Each product is looked up by its code. Installation 121 refuses months up to 12/2004 with
// "Periodo indisponível", installations 74 and 131 months up to 12/2003 without a word; the
// result is then false. The tables are the caller's, on `Notai`, `Estproma` and `SLDPR`, all in
// one folder; the invoice headers and history codes are read from that folder too.
bool AtualizaCustoMedio(const QString& anoMes, int codInicial, int codFinal, db::Table& itens, db::Table& produtos,
                        db::Table& saldos);

// Percentage by which `valor` exceeds `base`, to four decimals; 0 when either is 0.
core::Currency PercentualDiferenca(core::Currency base, core::Currency valor);

}  // namespace plexon::data
