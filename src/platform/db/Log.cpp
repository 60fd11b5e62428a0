/*
 * Defines the lcDb logging category under the name plexon.db.
 */
#include "platform/db/Log.h"

Q_LOGGING_CATEGORY(lcDb, "plexon.db")
