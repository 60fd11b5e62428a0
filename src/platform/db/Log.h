#pragma once
// Logging category of the data engine library ("plexon.db"): failures that are not shown to the user go here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)
