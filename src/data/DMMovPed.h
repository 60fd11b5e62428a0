#pragma once
// The order movement data module: orders, invoices, their items and receivables as the
// suite's order screens adopt them, and the monthly balance that the quote editor reads.
// Deleting an invoice takes its complements and every stamp row with it, deleting an item its
// complement and NF-e rows, deleting a receivable its complement; posting an invoice header
// adds its automatic observation lines in the same transaction. Created at start-up into
// `DMMovPed`, alive until the end; every dataset starts closed.
#include "data/MovementDataModule.h"
#include "platform/db/Query.h"

#include <functional>

namespace plexon::data {

class TDMMovPed : public MovementDataModule {
    Q_OBJECT
public:
    explicit TDMMovPed(QObject* parent = nullptr);

    // `TNotas` also has the calculated field `CALC_CategoriaNF`; `TNotai` has `Vlr_TotItem`.
    UnitOfWorkTable* TObserfat;  // the invoice's observation lines (below 1000)
    UnitOfWorkTable* TObsCompl;  // its complementary observations (1000 and above)
    UnitOfWorkTable* TEstProma;  // products; `SaldoMes` while TSaldoProd is open
    UnitOfWorkTable* TSaldoProd;
    db::Query* QPdcps;  // order headers with the customer's name; `SituacaoPedido`

    // Company parameter of the current branch by name; set at start-up (false when unset).
    std::function<bool(const QString&)> LeParametroLogico;
};

// The instance created at start-up.
inline TDMMovPed* DMMovPed = nullptr;

}  // namespace plexon::data
