#pragma once
// The data modules and shared forms the program makes once at its start, before the company
// form shows (the branch module aside), and their release: what the registers and editors
// that the menu opens take for granted.
namespace plexon::shell {

// Makes the customer, stock, order and accounting modules, the code limits and the price-list
// chooser; the modules' datasets reopen on the folder of the company chosen next.
void CriaModulosPrograma();
// Releases what CriaModulosPrograma made.
void LiberaModulosPrograma();

}  // namespace plexon::shell
