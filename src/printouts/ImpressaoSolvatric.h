#pragma once
// The printout form of the firm that services equipment at its customers' sites: the blank
// service-order form for the technician, the summary of services and trips, and the quote with
// its conditions of supply and the seller's footer. A quote opens with "Orçamento" chosen.
#include "printouts/WorkshopPrintoutFrame.h"

#include <memory>

namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

enum class SolvatricDocument {
    OrdemServico,  // "Ordem de Serviço"
    Resumo,        // "Resumo Serviços/Deslocamentos"
    Orcamento,     // "Orçamento"
};

inline const QString kSolvatricFormClass = QStringLiteral("TfoImpressaoSolvatric");

class TfoImpressaoSolvatric : public WorkshopPrintoutFrame {
    Q_OBJECT
public:
    explicit TfoImpressaoSolvatric(QWidget* parent = nullptr);
    ~TfoImpressaoSolvatric() override;

    SolvatricDocument document() const { return SolvatricDocument(chosen()); }
    std::unique_ptr<print::BandedReport> prepareReport();

protected:
    void imprime() override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace plexon::printouts
