#pragma once
// Quantities of a product still to be delivered in sales (or purchase) orders.
#include "core/Currency.h"

#include <QString>

namespace plexon::data {

// Sum over the `Pdcpi` items of the current branch, system `Sistema` and product `CodReduz` of
// `Quantidade` − `Qt_Entrege` − `Qt_Cancela`, each taken as 0 when negative. For `Sistema` "0"
// only orders of `Tipo` `TipoPedido` count when it is given; at installation 8, with no type
// given, orders of `Tipo` "ORC" do not count. Quantities carry four decimals.
core::Currency QuantidadePendentePedidos(const QString& Sistema, const QString& TipoPedido, int CodReduz,
                                         const QString& databaseName = {});

}  // namespace plexon::data
