#pragma once
// Logging category of the shared services ("plexon.foundation").
#include <QLoggingCategory>

namespace plexon::foundation {
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
}
