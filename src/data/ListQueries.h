#pragma once
// Named queries over this library's tables, for the lists of the forms above it.
#include <QString>

namespace plexon::data {

// The main menu's open-orders panel: every open document of the company (any status but "E";
// an empty or missing status is open) with its customer, earliest forecast first.
QString openDocumentsSql();

// The multi-record selection over products and over customers: code, description and the
// columns that selection shows.
QString productSelectionSql();
QString customerSelectionSql();

}  // namespace plexon::data
