/*
 * Builds the site-service form's three printouts as banded reports: a service-order form with
 * blank lines to fill in by hand, a summary of services and trips, and a quote with items and
 * totals. Each builder lays out a title block at fixed millimetre positions and chains title,
 * detail and summary bands, tracking a running y for positions and band heights. Memo texts go
 * into bands of their own through memoBands, so a long text can run on to the next page. The logo,
 * the page counters and the running totals are filled in at print time: beforePrint and onStart
 * callbacks share them through captured shared pointers. solvatricReport chooses the builder by
 * document kind.
 */
#include "printouts/SolvatricReports.h"

#include "core/Currency.h"
#include "core/PrintedTotals.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "printouts/FirmLayoutSettings.h"
#include "printouts/Letterheads.h"
#include "printouts/WorkshopBlocks.h"

namespace plexon::printouts {

using namespace print;

namespace solvatric_layout {

using core::Currency;
using Sources = std::shared_ptr<const SolvatricSources>;

// The printable width in millimetres; every right-aligned column and rule ends at this edge.
constexpr qreal kWidth = 190;
// The line step used by the customer block, the memo lines and the quote's conditions.
constexpr qreal kStep = 4.5;

// Reads the field when called, so inside a print-time lambda it gives the current row's text,
// formatted with the mask if one is given.
QString value(db::Dataset& d, const char* field, const QString& mask = {})
{
    return fieldText(d, QLatin1String(field), mask);
}

// Turns the field's float into Currency through fromDouble, so the totals and the printed prices
// use the same conversion.
Currency money(db::Dataset& d, const char* field)
{
    return Currency::fromDouble(d.fieldByName(QLatin1String(field)).asFloat());
}

// A bold label, 9 points unless a size is given.
ReportElement& bold(ReportBand& b, const QString& text, qreal x, qreal y, qreal w, qreal points = 9)
{
    return b.label(text, x, y, w, points, true);
}

// Logo, branch name and its four lines, the document's name and number at the right. Returns
// the height taken.
qreal titleBlock(ReportBand& b, const Sources& s, const QStringList& name)
{
    // The picture starts out empty and is named so that showLogo can find it by name and fill it
    // when the band prints.
    ReportElement& logo = b.picture({}, 0, 0, 38, 22);
    logo.name = QStringLiteral("Logomarca");
    b.field(fieldOf(s->TFilial, QStringLiteral("NOME")), 42, 0, 105, 11).bold = true;
    // The header lines start at 6 mm and are 4 mm apart, so four lines sit at 6, 10, 14 and 18,
    // beside the 22 mm logo and above the rule at 24.
    for (int i = 0; i < s->headerLines.size(); ++i) b.label(s->headerLines[i], 42, 6 + 4 * i, 105, 8);
    qreal y = 0;
    // The name's lines are stacked 5.5 mm apart at the right, with the number below the last one:
    // a two-line name puts it at 11 and a three-line name at 16.5.
    for (const QString& line : name) {
        bold(b, line, 148, y, kWidth - 148, 12).align = Qt::AlignRight;
        y += 5.5;
    }
    b.field(fieldOf(s->tbOrca, QStringLiteral("Codigo")), 148, y, kWidth - 148, 12).align = Qt::AlignRight;
    b.elements.back().bold = true;
    // The height returned is fixed at 26, whatever the number of name lines, because even three
    // lines leave the number above the rule.
    b.rule(0, 24, kWidth);
    return 26;
}

void showLogo(ReportBand& b, const Sources& s)
{
    // If branchLogo returns a null picture, the element is disabled so it does not print.
    ReportElement& logo = b.element(QStringLiteral("Logomarca"));
    logo.picture = branchLogo(s->TFilial);
    logo.enabled = !logo.picture.isNull();
}

// The title block again at the top of every page after the first, so that a form a long memo
// runs on to a second sheet names its document there too.
void continuationHeader(BandedReport& r, const Sources& s, const QStringList& name)
{
    ReportBand& h = r.band(BandKind::PageHeader, 0);
    h.height = titleBlock(h, s, name);
    // The page count is shared by onStart and the header's beforePrint, and reset on every run, so
    // printing the same report again starts again at page one.
    auto pages = std::make_shared<int>(0);
    r.onStart = [pages] { *pages = 0; };
    h.beforePrint = [s, pages](ReportBand& band) {
        // On page one the title band already carries the title block, so the page header prints
        // only from the second page on.
        band.enabled = ++*pages > 1;
        if (band.enabled) showLogo(band, s);
    };
}

// Description, model and serial number take widths 95 + 50 + 45, which fill the 190 mm width.
void equipment(ReportBand& b, const Sources& s, qreal y)
{
    captionedField(b, QStringLiteral("Equipamento: "), fieldOf(s->tbEquipa, QStringLiteral("Descricao")), 0, y, 95, 24);
    captionedField(b, QStringLiteral("Modelo: "), fieldOf(s->tbEquipa, QStringLiteral("Modelo")), 95, y, 50, 15);
    captionedField(b, QStringLiteral("Série: "), fieldOf(s->tbOrca, QStringLiteral("Serie_Equipto")), 145, y, 45, 12);
}

void writeLines(ReportBand& b, qreal y, int count)
{
    for (int i = 0; i < count; ++i) b.rule(0, y + 6 * i, kWidth);
}

// A small box and its caption.
void tick(ReportBand& b, const QString& caption, qreal x, qreal y)
{
    // The box is moved down 0.3 mm so that it lines up with the label's text.
    b.frame(x, y + 0.3, 3.2, 3.2);
    b.label(caption, x + 4.5, y, 22, 9);
}

// ---- 1. the blank service-order form ------------------------------------------------------

std::unique_ptr<BandedReport> serviceOrderForm(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ordem de Serviço"));
    const QStringList name{QStringLiteral("ORDEM"), QStringLiteral("DE SERVIÇO")};
    continuationHeader(*r, s, name);
    // The band is made 275 mm high here, but its height is set again once the captured fields are
    // placed.
    ReportBand& b = r->band(BandKind::Title, 275);
    qreal y = titleBlock(b, s, name);
    captionedField(b, QStringLiteral("Data: "), fieldOf(s->tbOrca, QStringLiteral("DataEntrada"), kMaskDate), 0, y, 60, 11);
    // The customer block starts 6 mm below the date, and the 21 mm added next leaves room for it
    // before the equipment line.
    customerBlock(b, s->tbCli, s->tbOrca2, y + 6, kWidth, kStep);
    y += 21;
    equipment(b, s, y);
    captionedField(b, QStringLiteral("Horímetro: "), fieldOf(s->tbOrca2, QStringLiteral("Acessorios")), 0, y + kStep, 95, 20);
    captionedField(b, QStringLiteral("Solicitante: "), fieldOf(s->tbOrca, QStringLiteral("NomeCondut")), 95, y + kStep, 95,
                   22);
    // The defect takes the lines it needs; the rest of the form is a band of its own that goes
    // on to the next page when a long defect leaves it no room.
    b.height = y + 2 * kStep;
    memoBands(*r, QStringLiteral("Defeito Apresentando: "), value(s->tbOrca, "ServSolic"), kWidth, 40, kStep);
    y += 17;
    // A spacer that keeps the form at one page: with y = 64 it is 64 − (56 + 4.5) = 3.5 mm. If the
    // defect takes one 4.5 mm line, then 56 + 4.5 + 3.5 + 211 = 275.
    r->band(BandKind::Title, y - (b.height + kStep));
    ReportBand& f = r->band(BandKind::Title, 275 - y);
    // Positions in the band below start from zero again.
    y = 0;
    bold(f, QStringLiteral("Serviços Executados: "), 0, y, 60);
    writeLines(f, y + 9, 5);
    // Five lines from 9 mm at 6 mm steps end at 33, so the rating rows start at 37.
    y += 37;
    const char* ratings[] = {"Ambiente Local", "Equipamento Estava", "Equipamento Ficou"};
    for (int i = 0; i < 3; ++i) {
        bold(f, QString::fromUtf8(ratings[i]), 0, y + 6 * i, 40);
        tick(f, QStringLiteral("Bom"), 45, y + 6 * i);
        tick(f, QStringLiteral("Regular"), 75, y + 6 * i);
        tick(f, QStringLiteral("Ruim"), 105, y + 6 * i);
    }
    y += 21;
    // Trips: car, date, time and odometer at departure and arrival.
    const char* grid[] = {"Carro", "Data", "Hora", "Km"};
    // Departure columns start at 40 and arrival columns at 115, each three columns 25 mm apart;
    // the car column prints once, at the left.
    bold(f, QStringLiteral("Saída"), 40, y, 70).align = Qt::AlignHCenter;
    bold(f, QStringLiteral("Chegada"), 115, y, 75).align = Qt::AlignHCenter;
    bold(f, QString::fromUtf8(grid[0]), 0, y + 5, 38);
    for (int i = 1; i < 4; ++i) {
        bold(f, QString::fromUtf8(grid[i]), 40 + 25 * (i - 1), y + 5, 23);
        bold(f, QString::fromUtf8(grid[i]), 115 + 25 * (i - 1), y + 5, 23);
    }
    writeLines(f, y + 14, 4);
    y += 36;
    bold(f, QStringLiteral("MATERIAL APLICADO"), 0, y, 80, 10);
    bold(f, QStringLiteral("Quant."), 0, y + 5, 20);
    bold(f, QStringLiteral("Código"), 22, y + 5, 25);
    bold(f, QStringLiteral("Descrição"), 50, y + 5, 140);
    writeLines(f, y + 14, 6);
    y += 50;
    bold(f, QStringLiteral("Observações do Cliente:"), 0, y, 80);
    writeLines(f, y + 9, 2);
    y += 20;
    const char* signOff[] = {"Mecânico", "Controle", "Chefia", "Arquivo"};
    for (int i = 0; i < 4; ++i) {
        // Four sign-off boxes 47.5 mm apart and 46 mm wide; the last one ends at 188.5, inside the
        // width.
        f.frame(i * 47.5, y, 46, 16);
        f.label(QString::fromUtf8(signOff[i]), i * 47.5 + 1, y + 11.5, 44, 8).align = Qt::AlignHCenter;
    }
    y += 19;
    f.frame(0, y, kWidth, 22);
    bold(f, QStringLiteral("Cliente ou Encarregado da Obra"), 2, y + 1, 100);
    const std::pair<const char*, qreal> fields[] = {{"Nome", 2}, {"Assinatura", 97}};
    for (const auto& [label, x] : fields) {
        f.label(QString::fromUtf8(label), x, y + 7, 20, 9);
        f.rule(x + 19, y + 10.5, 72);
    }
    const std::pair<const char*, qreal> second[] = {{"Função", 2}, {"Nome", 67}, {"Visto", 132}};
    for (const auto& [label, x] : second) {
        f.label(QString::fromUtf8(label), x, y + 14, 14, 9);
        f.rule(x + 13, y + 17.5, 45);
    }
    // The spaces leave room for day, month and year to be written in by hand.
    f.label(QStringLiteral("Data           /         /"), 132, y + 7, 55, 9);
    b.beforePrint = [s](ReportBand& band) { showLogo(band, s); };
    return r;
}

// ---- 2. summary of services and trips -----------------------------------------------------

std::unique_ptr<BandedReport> tripsSummary(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Resumo Serviços/Deslocamentos"));
    const QStringList name{QStringLiteral("RESUMO"), QStringLiteral("DE SERVIÇOS E"), QStringLiteral("DESLOCAMENTOS")};
    continuationHeader(*r, s, name);
    // The height is set later to y + kStep, that is 47 + 4.5 = 51.5.
    ReportBand& b = r->band(BandKind::Title, 66);
    qreal y = titleBlock(b, s, name);
    b.field(
         [s] {
             // Chosen when the band prints: type "Osv" gives the service-order reference, and any
             // other type gives the quote reference.
             return (value(s->tbOrca, "Tipo") == QLatin1String("Osv") ? QStringLiteral("Ref. O.S. Nº ")
                                                                     : QStringLiteral("Ref. Orçamento Nº ")) +
                    value(s->tbOrca, "Codigo");
         },
         0, y, 95, 10)
        .bold = true;
    captionedField(b, QStringLiteral("Data: "), fieldOf(s->tbOrca, QStringLiteral("DataEntrada"), kMaskDate), 120, y, 70, 11);
    customerBlock(b, s->tbCli, s->tbOrca2, y + 6, kWidth, kStep);
    y += 21;
    equipment(b, s, y);
    b.height = y + kStep;
    b.beforePrint = [s](ReportBand& band) { showLogo(band, s); };
    memoBands(*r, QStringLiteral("Reclamado: "), value(s->tbOrca, "ServSolic"), kWidth, 21, kStep);
    // The solution's caption only with a solution; its line's room stays either way.
    const QString solucao = value(s->tbOrca, "ServExec");
    // With no solution text, a blank one-step band takes the line's place so the trips below stay
    // where they would be.
    if (solucao.isEmpty())
        r->band(BandKind::Title, kStep);
    else
        memoBands(*r, QStringLiteral("Solução: "), solucao, kWidth, 21, kStep);
    // 66 − (47 + 13.5) = 5.5; with one line each for the complaint and the solution, 51.5 + 4.5 +
    // 4.5 + 5.5 = 66.
    r->band(BandKind::Title, 66 - (y + 3 * kStep));
    tripBlocks(*r, s->tbDesloc, s->tbTecn, kWidth);
    return r;
}

// ---- 3. quote ------------------------------------------------------------------------------

std::unique_ptr<BandedReport> quote(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Orçamento"));
    documentContinues(*r, s->tbOrca, kWidth);
    ReportBand& title = r->band(BandKind::Title, 58);
    qreal y = titleBlock(title, s, {QStringLiteral("ORÇAMENTO")});
    captionedField(title, QStringLiteral("Data: "), fieldOf(s->tbOrca, QStringLiteral("DataEntrada"), kMaskDate), 0, y, 60,
                   11);
    // Named so that the title's beforePrint can hide it when there is no NomeCondut.
    title.field([s] { return QStringLiteral("A/C: Sr(a) ") + value(s->tbOrca, "NomeCondut"); }, 0, y + 6, kWidth, 9).name =
        QStringLiteral("AC");
    customerBlock(title, s->tbCli, s->tbOrca2, y + 11, kWidth, kStep);
    db::Query& q = s->qrImpr;
    // Caption, x and width of each column; the last one ends at 168 + 22 = 190.
    const ItemColumn columns[] = {
        {QStringLiteral("Seq."), 0, 10, fieldOf(q, QStringLiteral("Item")), Qt::AlignRight},
        {QStringLiteral("Descrição do Item"), 13, 100, [&q] { return solvatricItemDescription(q); }, Qt::AlignLeft, true},
        {QStringLiteral("Quant."), 113, 18, [&q] { return core::textWithItsDecimals(money(q, "Quantidade"), 2); },
         Qt::AlignRight},
        {QStringLiteral("Unid."), 134, 10, fieldOf(q, QStringLiteral("Unid_Pad"))},
        {QStringLiteral("Pr. Unit."), 144, 22, [&q] { return core::textWithItsDecimals(money(q, "PrecoUniLiq"), 2); },
         Qt::AlignRight},
        {QStringLiteral("Pr. Total"), 168, 22,
         [&q] { return core::printedLineValue(money(q, "Quantidade"), money(q, "PrecoUniLiq")).toString(2, true); },
         Qt::AlignRight},
    };
    // The detail band prints once for each row of qrImpr as the cursor walks it.
    r->cursor = datasetCursor(q);
    ReportBand& line = r->band(BandKind::Detail, 5);
    // Puts the captions on the title band at 52 mm and the matching fields on the detail band.
    itemColumns(title, 52, line, {std::begin(columns), std::end(columns)}, kWidth);
    // The parts' and the services' sums of the lines as printed, at their net prices.
    auto parts = std::make_shared<core::PrintedTotals>(), services = std::make_shared<core::PrintedTotals>(),
         all = std::make_shared<core::PrintedTotals>();
    // The totals are cleared at the start of each run, so printing the report again does not add
    // its lines twice.
    r->onStart = [parts, services, all] { *parts = {}, *services = {}, *all = {}; };
    // Each printed row goes into the parts or the services total, according to isPart, and always
    // into the overall total.
    line.beforePrint = [parts, services, all, &q](ReportBand&) {
        for (const auto& t : {isPart(q) ? parts : services, all})
            t->add(money(q, "Quantidade"), money(q, "PrecoUniLiq"), money(q, "PrecoUniLiq"));
    };
    title.beforePrint = [s](ReportBand& band) {
        showLogo(band, s);
        band.element(QStringLiteral("AC")).enabled = !value(s->tbOrca, "NomeCondut").isEmpty();
    };

    ReportBand& conditions = r->band(BandKind::Summary, 44);
    conditions.rule(0, 1, kWidth);
    bold(conditions, QStringLiteral("Condições de Fornecimento"), 0, 3, kWidth, 10);
    const std::pair<QString, const char*> own[] = {{QStringLiteral("1. Condições de pagamento: "), "CondPgto"},
                                                   {QStringLiteral("2. Prazo de entrega: "), "TipoSeg"}};
    // The conditions fall at 9, 13.5 and 18, and the four fixed ones at 22.5 to 36, inside the 44
    // mm band.
    qreal top = 9;
    for (const auto& [label, field] : own) {
        conditions.field([s, label, field] { return label + value(s->tbOrca, field); }, 0, top, kWidth, 9);
        top += kStep;
    }
    conditions.field([s] { return QStringLiteral("3. Frete: ") + value(s->tbOrca2, "TipoFrete"); }, 0, top, kWidth, 9);
    for (const QString& fixed : solvatricFixedConditions()) {
        top += kStep;
        conditions.label(fixed, 0, top, kWidth, 9);
    }
    // The caption, then the observations a line a band: a long text runs on to the next page.
    ReportBand& observations = r->band(BandKind::Summary, 7);
    bold(observations, QStringLiteral("Observações"), 0, 2, 60, 10);
    // The observations have no caption of their own here, since the band above prints it.
    memoBands(*r, QString(), value(s->tbOrca, "Observacoes"), kWidth, 0, 1, 0, BandKind::Summary);
    // The parts' and the services' lines added, what still lies between them and the stored
    // total on a line of its own (only when there is something), and the stored total.
    const auto stored = [s] { return money(s->tbOrca, "ValorTotal"); };
    // The gap between the sum of the printed lines and the stored ValorTotal; its line prints only
    // when that gap is not zero.
    const auto difference = [all, stored] { return all->difference(stored()); };
    const std::pair<std::function<QString()>, std::function<Currency()>> sums[] = {
        {[] { return QStringLiteral("Total Peças:"); }, [parts] { return parts->document().gross; }},
        {[] { return QStringLiteral("Total Serviços:"); }, [services] { return services->document().gross; }},
        {[all, stored] { return all->differenceCaption(stored()) + QLatin1Char(':'); }, difference},
        {[] { return QStringLiteral("Total Orçamento:"); }, stored}};
    for (int i = 0; i < 4; ++i) {
        // Only the first sum band is 7 mm high, with 2 mm of space above its text; the others are
        // 5 mm.
        ReportBand& b = r->band(BandKind::Summary, i == 0 ? 7 : 5);
        const qreal top = i == 0 ? 2 : 0;
        b.field(sums[i].first, 120, top, 40, 9, Qt::AlignRight).bold = true;
        b.field([f = sums[i].second] { return f().toString(2, true); }, 160, top, 30, 9, Qt::AlignRight).bold = true;
        if (i == 2) b.beforePrint = [difference](ReportBand& band) { band.enabled = difference() != Currency(); };
    }

    // The salesperson's name and observation at the foot of every page.
    ReportBand& footer = r->band(BandKind::PageFooter, 12);
    footer.rule(0, 1, kWidth);
    footer.field(fieldOf(s->tbVend, QStringLiteral("NOME_VENDE")), 0, 3, kWidth, 9).bold = true;
    footer.field(fieldOf(s->tbVend, QStringLiteral("Observacao")), 0, 7.5, kWidth, 8);
    return r;
}

}  // namespace solvatric_layout

// A service's description prints as it is; a part gets its reference in brackets, so "Filtro" with
// reference "F12" prints as "Filtro (F12)".
QString solvatricItemDescription(db::Dataset& items)
{
    const QString description = fieldText(items, QStringLiteral("Descr_Prod"));
    if (!isPart(items)) return description;
    return description + QStringLiteral(" (") + fieldText(items, QStringLiteral("Referencia")) + QLatin1Char(')');
}

// Each condition comes from the form's layout setting under its key, with the built-in text used
// as the fallback; the list keeps the order 4 to 7.
QStringList solvatricFixedConditions()
{
    const std::pair<const char*, const char*> conditions[] = {
        {"Condicao4", "4. Valor mínimo para faturamento: R$ 150,00"},
        {"Condicao5", "5. Não serão aceitos cancelamentos, devoluções de produtos e/ou encomendas com cláusulas de multa."},
        {"Condicao6", "6. Na confirmação do pedido, favor informar o número deste orçamento."},
        {"Condicao7", "7. Validade do orçamento: 15 dias, a partir desta data."},
    };
    QStringList texts;
    for (const auto& [key, fallback] : conditions)
        texts << firmLayoutText(kSolvatricFormClass, QLatin1String(key), QString::fromUtf8(fallback));
    return texts;
}

std::unique_ptr<BandedReport> solvatricReport(SolvatricDocument document, std::shared_ptr<const SolvatricSources> s)
{
    using namespace solvatric_layout;
    switch (document) {
        case SolvatricDocument::OrdemServico: return serviceOrderForm(s);
        case SolvatricDocument::Resumo: return tripsSummary(s);
        case SolvatricDocument::Orcamento: return quote(s);
    }
    // Reached only by a value the switch does not list, which then gets the service-order form.
    return serviceOrderForm(s);
}

}  // namespace plexon::printouts
