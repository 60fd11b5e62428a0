/*
 * Registers the library's table definitions once per process. call_once makes repeated or
 * concurrent calls run the group registrations a single time, with the branch tables first and the
 * colour table last.
 */
#include "data/DataTables.h"

#include "data/ColourTable.h"
#include "data/CustomerTables.h"
#include "data/FilialTables.h"
#include "data/InvoiceTables.h"
#include "data/OrderTables.h"
#include "data/ProductTables.h"
#include "data/QuoteTables.h"
#include "data/ServiceTables.h"

#include <mutex>

namespace plexon::data {

void registerDataTables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerFilialTables();
        registerCustomerTables();
        registerProductTables();
        registerQuoteTables();
        registerOrderTables();
        registerInvoiceTables();
        registerServiceTables();
        db::registerTable(coresTable());
    });
}

}  // namespace plexon::data
