#pragma once
// Tables that only the level editor reads and another program of the suite maintains: the
// technical sheets `FICHATEC` and their components `Fichatit`, and the lookups `Profissionais`
// and `Aplicacoes`. Laid out as far as this system reads them; stored columns not named here
// are kept as they are.
namespace plexon::quotes {

// Registers the definitions (once per process).
void registerLevelEditorTables();

}  // namespace plexon::quotes
