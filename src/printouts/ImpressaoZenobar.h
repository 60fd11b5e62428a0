#pragma once
// The service workshop's printout form: eight documents for the quote or service order on the
// editor's screen, chosen in " Formulário " (the receipt with the repair authorisation, the
// blank and the filled-in technical-assistance sheets, two repair sheets, the quote, the service
// order and the material requisition). "Aprovado por" is asked only for the filled-in sheet,
// which lists the parts alone (the services count through their total) and the trips.
#include "core/Currency.h"
#include "printouts/WorkshopPrintoutFrame.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

enum class ZenobarDocument {
    Comprovante,        // "Comprovante de Entrega"
    FichaAssist,        // "Ficha de Assistência Técnica"
    FichaAssistCompleta,  // "Ficha Ass. Técnica Completa"
    Ficha,              // "Ficha de Conserto"
    FichaCompleta,      // "Ficha de Conserto Completa"
    Orcamento,          // "Orçamento"
    OrdemServico,       // "Ordem de Serviço"
    Requisicao,         // "Requisição de Materiais"
};

class TfoImpressaoZenobar : public WorkshopPrintoutFrame {
    Q_OBJECT
public:
    explicit TfoImpressaoZenobar(QWidget* parent = nullptr);
    ~TfoImpressaoZenobar() override;

    ZenobarDocument document() const;
    // Prepares the chosen document's data and returns its report.
    std::unique_ptr<print::BandedReport> prepareReport();

    void RadioGroup1Click() override;

    QLabel* Label1;  // "Aprovado por"
    QLineEdit* Edit1;

protected:
    void imprime() override;

private:
    // Leaves the parts alone in the item query's cache; returns what the others (the services,
    // an item typed by hand among them) come to.
    core::Currency keepPartsOnly();
};

}  // namespace plexon::printouts
