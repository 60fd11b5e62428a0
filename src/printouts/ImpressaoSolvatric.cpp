/*
 * The equipment-servicing firm's printout form: a workshop frame offering three documents under
 * the three-line letterhead with e-mail. On show it selects the quote when the document's type is
 * "Orc". On print, prepareReport bundles the item query, the editor's datasets, the trip and
 * technician tables and the letterhead lines, then hands them with the chosen document to
 * solvatricReport for a preview.
 */
#include "printouts/ImpressaoSolvatric.h"

#include "platform/db/Dataset.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "platform/print/ReportOutput.h"
#include "printouts/SolvatricReports.h"

#include <QRadioButton>

namespace plexon::printouts {

TfoImpressaoSolvatric::TfoImpressaoSolvatric(QWidget* parent)
    : WorkshopPrintoutFrame(kSolvatricFormClass,
                            {QStringLiteral("Ordem de Serviço"), QStringLiteral("Resumo Serviços/Deslocamentos"),
                             QStringLiteral("Orçamento")},
                            Letterhead::ThreeLineEmail, parent)
{
    resize(300, 200);
}

TfoImpressaoSolvatric::~TfoImpressaoSolvatric() = default;

void TfoImpressaoSolvatric::showEvent(QShowEvent* event)
{
    // The complement shares the header's key; a document saved without one goes by its header.
    db::Dataset& complement = editorDataset(QStringLiteral("tbOrca2"));
    // The complement decides only when it is active and holds a row; otherwise the header's Tipo
    // is read.
    db::Dataset& tipo = complement.active() && !complement.isEmpty() ? complement : editorDataset(QStringLiteral("tbOrca"));
    // Only the exact text "Orc" checks the quote; any other type leaves the choice as the frame
    // set it.
    if (print::fieldText(tipo, QStringLiteral("Tipo")) == QLatin1String("Orc"))
        itens[int(SolvatricDocument::Orcamento)]->setChecked(true);
    WorkshopPrintoutFrame::showEvent(event);
}

std::unique_ptr<print::BandedReport> TfoImpressaoSolvatric::prepareReport()
{
    auto sources = std::make_shared<const SolvatricSources>(SolvatricSources{
        *qrImpr, editorDataset(QStringLiteral("tbOrca")), editorDataset(QStringLiteral("tbOrca2")),
        editorDataset(QStringLiteral("tbCli")), editorDataset(QStringLiteral("tbEquipa")),
        editorDataset(QStringLiteral("tbVend")), editorDataset(QStringLiteral("TFilial")), *tbDesloc, *tbTecn,
        headerLines()});
    return solvatricReport(document(), sources);
}

void TfoImpressaoSolvatric::imprime()
{
    // The report is owned here and destroyed as soon as the preview call returns.
    const std::unique_ptr<print::BandedReport> report = prepareReport();
    print::previewReport(*report);
}

}  // namespace plexon::printouts
