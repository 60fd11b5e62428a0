#pragma once
// The stock figures the product register's commands read: the next product code, the balance
// that guards an inactivation, the quantity committed to open service orders and the month's
// physical stock. Each reads by the tables' keys with bound values.
#include "core/Currency.h"

#include <QString>
#include <optional>

namespace plexon::products {

// The code Incluir proposes for the current branch: the highest code + 1; installation 114
// the highest below 20001 + 1, installation 51 below 4014510; installation 123 the highest of
// the sister company's folder ("Brixel\Varno00" on the company's drive) + 1, nothing when that
// folder holds no database.
std::optional<int> ProximoCodigoProduto(int filial, int instalacao);

// "YYYYMM" of the month before `anoMes` ("YYYYMM"); January gives December of the year before.
QString MesAnterior(const QString& anoMes);

// What an inactivation has to look at: the physical stock the previous month closed with (all
// sizes and deposits) plus this month's invoice items (parameters below 50 enter, above 50
// leave, 50 neither), and whether any item of the month moved the product.
struct SaldoInativacao {
    core::Currency saldo;
    bool movimentado = false;
};
SaldoInativacao SaldoParaInativacao(int filial, const QString& anoMes, int codigo);

// Parts of the branch's open service orders (not "B" nor "F", or no situation) committed to
// the product.
core::Currency EmpenhoOrdensServico(int filial, int codigo);

}  // namespace plexon::products
