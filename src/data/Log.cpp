/*
 * Defines the `lcData` category that the data library logs to.
 */
#include "data/Log.h"

Q_LOGGING_CATEGORY(lcData, "plexon.data")
