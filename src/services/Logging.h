#pragma once
// Logging category of the service registers, material sheets, agenda and service reports ("plexon.services").
#include <QLoggingCategory>

namespace plexon::services {
Q_DECLARE_LOGGING_CATEGORY(lcServices)
}
