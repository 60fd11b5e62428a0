#pragma once
// The quote editor's own banded printouts, each a small description of bands and fields over
// the print datasets, built from shared blocks (customer, branch, item groups, discount):
//  - OS_Eletronica: the electronics workshop's one-page service sheet;
//  - OrcamentoPadrao: the plain quote with code, material, quantity and prices;
//  - Telvo and Tolmosco: quote letters with the firm's letterhead, size grid and discount;
//  - OrcBellrind and OsvBellrind: quote and service order with the branch block;
//  - OsvInt, OsvIntMeia and OsvAlmox: the internal work order (full page, half page with a
//    stockroom copy) and the stockroom form.
#include <memory>

namespace plexon::print {
class BandedReport;
}

namespace plexon::quotes {

class DocumentPrintData;

enum class RelatorioEditor {
    OS_Eletronica,
    OrcamentoPadrao,
    Telvo,
    Tolmosco,
    OrcBellrind,
    OsvBellrind,
    OsvInt,
    OsvIntMeia,
    OsvAlmox,
};

// The report over the datasets; they must stay open and positioned while it is laid out.
std::unique_ptr<print::BandedReport> criaRelatorio(RelatorioEditor relatorio, DocumentPrintData& dados);

}  // namespace plexon::quotes
