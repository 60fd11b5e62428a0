#pragma once
// The printout of a material sheet for its customer ("Imprimir Ficha"): the sheet and the
// customer in the header, one line per item with its quantities, price and amount, and the
// sheet's total; in full, or only the items with a balance above zero (the total then counts
// the printed items only).
#include "platform/print/BandedReport.h"

#include <memory>

namespace plexon::services {

// The report of the sheet of `filial`; nothing when the sheet is no longer there.
std::unique_ptr<print::BandedReport> relatorioFicha(const QString& banco, int filial, int codigo, bool soComQuantidade);

// Prepares and previews the printout (`MontaValoresImpressao`).
void MontaValoresImpressao(int filial, int codigo, bool soComQuantidade);

}  // namespace plexon::services
