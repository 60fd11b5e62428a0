#pragma once
// Logging category of the data library ("plexon.data"): failures that are not shown to the user go here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcData)
