/*
 * Registers the printout forms' logging category, named plexon.printouts.
 */
#include "printouts/Logging.h"

namespace plexon::printouts {
Q_LOGGING_CATEGORY(lcPrintouts, "plexon.printouts")
}
