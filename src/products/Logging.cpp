/*
 * Defines the product register's logging category under the name plexon.products.
 */
#include "products/Logging.h"

namespace plexon::products {
Q_LOGGING_CATEGORY(lcProducts, "plexon.products")
}
