/*
 * The service workshop's printout form: eight documents and an "Aprovado por" field that is
 * visible only while the complete technical-assistance sheet is chosen. RadioGroup1Click keeps
 * that field's visibility in step with the choice. For that sheet, prepareReport first strips the
 * item query's cache down to parts and sums what it removed. It then bundles the editor's
 * datasets, the trip and technician tables, the letterhead lines, the installation's customer
 * number, the approver's text and that sum for zenobarReport, whose report goes to a preview.
 */
#include "printouts/ImpressaoZenobar.h"

#include "core/Contexto.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"
#include "printouts/Letterheads.h"
#include "printouts/WorkshopBlocks.h"
#include "printouts/ZenobarReports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace plexon::printouts {

namespace {

// The order of these captions must follow ZenobarDocument, because document() casts the chosen
// index straight to that enum.
const QStringList kZenobarItems{QStringLiteral("Comprovante de Entrega"),     QStringLiteral("Ficha de Assistência Técnica"),
                                QStringLiteral("Ficha Ass. Técnica Completa"), QStringLiteral("Ficha de Conserto"),
                                QStringLiteral("Ficha de Conserto Completa"),  QStringLiteral("Orçamento"),
                                QStringLiteral("Ordem de Serviço"),            QStringLiteral("Requisição de Materiais")};

}  // namespace

TfoImpressaoZenobar::TfoImpressaoZenobar(QWidget* parent)
    : WorkshopPrintoutFrame(kZenobarFormClass, kZenobarItems, Letterhead::ThreeLine, parent)
{
    Label1 = new QLabel(QStringLiteral("Aprovado por"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(40);
    Label1->setBuddy(Edit1);
    auto* aprovado = new QHBoxLayout;
    aprovado->addWidget(Label1);
    aprovado->addWidget(Edit1, 1);
    controles()->addLayout(aprovado);
    // Run once here so the approver field starts hidden unless the complete sheet is already the
    // chosen one.
    RadioGroup1Click();
    resize(340, 380);
}

TfoImpressaoZenobar::~TfoImpressaoZenobar() = default;

ZenobarDocument TfoImpressaoZenobar::document() const
{
    return ZenobarDocument(chosen());
}

void TfoImpressaoZenobar::RadioGroup1Click()
{
    const bool completa = document() == ZenobarDocument::FichaAssistCompleta;
    Label1->setVisible(completa);
    Edit1->setVisible(completa);
}

core::Currency TfoImpressaoZenobar::keepPartsOnly()
{
    // The services leave the query's cache only; the items in the table stay as they are.
    core::Currency others;
    db::Query& q = *qrImpr;
    // An inactive query is left untouched and gives a zero sum.
    if (!q.active()) return others;
    q.first();
    // Only a kept part calls next(); after a deletion the loop goes on from wherever deleteRecord
    // leaves the cursor. The isEmpty test ends the loop once every row has been deleted.
    while (!q.eof() && !q.isEmpty()) {
        if (isPart(q)) {
            q.next();
            continue;
        }
        // Each removed row adds its TotalItem; for example, services of 50.00 and 30.00 return
        // 80.00.
        others += core::Currency::fromDouble(q.fieldByName(QStringLiteral("TotalItem")).asFloat());
        q.deleteRecord();
    }
    // Rewinds so that the report starts at the first part that is left.
    q.first();
    return others;
}

std::unique_ptr<print::BandedReport> TfoImpressaoZenobar::prepareReport()
{
    const ZenobarDocument doc = document();
    core::Currency servicos;
    // Every other document keeps all its items and passes a zero services sum.
    if (doc == ZenobarDocument::FichaAssistCompleta) servicos = keepPartsOnly();
    auto sources = std::make_shared<const ZenobarSources>(ZenobarSources{
        *qrImpr, editorDataset(QStringLiteral("tbOrca")), editorDataset(QStringLiteral("tbOrca2")),
        editorDataset(QStringLiteral("tbCli")), editorDataset(QStringLiteral("tbEquipa")),
        editorDataset(QStringLiteral("tbEquipe")), editorDataset(QStringLiteral("TFilial")), *tbDesloc, *tbTecn,
        headerLines(), core::contexto().NumeroClienteInstalacao, Edit1->text(), servicos});
    return zenobarReport(doc, sources);
}

void TfoImpressaoZenobar::imprime()
{
    const std::unique_ptr<print::BandedReport> report = prepareReport();
    print::previewReport(*report);
}

}  // namespace plexon::printouts
