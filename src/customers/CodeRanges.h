#pragma once
// The code ranges row (`LIMITCOD`) the customer register needs before it can include.
namespace plexon::db {
class Table;
}

namespace plexon::customers {

// Makes sure the open code ranges table has a row: an empty table gets one for branch 1.
// Another workstation making that row at the same moment is no error: the row is there.
void GaranteLinhaLimitCod(db::Table& limites);

}  // namespace plexon::customers
