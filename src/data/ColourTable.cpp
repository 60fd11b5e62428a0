/*
 * Declares the Cores table, with the long-integer key Codigo and a 20-character Descricao.
 */
#include "data/ColourTable.h"

namespace plexon::data {

db::TableDef coresTable()
{
    return db::TableDef("Cores").longInt("Codigo").text("Descricao", 20).key({"Codigo"});
}

}  // namespace plexon::data
