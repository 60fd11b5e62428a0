#pragma once
// The printout form of the equipment-service firm (installation 8): six documents in the
// " Formulário " group. The two quotes are one document of three parts, held for one preview by
// TfoRLOrcamentosPertis; the simple quote first collapses the items (in the query's cache only)
// into one line per kind priced with the header's totals. The phone-and-fax letterhead ends
// with the firm's service e-mail, a layout setting (EmailServico).
#include "printouts/WorkshopPrintoutFrame.h"

#include <memory>
#include <vector>

namespace plexon::print {
class BandedReport;
class ReportDocument;
}  // namespace plexon::print

namespace plexon::printouts {

struct PertisSources;

enum class PertisDocument {
    OrdemServicoOficina,  // "Ordem Serviço Oficina"
    OrdemServicoCliente,  // "Ordem Serviço Cliente"
    FichaServico,         // "Ficha de Serviço"
    EntradaConserto,      // "Entrada para Conserto"
    OrcamentoSimples,     // "Orçamento Simples"
    OrcamentoDetalhado,   // "Orçamento Detalhado"
};

inline const QString kPertisFormClass = QStringLiteral("TfoImpressaoPertis");

// The chained quote: its three parts as one document, for one preview.
class TfoRLOrcamentosPertis {
public:
    TfoRLOrcamentosPertis(std::shared_ptr<const PertisSources> sources, bool simple);
    ~TfoRLOrcamentosPertis();
    print::ReportDocument& RLOrcamento1() { return *document_; }

private:
    std::vector<std::unique_ptr<print::BandedReport>> parts_;
    std::unique_ptr<print::ReportDocument> document_;
};

class TfoImpressaoPertis : public WorkshopPrintoutFrame {
    Q_OBJECT
public:
    explicit TfoImpressaoPertis(QWidget* parent = nullptr);
    ~TfoImpressaoPertis() override;

    PertisDocument document() const { return PertisDocument(chosen()); }
    // The chosen document, ready to preview (the simple quote's items collapsed first).
    std::unique_ptr<print::ReportDocument> prepareDocument();

protected:
    void imprime() override;

private:
    std::shared_ptr<const PertisSources> sources();
    std::unique_ptr<TfoRLOrcamentosPertis> quote_;
};

}  // namespace plexon::printouts
