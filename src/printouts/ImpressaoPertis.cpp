/*
 * Prints the equipment-service firm's documents: each reads one shared set of sources taken from
 * the item query and the editor's datasets, the quotes build a TfoRLOrcamentosPertis whose three
 * parts are appended to a new document, and the other four build a single report. imprime previews
 * that document and then drops the quote holder.
 */
#include "printouts/ImpressaoPertis.h"

#include "platform/db/Query.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportFormat.h"
#include "platform/print/ReportOutput.h"
#include "printouts/FirmLayoutSettings.h"
#include "printouts/PertisReports.h"

namespace plexon::printouts {

// parts_ is declared before document_, so the parts exist when they are appended and are destroyed
// after the document that refers to them.
TfoRLOrcamentosPertis::TfoRLOrcamentosPertis(std::shared_ptr<const PertisSources> sources, bool simple)
    : parts_(pertisQuote(std::move(sources), simple)),
      document_(std::make_unique<print::ReportDocument>(QStringLiteral("Orçamento")))
{
    for (auto& part : parts_) document_->append(*part);
}

TfoRLOrcamentosPertis::~TfoRLOrcamentosPertis() = default;

TfoImpressaoPertis::TfoImpressaoPertis(QWidget* parent)
    : WorkshopPrintoutFrame(kPertisFormClass,
                            {QStringLiteral("Ordem Serviço Oficina"), QStringLiteral("Ordem Serviço Cliente"),
                             QStringLiteral("Ficha de Serviço"), QStringLiteral("Entrada para Conserto"),
                             QStringLiteral("Orçamento Simples"), QStringLiteral("Orçamento Detalhado")},
                            Letterhead::PhoneAndFax, parent)
{
    // Empty when the setting is missing.
    firmEmail = firmLayoutText(kPertisFormClass, QStringLiteral("EmailServico"));
    resize(300, 260);
}

TfoImpressaoPertis::~TfoImpressaoPertis() = default;

std::shared_ptr<const PertisSources> TfoImpressaoPertis::sources()
{
    return std::make_shared<const PertisSources>(PertisSources{
        *qrImpr, editorDataset(QStringLiteral("tbOrca")), editorDataset(QStringLiteral("tbOrca2")),
        editorDataset(QStringLiteral("tbCli")), editorDataset(QStringLiteral("tbEquipa")),
        editorDataset(QStringLiteral("tbEquipe")), editorDataset(QStringLiteral("TFilial")), *tbDesloc, *tbTecn,
        headerLines()});
}

std::unique_ptr<print::ReportDocument> TfoImpressaoPertis::prepareDocument()
{
    const PertisDocument chosen = document();
    auto s = sources();
    // The items are collapsed before the reports are built, so the simple quote reads the
    // collapsed rows; the detailed one reads them unchanged.
    if (chosen == PertisDocument::OrcamentoSimples || chosen == PertisDocument::OrcamentoDetalhado) {
        if (chosen == PertisDocument::OrcamentoSimples) collapsePertisItems(*qrImpr);
        quote_ = std::make_unique<TfoRLOrcamentosPertis>(s, chosen == PertisDocument::OrcamentoSimples);
        auto document = std::make_unique<print::ReportDocument>(QStringLiteral("Orçamento"));
        // The document only appends the holder's parts, so quote_ has to stay alive until the
        // preview ends.
        for (print::BandedReport* part : quote_->RLOrcamento1().reports()) document->append(*part);
        return document;
    }
    std::unique_ptr<print::BandedReport> report;
    switch (chosen) {
        case PertisDocument::OrdemServicoOficina: report = pertisWorkshopCopy(s); break;
        case PertisDocument::OrdemServicoCliente: report = pertisCustomerCopy(s); break;
        case PertisDocument::FichaServico: report = pertisServiceSheet(s); break;
        // Reached only by EntradaConserto, the one document left after the quotes return above.
        default: report = pertisIntakeLabel(s); break;
    }
    auto document = std::make_unique<print::ReportDocument>(report->title());
    document->append(std::move(report));
    return document;
}

void TfoImpressaoPertis::imprime()
{
    const std::unique_ptr<print::ReportDocument> document = prepareDocument();
    print::previewReport(*document);
    quote_.reset();  // the quote holder lives for one preview
}

}  // namespace plexon::printouts
