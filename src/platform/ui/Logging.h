#pragma once
// Logging category of the form helpers ("plexon.ui").
#include <QLoggingCategory>

namespace plexon::ui {
Q_DECLARE_LOGGING_CATEGORY(lcUi)
}
