#pragma once
// Logging category of the product register, its dialogs and stock consultations ("plexon.products").
#include <QLoggingCategory>

namespace plexon::products {
Q_DECLARE_LOGGING_CATEGORY(lcProducts)
}
