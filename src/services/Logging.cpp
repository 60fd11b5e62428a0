/*
 * Defines the services logging category that the header declares.
 */
#include "services/Logging.h"

namespace plexon::services {
Q_LOGGING_CATEGORY(lcServices, "plexon.services")
}
