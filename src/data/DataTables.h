#pragma once
// Entry point for the shared table model.

namespace plexon::data {

// Registers every table definition this library owns (branch and settings, customers and
// reference tables, products and stock, orders and receivables, invoices). Safe to call more than once.
void registerDataTables();

}  // namespace plexon::data
