/*
 * Defines the "plexon.foundation" logging category that the header declares.
 */
#include "foundation/Logging.h"

namespace plexon::foundation {
Q_LOGGING_CATEGORY(lcFoundation, "plexon.foundation")
}
