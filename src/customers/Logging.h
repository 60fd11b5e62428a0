#pragma once
// Logging category of the customer register ("plexon.customers").
#include <QLoggingCategory>

namespace plexon::customers {
Q_DECLARE_LOGGING_CATEGORY(lcCustomers)
}
