/*
 * Defines lcShell, declared in Logging.h, under the name "plexon.shell".
 */
#include "shell/Logging.h"

namespace plexon::shell {
Q_LOGGING_CATEGORY(lcShell, "plexon.shell")
}
