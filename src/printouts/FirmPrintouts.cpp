#include "printouts/FirmPrintouts.h"

#include "printouts/EmiteOrcamentoNiveis.h"

namespace plexon::printouts {

void registerFirmPrintouts()
{
    for (const LevelFamilyMember& m : levelFamilyMembers())
        foundation::registerPrintoutForm(
            m.formClass, [&m] { return std::make_unique<TfoEmiteOrcamentoNiveis>(m); }, true);
}

}  // namespace plexon::printouts
