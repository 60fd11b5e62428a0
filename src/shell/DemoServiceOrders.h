#pragma once
// The demo's service orders 1 (open, repaired on the customer's site in two trips) and 4 (closed
// yesterday): their items, trips and workshop operation, with the hours, values and totals the
// editor computes from them; and the items of quote 1 where the main editor keeps it.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace plexon::shell {

// The part and service items of service orders 1 and 4, priced as the editor prices them.
QList<QVariantMap> itensOrdensServicoDemo();

// The items of quote 1 as the main editor keeps them (a flat list of parts and a service).
QList<QVariantMap> itensOrcamentoDemo();

// ValorPecas, ValorMO and ValorTotal of the document from its stored items, as the editor sums them.
void totalizaItensDemo(const QString& pasta, const QString& tipo, int codigo);

// Writes the trips of both orders, each with the km, hours and values the trip page computes
// from its readings, the orders' header complements with the trips' sums, the workshop operation
// of order 4, and the orders' parts, labour and total from their stored items. The headers and
// items must be stored already.
void completaOrdensServicoDemo(const QString& pasta);

}  // namespace plexon::shell
