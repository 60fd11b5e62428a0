#pragma once
// Logging category of the firm printout forms and the letter-text editor ("plexon.printouts").
#include <QLoggingCategory>

namespace plexon::printouts {
Q_DECLARE_LOGGING_CATEGORY(lcPrintouts)
}
