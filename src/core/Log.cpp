/*
 * Defines the core logging category that Log.h declares for other files.
 */
#include "core/Log.h"

Q_LOGGING_CATEGORY(lcCore, "plexon.core")
