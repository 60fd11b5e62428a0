/*
 * Prints the production order straight from the editor, with no dialog: present builds a banded
 * report and previews it. The rows come from Jtmp, a memory table filled by the caller, each
 * tagged with its copy number; CopyWalk feeds them to the report copy by copy, the copy number
 * being the group key, so each of the two copies starts on a new page with its own header and
 * footer. Editor datasets that are missing read as an empty query.
 */
#include "printouts/ImpressaoRarArer.h"

#include "core/Currency.h"
#include "platform/db/Query.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "platform/print/ReportOutput.h"
#include "printouts/Letterheads.h"
#include "printouts/WorkshopBlocks.h"

namespace plexon::printouts {

using namespace print;

namespace {

constexpr qreal kOrderWidth = 190;
// Copies 1 and 2 are walked; rows tagged with any other copy number never print.
constexpr int kOrderCopies = 2;

db::Dataset& editorSet(foundation::EditorDatasets& editor, const char* name, db::Dataset& none)
{
    db::Dataset* d = editor.dataset(QLatin1String(name));
    return d ? *d : none;
}

// Walks the memory table copy by copy; a copy without rows still gives one (empty) row, so
// that its header and footer print.
struct CopyWalk {
    db::Dataset& table;
    int copy = 0;
    bool empty = false;

    int copyOfRow() { return table.fieldByName(kJtmpCopia).asInteger(); }
    // Always returns true; empty records whether any row carries the current copy, leaving the
    // table at that row when one does.
    bool startCopy()
    {
        empty = true;
        if (table.active() && !table.isEmpty())
            for (table.first(); !table.eof(); table.next())
                if (copyOfRow() == copy) {
                    empty = false;
                    break;
                }
        return true;
    }
    bool first()
    {
        copy = 1;
        return startCopy();
    }
    // A copy's rows must lie together, since the walk moves on at the first row of another copy:
    // for copies 1, 1, 2 it gives rows 0 and 1, then row 2 as copy 2, then false once copy 3
    // exceeds kOrderCopies.
    bool next()
    {
        // An empty copy's single pass does not move the table.
        if (!empty) {
            table.next();
            if (!table.eof() && copyOfRow() == copy) return true;
        }
        if (++copy > kOrderCopies) return false;
        return startCopy();
    }
};

}  // namespace

// Returns which of the Pedido and Estoque marks to show: PED gives only Pedido, EST only Estoque,
// any other origin neither.
std::pair<bool, bool> productionOrderPurpose(const QString& origem)
{
    if (origem == QLatin1String("PED")) return {true, false};
    if (origem == QLatin1String("EST")) return {false, true};
    return {false, false};
}

QString productionOrderQuantity(const QVariant& quantity)
{
    // A null quantity prints blank; any other is rounded through Currency before it is formatted
    // with four decimals.
    if (quantity.isNull()) return {};
    return formatNumber(core::Currency::fromDouble(quantity.toDouble()).toDouble(), QStringLiteral("0.0000"));
}

TfoImpressaoRarArer::TfoImpressaoRarArer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TfoImpressaoRarArer"));
    semDados_ = new db::Query(this);
    Jtmp = new db::Query(this);
    Jtmp->setObjectName(QStringLiteral("Jtmp"));
    Jtmp->setCachedUpdates(true);
    // Gives the memory table its columns with no rows, the WHERE never holding, leaving the rows
    // to the caller through memoryTable; cached updates keep them in memory.
    Jtmp->setSql(QStringLiteral("SELECT 0 AS JtmpCopia, 0.0 AS JtmpQuantidade, '' AS JtmpReferencia,"
                                " '' AS JtmpDescricao, '' AS JtmpObs WHERE 1 = 0"));
}

TfoImpressaoRarArer::~TfoImpressaoRarArer() = default;

db::Dataset* TfoImpressaoRarArer::memoryTable()
{
    return Jtmp;
}

void TfoImpressaoRarArer::present(foundation::EditorDatasets& editor)
{
    const std::unique_ptr<BandedReport> report = RepOrdemProducao(editor);
    previewReport(*report);
}

std::unique_ptr<BandedReport> TfoImpressaoRarArer::RepOrdemProducao(foundation::EditorDatasets& editor)
{
    db::Dataset& none = *semDados_;
    db::Dataset& tbOrca = editorSet(editor, "tbOrca", none);
    db::Dataset& tbCli = editorSet(editor, "tbCli", none);
    db::Dataset& tbEquipe = editorSet(editor, "tbEquipe", none);
    db::Dataset& TFilial = editorSet(editor, "TFilial", none);
    const QStringList branchLines = letterheadLines(Letterhead::ThreeLineCep, TFilial);
    db::Query& t = *Jtmp;

    auto r = std::make_unique<BandedReport>(QStringLiteral("Ordem de Produção"));
    // Shared by the cursor, the group key and the detail band, so all three see the same copy and
    // empty state.
    auto walk = std::make_shared<CopyWalk>(CopyWalk{t});
    r->cursor = {[walk] { return walk->first(); }, [walk] { return walk->next(); }};
    r->groupKey = [walk] { return QVariant(walk->copy); };
    documentContinues(*r, tbOrca, kOrderWidth);

    ReportBand& h = r->band(BandKind::GroupHeader, 76);
    h.pageBreakBefore = true;
    h.label(QStringLiteral("ORDEM DE PRODUÇÃO"), 0, 0, 70, 14, true);
    h.field([&tbOrca] { return QStringLiteral("Nº ") + fieldText(tbOrca, QStringLiteral("Codigo")); }, 0, 7, 70, 12)
        .bold = true;
    ReportElement& logo = h.picture(branchLogo(TFilial), 72, 0, 34, 20);
    // The logo is hidden when the branch has no picture.
    logo.enabled = !logo.picture.isNull();
    h.field(fieldOf(TFilial, QStringLiteral("NOME")), 108, 0, 82, 11).bold = true;
    for (int i = 0; i < branchLines.size(); ++i) h.label(branchLines[i], 108, 6 + 4 * i, 82, 8);
    h.rule(0, 23, kOrderWidth);
    captionedField(h, QStringLiteral("Data: "), fieldOf(tbOrca, QStringLiteral("DataEntrada"), kMaskDate), 0, 26, 60, 11);
    captionedField(h, QStringLiteral("Responsável: "), fieldOf(tbEquipe, QStringLiteral("Nome")), 65, 26, 125, 24);
    h.field([&tbCli] { return fieldText(tbCli, QStringLiteral("Cod_Clifor")) + QStringLiteral(" - ") +
                              fieldText(tbCli, QStringLiteral("NOME")); },
            0, 31, 130, 9)
        .bold = true;
    // Named so that beforePrint can hide the caption and the number together.
    h.label(QStringLiteral("Num. Pedido:"), 135, 31, 25, 9, true).name = QStringLiteral("NumPedido");
    h.field(fieldOf(tbOrca, QStringLiteral("Num_Pdcp")), 160, 31, 30, 9).name = QStringLiteral("Num_Pdcp");
    h.label(QStringLiteral("Finalidade"), 0, 38, 30, 10, true);
    const std::pair<const char*, qreal> boxes[] = {{"Pedido", 30}, {"Estoque", 65}};
    for (const auto& [caption, x] : boxes) {
        h.frame(x, 38.3, 4, 4);
        // Each X is named after its box's caption so that beforePrint can show it only for the
        // order's purpose.
        h.label(QStringLiteral("X"), x + 0.8, 38.2, 3, 9, true).name = QLatin1String(caption);
        h.label(QLatin1String(caption), x + 6, 38, 25, 9);
    }
    h.rule(0, 45, kOrderWidth);
    h.label(QStringLiteral("Informações da Ordem de Produção"), 0, 47, kOrderWidth, 10, true);
    const std::tuple<const char*, qreal, qreal> columns[] = {
        {"Quant.", 0, 22}, {"Referência", 25, 35}, {"Descrição", 62, 75}, {"Observação", 140, 50}};
    for (const auto& [caption, x, w] : columns) h.label(QString::fromUtf8(caption), x, 53, w, 9, true).listCaption = true;
    h.rule(0, 58, kOrderWidth).listCaption = true;
    h.height = 60;
    h.beforePrint = [&tbOrca](ReportBand& b) {
        // The order number shows only when the quote has a nonzero Num_Pdcp.
        const bool order = tbOrca.active() && !tbOrca.isEmpty() &&
                           tbOrca.fieldByName(QStringLiteral("Num_Pdcp")).asInteger() != 0;
        b.element(QStringLiteral("NumPedido")).enabled = order;
        b.element(QStringLiteral("Num_Pdcp")).enabled = order;
        const auto [pedido, estoque] = productionOrderPurpose(fieldText(tbOrca, QStringLiteral("Origem")));
        b.element(QStringLiteral("Pedido")).enabled = pedido;
        b.element(QStringLiteral("Estoque")).enabled = estoque;
    };

    ReportBand& d = r->band(BandKind::Detail, 5);
    d.field([&t] { return productionOrderQuantity(t.fieldByName(kJtmpQuantidade).value()); }, 0, 0.5, 22, 9,
            Qt::AlignRight);
    d.field(fieldOf(t, kJtmpReferencia), 25, 0.5, 35, 9);
    // A description longer than its column goes on to the lines below, the row growing with it.
    ReportElement& descricao = d.richText(fieldOf(t, kJtmpDescricao), 62, 0.5, 75, 9);
    descricao.box.setHeight(4.5);
    descricao.pushesBelow = true;
    d.richText(fieldOf(t, kJtmpObs), 140, 0.5, 50, 9);
    // Hides the detail row during an empty copy's single pass, so no blank row prints between its
    // header and footer.
    d.beforePrint = [walk](ReportBand& b) { b.enabled = !walk->empty; };

    ReportBand& f = r->band(BandKind::GroupFooter, 14);
    f.rule(0, 1, kOrderWidth);
    captionedField(f, QStringLiteral("Data de entrega: "), fieldOf(tbOrca, QStringLiteral("DataPrevSai"), kMaskDate), 0, 3,
                   90, 30);
    f.label(QStringLiteral("Observações"), 0, 9, 60, 10, true);
    // A band a line under it: a memo longer than what is left of the page runs on to the next one.
    memoBands(*r, {}, fieldText(tbOrca, QStringLiteral("Observacoes")), kOrderWidth, 0, 0, 0, BandKind::GroupFooter);
    return r;
}

}  // namespace plexon::printouts
