#pragma once
// The demo's stock history: purchases with their costs and sales of the parts over the last
// months, their receivables, and the monthly balances, average costs and product stock rebuilt
// from them by the stock engine, so that every stock screen tells the same story.
#include <QString>

namespace plexon::shell {

// The supplier of the parts, from whom every purchase comes.
constexpr int kFornecedorDemo = 60001;

// Writes the invoices into the company folder `pasta` (branch 1, whose parts 101 to 104 exist)
// and rebuilds the stock of branch 1 from them. Throws db::DbError when a rebuild fails.
void insereHistoricoEstoqueDemo(const QString& pasta, int instalacao);

}  // namespace plexon::shell
