/*
 * Defines lcUi, the "plexon.ui" category that Logging.h declares.
 */
#include "platform/ui/Logging.h"

namespace plexon::ui {
Q_LOGGING_CATEGORY(lcUi, "plexon.ui")
}
