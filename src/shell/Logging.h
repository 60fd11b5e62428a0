#pragma once
// Logging category of start-up, company and branch choice and the main menu ("plexon.shell").
#include <QLoggingCategory>

namespace plexon::shell {
Q_DECLARE_LOGGING_CATEGORY(lcShell)
}
