#pragma once
// Entry point for the shared table model.

#include "platform/db/TableDef.h"

namespace plexon::data {

// Registers every table definition this library owns (branch and settings, customers and
// reference tables, products and stock, orders and receivables, invoices). Safe to call more than once.
void registerDataTables();

// A unit that includes this header reads this library's tables by name (a query, a table opened
// by its name): the definitions are then registered at the engine's first lookup in every
// program that links the unit, so opening them never depends on a caller having registered them.
inline const bool kDataTablesRegistered = db::registerTableProvider(&registerDataTables);

}  // namespace plexon::data
