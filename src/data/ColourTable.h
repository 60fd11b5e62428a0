#pragma once
// The colour register `Cores`: one row per colour, its number and its name. The garment
// measurement sheets keep colour names; the stock by colour keeps the number in the deposit code.
#include "platform/db/TableDef.h"

namespace plexon::data {

db::TableDef coresTable();

}  // namespace plexon::data
