/*
 * Defines the customer register's logging category declared in the header.
 */
#include "customers/Logging.h"

namespace plexon::customers {
Q_LOGGING_CATEGORY(lcCustomers, "plexon.customers")
}
