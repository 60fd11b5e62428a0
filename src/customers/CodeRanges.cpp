#include "customers/CodeRanges.h"

#include "customers/Logging.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"

namespace plexon::customers {

void GaranteLinhaLimitCod(db::Table& limites)
{
    if (!limites.isEmpty()) return;
    limites.insert();
    limites.setValue(QStringLiteral("Filial"), 1);
    try {
        limites.post();
    } catch (const db::DbError& e) {
        if (!e.isKeyViolation()) throw;
        limites.cancel();
        qCInfo(lcCustomers) << "code ranges row made by another workstation";
    }
}

}  // namespace plexon::customers
