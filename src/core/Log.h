#pragma once
// Logging category of the core library ("plexon.core"): failures that are not shown to the user go here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
