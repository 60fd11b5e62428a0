#pragma once
// The demo's service orders 1 (open, repaired on the customer's site in two trips) and 4 (closed
// yesterday): their items, trips and workshop operation, with the hours, values and totals the
// editor computes from them.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace plexon::shell {

// The part and service items of service orders 1 and 4, priced as the editor prices them.
QList<QVariantMap> itensOrdensServicoDemo();

// Writes the trips of both orders, each with the km, hours and values the trip page computes
// from its readings, the orders' header complements with the trips' sums, the workshop operation
// of order 4, and the orders' parts, labour and total from their stored items. The headers and
// items must be stored already.
void completaOrdensServicoDemo(const QString& pasta);

}  // namespace plexon::shell
