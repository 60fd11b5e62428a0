#pragma once
// The printout of a material sheet for its customer ("Imprimir Ficha"): the sheet and the
// customer in the header, one line per item with its quantities, price and amount, and the
// sheet's total; in full, or only the items with a balance above zero (the total then counts
// the printed items only).
#include "platform/print/BandedReport.h"

#include <memory>

namespace plexon::services {

// The customer's document number as printed: a company's 14 digits as 99999999/9999-99, a
// person's 11 as 999999999-99, any other length as stored.
QString formataCGC(const QString& cgc);

// The report of the sheet of `filial`; nothing when the sheet is no longer there.
std::unique_ptr<print::BandedReport> relatorioFicha(const QString& banco, int filial, int codigo, bool soComQuantidade);

// Prepares and previews the printout (`MontaValoresImpressao`).
void MontaValoresImpressao(int filial, int codigo, bool soComQuantidade);

}  // namespace plexon::services
