#pragma once
// Tables of the service registers that the quote editors read: brands, equipment and its
// components.

namespace plexon::data {

// Registers `Marcas`, `Compress` and `CompreIt` (also done by registerDataTables). Safe to call
// more than once.
void registerServiceTables();

}  // namespace plexon::data
