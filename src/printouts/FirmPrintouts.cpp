/*
 * Registers every firm printout form of the module under its class name with a factory: one per
 * entry of levelFamilyMembers, all built as TfoEmiteOrcamentoNiveis, and one each for six other
 * forms.
 */
#include "printouts/FirmPrintouts.h"

#include "printouts/EmiteOrcamentoDalvo.h"
#include "printouts/EmiteOrcamentoNiveis.h"
#include "printouts/ImpressaoPertis.h"
#include "printouts/ImpressaoRarArer.h"
#include "printouts/ImpressaoSolvatric.h"
#include "printouts/ImpressaoZenobar.h"

namespace plexon::printouts {

void registerFirmPrintouts()
{
    // The factory captures m by reference and each form keeps that reference as member_, so the
    // array from levelFamilyMembers must outlive every form created.
    for (const LevelFamilyMember& m : levelFamilyMembers())
        foundation::registerPrintoutForm(
            m.formClass, [&m] { return std::make_unique<TfoEmiteOrcamentoNiveis>(m); }, true);
    foundation::registerPrintoutForm(
        QStringLiteral("TfoImpressaoZenobar"), [] { return std::make_unique<TfoImpressaoZenobar>(); }, true);
    foundation::registerPrintoutForm(
        kPertisFormClass, [] { return std::make_unique<TfoImpressaoPertis>(); }, true);
    foundation::registerPrintoutForm(
        kSolvatricFormClass, [] { return std::make_unique<TfoImpressaoSolvatric>(); }, true);
    foundation::registerPrintoutForm(
        QStringLiteral("TfoImpressaoRarArer"), [] { return std::make_unique<TfoImpressaoRarArer>(); }, true);
    foundation::registerPrintoutForm(
        QStringLiteral("TfoEmiteOrcamentoDalvo"), [] { return std::make_unique<TfoEmiteOrcamentoDalvo>(); }, true);
    foundation::registerPrintoutForm(
        QStringLiteral("TfoEmiteOrcamentoDalvoTec"), [] { return std::make_unique<TfoEmiteOrcamentoDalvoTec>(); }, true);
}

}  // namespace plexon::printouts
