#pragma once
// Makes the firm printout forms of this module known to the editors (by class name), each
// created anew for every print.
namespace plexon::printouts {

void registerFirmPrintouts();

}  // namespace plexon::printouts
