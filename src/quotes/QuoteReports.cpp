/*
 * Builds the quote editor's printouts as banded reports over the datasets held by
 * DocumentPrintData: header, complement, branch, customer and the item query qrImpr. criaRelatorio
 * picks a builder by RelatorioEditor and adds the continuation note. Reports with item lines drive
 * the report cursor over qrImpr. A shared PrintedTotals is reset on start and fed by the detail
 * band as each line prints, and the discount and total bands read it afterwards, so those bands
 * are added after the item bands. Field lambdas capture the datasets by reference and read their
 * current row when they print, so DocumentPrintData must outlive the report.
 */
#include "quotes/QuoteReports.h"

#include "core/Currency.h"
#include "core/PrintedTotals.h"
#include "core/Text.h"
#include "foundation/ReportBlocks.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportBlocks.h"
#include "platform/print/ReportFormat.h"
#include "quotes/PrintData.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace plexon::quotes {

namespace {

using core::Currency;
using namespace print;

using foundation::blocoCliente;
using foundation::blocoFilial;
using foundation::ruaFilial;
// Every element that spans the page uses this width, so the reports share one page width.
constexpr qreal kLarguraRelatorio = foundation::kReportWidth;

// ---- texts read from the datasets -----------------------------------------------------------

QString t(db::Dataset& d, const QString& campo, const QString& mascara = {})
{
    // The optional mask formats the field, as with kMaskDate or kMaskWeekday below.
    return fieldText(d, campo, mascara);
}

Currency valorRelatorio(db::Dataset& d, const QString& campo)
{
    // A closed or empty dataset gives a default Currency instead of a field read, so a report over
    // an empty query still computes its figures.
    return d.active() && !d.isEmpty() ? Currency::fromDouble(d.fieldByName(campo).asFloat()) : Currency();
}

QString dinheiro(Currency v)
{
    // Money always prints with two decimals.
    return v.toString(2, true);
}

// Weekday and date of entry: "terça-feira - 05/03/2024".
QString semanaEData(DocumentPrintData& d)
{
    // Both parts come from the same DataEntrada field, formatted once with the weekday mask and
    // once with the date mask.
    return t(d.tbOrca, QStringLiteral("DataEntrada"), kMaskWeekday) + QStringLiteral(" - ") +
           t(d.tbOrca, QStringLiteral("DataEntrada"), kMaskDate);
}

bool ehPeca(db::Dataset& itens)
{
    // Any item type other than "Peca" counts as a service in the captions below.
    return t(itens, QStringLiteral("TipoItem")) == QLatin1String("Peca");
}

// The fixed letterhead of a firm's quote letters.
QImage timbre(const QString& firma)
{
    // Drawn at run time: a filled bar with the firm's name in white bold type, inset 40 px from
    // the left and centred vertically.
    QImage img(1900, 200, QImage::Format_RGB32);
    img.fill(QColor(0x1f, 0x3a, 0x5f));
    QPainter p(&img);
    p.setPen(Qt::white);
    QFont fonte(kReportFontFamily);
    fonte.setPixelSize(110);
    fonte.setBold(true);
    p.setFont(fonte);
    p.drawText(img.rect().adjusted(40, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, firma);
    return img;
}

// ---- blocks shared by the reports -----------------------------------------------------------

using Totais = core::PrintedTotals;

// Total gives every group footer the caption "Total "; PorTipo names the group's own type.
enum class Rodapes { Total, PorTipo };

// Item-type groups with their captions and the item lines at gross prices (quantity and price
// with every decimal they have, each line their product to the cent), and each group's sum of its
// printed lines.
void bandasItens(BandedReport& r, DocumentPrintData& d, const std::shared_ptr<Totais>& tot, Rodapes rodapes)
{
    db::Query& q = *d.qrImpr;
    // The report walks qrImpr and starts a group whenever TipoItem changes, so rows of one type
    // must be adjacent in the query to print as one group.
    r.cursor = datasetCursor(q);
    r.groupKey = [&q] { return QVariant(t(q, QStringLiteral("TipoItem"))); };
    // Resetting on start makes a repeated run of the same report begin its sums from zero.
    r.onStart = [tot] { *tot = {}; };

    ReportBand& cab = r.band(BandKind::GroupHeader, 13);
    cab.field([&q] { return ehPeca(q) ? QStringLiteral("Materiais ") : QStringLiteral("Serviços  "); }, 0, 2, 80, 11)
        .bold = true;
    cab.label(QStringLiteral("Descrição"), 0, 8, 100, 9, true);
    cab.label(QStringLiteral("Quantidade"), 105, 8, 25, 9, true).align = Qt::AlignRight;
    cab.label(QStringLiteral("Vlr.Unitário"), 135, 8, 25, 9, true).align = Qt::AlignRight;
    cab.label(QStringLiteral("Vlr.Total"), 165, 8, 25, 9, true).align = Qt::AlignRight;
    cab.rule(0, 12.5, kLarguraRelatorio);

    // These read the row the query stands on at the moment the band prints, not when the band is
    // built.
    const auto quantidade = [&q] { return valorRelatorio(q, QStringLiteral("Quantidade")); };
    const auto bruto = [&q] { return valorRelatorio(q, QStringLiteral("PrecoUniBru")); };
    ReportBand& det = r.band(BandKind::Detail, 9);
    det.field(fieldOf(q, QStringLiteral("Descr_Prod")), 0, 0.5, 100, 9);
    det.field(fieldOf(q, QStringLiteral("Descr_Prod2")), 0, 4.5, 100, 8);
    det.field([quantidade] { return core::textWithItsDecimals(quantidade(), 2); }, 105, 0.5, 25, 9, Qt::AlignRight);
    det.field([bruto] { return core::textWithItsDecimals(bruto(), 2); }, 135, 0.5, 25, 9, Qt::AlignRight);
    det.field([quantidade, bruto] { return dinheiro(core::printedLineValue(quantidade(), bruto())); }, 165, 0.5, 25, 9,
              Qt::AlignRight);
    // Each printed line adds its quantity and its gross and net prices, so the totals can tell
    // whether any net price differs from its gross price.
    det.beforePrint = [&q, tot, quantidade, bruto](ReportBand&) {
        tot->add(quantidade(), bruto(), valorRelatorio(q, QStringLiteral("PrecoUniLiq")));
    };

    // The group footer breaks after the group's last row: the query already stands on the
    // next group's row, so the caption follows the group's own type.
    auto tipoDoGrupo = std::make_shared<bool>(true);
    // startGroup begins the group's sum, and the type is saved while the query still stands on the
    // group's first row.
    cab.beforePrint = [tot, tipoDoGrupo, &q](ReportBand&) {
        tot->startGroup();
        *tipoDoGrupo = ehPeca(q);
    };
    ReportBand& rod = r.band(BandKind::GroupFooter, 8);
    rod.rule(120, 0.5, 70);
    rod.field(
        [rodapes, tipoDoGrupo] {
            // In Total mode the saved type is ignored.
            if (rodapes == Rodapes::Total) return QStringLiteral("Total ");
            return *tipoDoGrupo ? QStringLiteral("Total Materiais ") : QStringLiteral("Total Serviços ");
        },
        100, 2, 60, 10, Qt::AlignRight);
    // The group's gross sum covers only the lines printed since its header's startGroup.
    rod.field([tot] { return dinheiro(tot->group().gross); }, 160, 2, 30, 10, Qt::AlignRight).bold = true;
}

// "Desconto " (the printed lines less the document's total) when some net price differs from its
// gross price, "Arredondamento " when the printed figures and the stored total still differ, and
// then "Total Geral ", what the paper charges: the document's stored total, less the items the
// user left out.
void bandaDesconto(BandedReport& r, DocumentPrintData& d, const std::shared_ptr<Totais>& tot)
{
    const auto cobrado = [&d, tot] { return d.totalCobrado(*tot); };
    const auto fechamento = [tot, cobrado] {
        // Example: printed lines summing to 100.00 at equal gross and net prices, with a charged
        // total of 100.00, give false and hide "Total Geral "; a charged total of 95.00 gives a
        // difference and shows it.
        return tot->document().discounted || tot->difference(cobrado()) != Currency();
    };
    // The adjustment lines use the same caption columns (x 100, width 60) and value columns (x
    // 160, width 30) as "Total Geral " below.
    foundation::adjustmentLines(r, {0, 0, 100, 60, 160, 30, 10, 1}, tot, cobrado);
    ReportBand& b = r.band(BandKind::Summary, 7);
    b.rule(120, 0.5, 70);
    b.label(QStringLiteral("Total Geral "), 100, 1.5, 60, 10, true).align = Qt::AlignRight;
    b.field([cobrado] { return dinheiro(cobrado()); }, 160, 1.5, 30, 10, Qt::AlignRight).bold = true;
    // The decision is made at print time, after every detail line has fed the totals.
    b.beforePrint = [fechamento](ReportBand& band) { band.enabled = fechamento(); };
}

// A caption and a rich-text memo under it; the block is left out when the memo is empty.
void bandaMemo(BandedReport& r, BandKind tipo, const QString& legenda, db::Dataset& ds, const QString& campo)
{
    ReportBand& b = r.band(tipo, 6);
    b.label(legenda, 0, 1, 60, 10, true);
    b.richText(fieldOf(ds, campo), 0, 6, kLarguraRelatorio);
    // A memo holding only whitespace counts as empty and hides the whole block.
    b.beforePrint = [&ds, campo](ReportBand& band) { band.enabled = !fieldText(ds, campo).trimmed().isEmpty(); };
}

void linhasFixas(ReportBand& b, qreal y)
{
    // Three fixed lines at y, y + 5 and y + 10, the same on every quote that calls this.
    b.label(QStringLiteral("DESCONTO DE 3% PARA PAGAMENTO À VISTA."), 0, y, kLarguraRelatorio);
    b.label(QStringLiteral("FAVOR CITAR O NÚMERO DESTE ORCAMENTO EM SUA OC."), 0, y + 5, kLarguraRelatorio);
    b.label(QStringLiteral("ORÇAMENTO COM VALIDADE DE 15 DIAS."), 0, y + 10, kLarguraRelatorio);
}

// Signature line: the person who drew the quote up over `abaixo` in bold.
void assinatura(ReportBand& b, DocumentPrintData& d, qreal y, std::function<QString()> abaixo)
{
    // The rule is 80 wide at y, the name sits at y + 1 and the bold caption at y + 6.
    b.rule(0, y, 80);
    // The name comes from tbEquipe's current row.
    b.field(fieldOf(*d.tbEquipe, QStringLiteral("Nome")), 0, y + 1, 80);
    b.field(std::move(abaixo), 0, y + 6, 80).bold = true;
}

// ---- quote letters ---------------------------------------------------------------------------

struct Carta {
    QString firma;
    QString fecho;
};

void gradeRelatorio(ReportBand& b, DocumentPrintData& d)
{
    // The elements are named so that beforePrint can find them with element() and set their text.
    b.label(QStringLiteral("Grade "), 0, 1, 30, 10, true).name = QStringLiteral("grade");
    b.label({}, 0, 6, kLarguraRelatorio).name = QStringLiteral("numero");
    b.label({}, 0, 11, kLarguraRelatorio).name = QStringLiteral("pares");
    b.rule(0, 16, kLarguraRelatorio).name = QStringLiteral("regua");
    b.beforePrint = [&d](ReportBand& band) {
        // The sizes of the item row the query stands on (at the summary: the last item).
        db::Table& g = *d.tbGrad;
        const bool tem = g.active() && !g.isEmpty();
        band.enabled = tem;
        // With no sizes the band is hidden, so only items that carry a size grid print it.
        if (!tem) return;
        QString numero = QStringLiteral("Número:   ");
        QString pares = QStringLiteral("Pares.:   ");
        // The loop moves tbGrad's cursor and leaves it at eof. Example: sizes "38" and "40" with
        // quantities 2.5 and 3 give "Número:     38     40   " and "Pares.:      3      3   ",
        // because lround rounds half away from zero.
        for (g.first(); !g.eof(); g.next()) {
            numero += t(g, QStringLiteral("Tamanho")).left(4).rightJustified(4) + QStringLiteral("   ");
            pares +=
                QString::number(std::lround(g.fieldByName(QStringLiteral("Quantidade")).asFloat())).rightJustified(4) +
                QStringLiteral("   ");
        }
        band.element(QStringLiteral("numero")).text = numero;
        band.element(QStringLiteral("pares")).text = pares;
    };
}

std::unique_ptr<BandedReport> carta(DocumentPrintData& d, const Carta& c)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Orçamento"));
    auto tot = std::make_shared<Totais>();
    // The 88-high title holds the letterhead (0–20), the number (25), the date (32), the customer
    // (from 42) and the greeting (66, 74).
    ReportBand& titulo = r->band(BandKind::Title, 88);
    titulo.picture(timbre(c.firma), 0, 0, kLarguraRelatorio, 20);
    titulo.label(QStringLiteral("ORÇAMENTO Nº: "), 0, 25, 40, 12, true);
    titulo.field(fieldOf(d.tbOrca, QStringLiteral("Codigo")), 40, 25, 40, 12).bold = true;
    titulo.field([&d] { return semanaEData(d); }, 0, 32, kLarguraRelatorio);
    blocoCliente(titulo, *d.tbCli, 42);
    titulo.label(QStringLiteral("Prezado Cliente,"), 0, 66, kLarguraRelatorio);
    titulo.label(QStringLiteral("Segue orçamento conforme solicitado:"), 0, 74, kLarguraRelatorio);
    bandasItens(*r, d, tot, Rodapes::Total);
    // The size grid reads the item the query stands on, so it comes before the discount walk.
    gradeRelatorio(r->band(BandKind::Summary, 18), d);
    bandaDesconto(*r, d, tot);
    ReportBand& condicoes = r->band(BandKind::Summary, 34);
    condicoes.label(QStringLiteral("Previsão de Entrega: "), 0, 2, 45);
    condicoes.field(fieldOf(d.tbOrca, QStringLiteral("DataPrevSai"), kMaskDate), 45, 2, 40);
    condicoes.label(QStringLiteral("Cond. Pagto: "), 0, 7, 30);
    condicoes.field(fieldOf(d.tbOrca, QStringLiteral("CondPgto")), 30, 7, 160);
    condicoes.label(QStringLiteral("Observações: "), 0, 14, 60, 10, true);
    linhasFixas(condicoes, 19);
    // Observations print as rich text in a band only 2 high, placed between the fixed lines and
    // the closing.
    ReportBand& obs = r->band(BandKind::Summary, 2);
    obs.richText(fieldOf(d.tbOrca, QStringLiteral("Observacoes")), 0, 0, kLarguraRelatorio);
    ReportBand& fecho = r->band(BandKind::Summary, 38);
    fecho.label(c.fecho, 0, 3, kLarguraRelatorio);
    fecho.label(QStringLiteral("Atenciosamente,"), 0, 9, kLarguraRelatorio);
    // The firm's name is captured by value and printed as the caption under the signature.
    assinatura(fecho, d, 26, [firma = c.firma] { return firma; });
    return r;
}

// ---- the branch-headed quote and service order -----------------------------------------------

std::unique_ptr<BandedReport> bellrind(DocumentPrintData& d, bool orcamento)
{
    // One builder serves both the quote and the service order. The flag changes the title text,
    // the title height (80 with the greeting lines, 66 without) and where the signature goes.
    auto r =
        std::make_unique<BandedReport>(orcamento ? QStringLiteral("Orçamento") : QStringLiteral("Ordem de Serviço"));
    auto tot = std::make_shared<Totais>();
    ReportBand& titulo = r->band(BandKind::Title, orcamento ? 80 : 66);
    blocoFilial(titulo, *d.TFilial, 0);
    titulo.label(orcamento ? QStringLiteral("ORÇAMENTO Nº: ") : QStringLiteral("ORDEM DE SERVIÇO Nº: "), 0, 29, 55, 12,
                 true);
    titulo.field(fieldOf(d.tbOrca, QStringLiteral("Codigo")), 55, 29, 40, 12).bold = true;
    // Unlike the letters, the entry time is appended after the date.
    titulo.field([&d] { return semanaEData(d) + QStringLiteral(" - ") + t(d.tbOrca, QStringLiteral("HoraEntrada")); },
                 0, 36, kLarguraRelatorio);
    blocoCliente(titulo, *d.tbCli, 45);
    if (orcamento) {
        titulo.label(QStringLiteral("Prezado Cliente,"), 0, 64, kLarguraRelatorio);
        titulo.label(QStringLiteral("Segue orçamento conforme solicitado:"), 0, 71, kLarguraRelatorio);
    }
    // PorTipo footers read "Total Materiais " or "Total Serviços " for each group.
    bandasItens(*r, d, tot, Rodapes::PorTipo);
    bandaDesconto(*r, d, tot);
    ReportBand& pgto = r->band(BandKind::Summary, 8);
    pgto.label(QStringLiteral("Cond. Pagto: "), 0, 2, 30);
    pgto.field(fieldOf(d.tbOrca, QStringLiteral("CondPgto")), 30, 2, 160);
    bandaMemo(*r, BandKind::Summary, QStringLiteral("Observações: "), d.tbOrca, QStringLiteral("Observacoes"));
    // The branch's name is the caption under the signature.
    auto nomeFilial = [&d] { return t(*d.TFilial, QStringLiteral("NOME")); };
    if (orcamento) {
        ReportBand& fim = r->band(BandKind::Summary, 62);
        fim.label(QStringLiteral("Previsão de Entrega: "), 0, 3, 45);
        fim.field(fieldOf(d.tbOrca, QStringLiteral("DataPrevSai"), kMaskDate), 45, 3, 40);
        linhasFixas(fim, 10);
        fim.label(QStringLiteral("Sendo o que tinha para o momento."), 0, 28, kLarguraRelatorio);
        fim.label(QStringLiteral("Atenciosamente,"), 0, 34, kLarguraRelatorio);
        assinatura(fim, d, 50, nomeFilial);
    } else {
        // The service order puts its signature in the page footer instead of a closing summary.
        ReportBand& rodape = r->band(BandKind::PageFooter, 14);
        assinatura(rodape, d, 2, nomeFilial);
    }
    return r;
}

// ---- internal work orders ---------------------------------------------------------------------

// "ORDEM DE SERVIÇO INTERNO Nº: ", city and date, customer; from `y`.
void tituloInterno(ReportBand& b, DocumentPrintData& d, qreal y)
{
    // The bold number sits at y, city and date at y + 7, and the customer block starts at y + 14.
    b.field([&d] { return QStringLiteral("ORDEM DE SERVIÇO INTERNO Nº: ") + t(d.tbOrca, QStringLiteral("Codigo")); }, 0,
            y, kLarguraRelatorio, 13)
        .bold = true;
    b.field(
        [&d] {
            return t(*d.TFilial, QStringLiteral("FIL_CIDADE")) + QStringLiteral("   ") +
                   t(d.tbOrca, QStringLiteral("DataEntrada"), kMaskDate);
        },
        0, y + 7, kLarguraRelatorio);
    blocoCliente(b, *d.tbCli, y + 14);
}

// A ruled grid: captions over `linhas` empty rows.
void grelha(ReportBand& b, qreal y, const QStringList& colunas, const QList<qreal>& larguras, int linhas)
{
    // Columns run left to right, each x advancing by its width. Each column gets linhas + 1 frames
    // 6 high, the first holding the caption; for example, linhas 3 draws frames at y, y+6, y+12
    // and y+18, which covers 24 units.
    qreal x = 0;
    for (int i = 0; i < colunas.size(); ++i) {
        b.label(colunas[i], x + 1, y + 1, larguras[i] - 2, 9, true);
        for (int l = 0; l <= linhas; ++l) b.frame(x, y + l * 6, larguras[i], 6);
        x += larguras[i];
    }
}

std::unique_ptr<BandedReport> interna(DocumentPrintData& d, bool meiaPagina)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ordem de Serviço Interno"));
    ReportBand& titulo = r->band(BandKind::Title, 30);
    tituloInterno(titulo, d, 0);
    bandaMemo(*r, BandKind::Title, QStringLiteral("Serviços a realizar: "), d.tbOrca, QStringLiteral("ServSolic"));
    auto fantasia = [&d] { return t(*d.TFilial, QStringLiteral("Fantasia1")); };
    // The band height is 10 + (linhas + 1) * 6: grid start at 8, the grid itself and a 2-unit
    // margin, which gives 34 on a half page and 52 on a full one.
    const int linhas = meiaPagina ? 3 : 6;
    ReportBand& horas = r->band(BandKind::Summary, 10 + (linhas + 1) * 6);
    horas.label(QStringLiteral("HORAS TRABALHADAS"), 0, 2, kLarguraRelatorio, 10, true);
    // The widths of this grid and of every other grid in this report each add up to 190.
    grelha(horas, 8,
           {QStringLiteral("Data"), QStringLiteral("Técnico"), QStringLiteral("Manhã"), QStringLiteral("Tarde"),
            QStringLiteral("Serviços Realizados")},
           {25, 35, 25, 25, 80}, linhas);
    ReportBand& material = r->band(BandKind::Summary, 10 + (linhas + 1) * 6);
    material.label(QStringLiteral("Material utilizado:"), 0, 2, kLarguraRelatorio, 10, true);
    grelha(material, 8, {QStringLiteral("Quantidade"), QStringLiteral("Código"), QStringLiteral("Descrição")},
           {30, 30, 130}, linhas);
    ReportBand& fim = r->band(BandKind::Summary, 40);
    fim.label(QStringLiteral("NF. ENTRADA:"), 0, 2, 30);
    fim.field(fieldOf(d.tbOrca, QStringLiteral("NumApolice")), 30, 2, 60);
    fim.label(QStringLiteral("PRAZO ENTREGA:"), 95, 2, 35);
    fim.field(fieldOf(d.tbOrca, QStringLiteral("TipoSeg")), 130, 2, 60);
    fim.label(QStringLiteral("VISTO RESPONSÁVEL:"), 0, 9, 60);
    fim.rule(0, 28, 80);
    fim.label(QStringLiteral("CLIENTE"), 0, 29, 80).align = Qt::AlignHCenter;
    fim.rule(110, 28, 80);
    fim.field(fantasia, 110, 29, 80).align = Qt::AlignHCenter;
    if (meiaPagina) {
        // The stockroom's copy in the lower half of the page.
        ReportBand& copia = r->band(BandKind::Summary, 80);
        copia.rule(0, 2, kLarguraRelatorio);
        tituloInterno(copia, d, 6);
        // At 36 with 5 rows, the grid ends at 36 + 6 * 6 = 72, inside the band's height of 80.
        grelha(copia, 36,
               {QStringLiteral("Data"), QStringLiteral("Quantidade"), QStringLiteral("Descrição"),
                QStringLiteral("Código")},
               {25, 30, 105, 30}, 5);
    }
    return r;
}

std::unique_ptr<BandedReport> almoxarifado(DocumentPrintData& d)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Almoxarifado"));
    ReportBand& titulo = r->band(BandKind::Title, 36);
    tituloInterno(titulo, d, 0);
    // 6 * 31 fits the caption row plus 30 empty rows of 6.
    ReportBand& g = r->band(BandKind::Summary, 6 * 31);
    grelha(
        g, 0,
        {QStringLiteral("Data"), QStringLiteral("Quantidade"), QStringLiteral("Código"), QStringLiteral("Descrição")},
        {25, 30, 30, 105}, 30);
    return r;
}

// ---- the electronics sheet --------------------------------------------------------------------

// Caption and value pairs, two to a row.
void pares(ReportBand& b, qreal y, const QList<std::pair<QString, std::function<QString()>>>& campos)
{
    for (int i = 0; i < campos.size(); ++i) {
        // Even entries go in the left column (x 0) and odd entries in the right (x 95). Example:
        // the nine customer pairs fill rows y to y + 24, and "Contato:" stands alone on the left
        // at 37 + 24 = 61, above the rule at 68.
        const qreal x = (i % 2) * 95;
        const qreal linha = y + (i / 2) * 6;
        b.label(campos[i].first, x, linha, 33, 10, true);
        b.field(campos[i].second, x + 34, linha, 60);
    }
}

std::unique_ptr<BandedReport> eletronica(DocumentPrintData& d)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Controle de Serviços"));
    db::Dataset& f = *d.TFilial;
    db::Dataset& c = *d.tbCli;
    db::Dataset& o = d.tbOrca;
    ReportBand& topo = r->band(BandKind::Title, 122);
    topo.field(fieldOf(f, QStringLiteral("NOME")), 0, 0, 130, 14).bold = true;
    topo.field(
        [&f] {
            return QStringLiteral("CNPJ ") + t(f, QStringLiteral("CGC")) + QStringLiteral(" - Inscrição Estadual: ") +
                   t(f, QStringLiteral("INSCEST"));
        },
        0, 7, 130, 9);
    topo.field(
        [&f] { return t(f, QStringLiteral("FIL_ENDERE")) + QStringLiteral(",") + t(f, QStringLiteral("FIL_NUMERO")); },
        0, 11.5, 130, 9);
    topo.field(
        [&f] {
            return QStringLiteral("Bairro: ") + t(f, QStringLiteral("FIL_BAIRRO")) + QStringLiteral(" - Cidade: ") +
                   t(f, QStringLiteral("FIL_CIDADE")) + QStringLiteral(" - ") + t(f, QStringLiteral("FIL_ESTADO"));
        },
        0, 16, 130, 9);
    topo.field(
        [&f] {
            return QStringLiteral("Telefone\\Fax: ") + t(f, QStringLiteral("FIL_FONE")) + QStringLiteral(" Email: ") +
                   t(f, QStringLiteral("Email"));
        },
        0, 20.5, 130, 9);
    topo.label(QStringLiteral("Controle de Serviços"), 135, 0, 55, 13, true).align = Qt::AlignRight;
    topo.field(fieldOf(o, QStringLiteral("Codigo")), 135, 8, 55, 14).align = Qt::AlignRight;
    // back() is the code field just added, so this makes it bold.
    topo.elements.back().bold = true;
    topo.rule(0, 27, kLarguraRelatorio);
    topo.label(QStringLiteral("Dados do Cliente"), 0, 30, kLarguraRelatorio, 11, true);
    pares(topo, 37,
          {{QStringLiteral("Cliente:"), fieldOf(c, QStringLiteral("NOME"))},
           {QStringLiteral("Ender.:"), fieldOf(c, QStringLiteral("ENDERECO"))},
           {QStringLiteral("Numero:"), fieldOf(c, QStringLiteral("NUMERO"))},
           {QStringLiteral("Bairro:"), fieldOf(c, QStringLiteral("BAIRRO"))},
           {QStringLiteral("Cidade:"), fieldOf(c, QStringLiteral("CIDADE"))},
           {QStringLiteral("Estado:"), fieldOf(c, QStringLiteral("ESTADO"))},
           {QStringLiteral("Cep:"), fieldOf(c, QStringLiteral("COD_CEPEND"))},
           {QStringLiteral("Telefone:"), fieldOf(c, QStringLiteral("TELEFONE1"))},
           {QStringLiteral("Contato:"), fieldOf(c, QStringLiteral("NOM_CONTAT"))}});
    topo.rule(0, 68, kLarguraRelatorio);
    topo.label(QStringLiteral("Dados do Equipamento/Aparelho"), 0, 71, kLarguraRelatorio, 11, true);
    pares(topo, 78,
          {{QStringLiteral("Equipamento:"), fieldOf(o, QStringLiteral("Descricao"))},
           {QStringLiteral("Modelo:"), fieldOf(o, QStringLiteral("ModeloEquip"))},
           {QStringLiteral("Marca:"), fieldOf(*d.TbMarca, QStringLiteral("Descricao"))},
           {QStringLiteral("Num. de Série:"), fieldOf(o, QStringLiteral("Serie_Equipto"))},
           {QStringLiteral("Acessórios:"), fieldOf(d.tbOrca2, QStringLiteral("Acessorios"))},
           {QStringLiteral("Data de Entrada:"), fieldOf(o, QStringLiteral("DataEntrada"), kMaskDate)},
           {QStringLiteral("Prazo de Entrega:"), fieldOf(o, QStringLiteral("DataPrevSai"), kMaskDate)}});
    topo.rule(0, 104, kLarguraRelatorio);
    // These memo blocks follow the top band in the title, and each one is hidden when its memo is
    // empty.
    bandaMemo(*r, BandKind::Title, QStringLiteral("Defeito Apresentado"), o, QStringLiteral("ServSolic"));
    bandaMemo(*r, BandKind::Title, QStringLiteral("Descrição Complementar"), d.tbOrca2,
              QStringLiteral("ObsComplementar"));
    bandaMemo(*r, BandKind::Title, QStringLiteral("Observação"), o, QStringLiteral("Observacoes"));
    r->band(BandKind::Title, 12)
        .label(QStringLiteral("Aparelho não retirado após 90 dias será VENDIDO"), 0, 5, kLarguraRelatorio, 11, true);
    return r;
}

// ---- the plain quote --------------------------------------------------------------------------

std::unique_ptr<BandedReport> orcamentoPadrao(DocumentPrintData& d)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Orçamento"));
    db::Query& q = *d.qrImpr;
    db::Dataset& f = *d.TFilial;
    auto total = std::make_shared<core::PrintedTotals>();
    // This quote has no group bands: the cursor walks qrImpr line by line.
    r->cursor = datasetCursor(q);
    r->onStart = [total] { *total = {}; };
    ReportBand& cab = r->band(BandKind::PageHeader, 58);
    cab.field([&d] { return QStringLiteral("ORÇAMENTO: ") + t(d.tbOrca, QStringLiteral("Codigo")); }, 0, 0, 90, 13)
        .bold = true;
    cab.field([&d] { return QStringLiteral("Emissão: ") + t(d.tbOrca, QStringLiteral("DataEntrada"), kMaskDate); }, 110,
              0, 80, 10, Qt::AlignRight);
    cab.field(fieldOf(f, QStringLiteral("NOME")), 0, 8, kLarguraRelatorio, 11).bold = true;
    cab.field([&d] { return ruaFilial(*d.TFilial, QStringLiteral(" - ")); }, 0, 13, kLarguraRelatorio);
    cab.field(
        [&f] {
            // An empty CEP prints nothing, not its dash.
            const QString cep = core::CepFormatado(t(f, QStringLiteral("FIL_CEP")));
            QString s = (cep.isEmpty() ? QString() : cep + QStringLiteral(" - ")) + t(f, QStringLiteral("FIL_CIDADE")) +
                        QStringLiteral(" - ") + t(f, QStringLiteral("FIL_ESTADO"));
            const QString fone = t(f, QStringLiteral("FIL_FONE"));
            if (!fone.isEmpty()) s += QStringLiteral(" - Fone: ") + fone;
            return s;
        },
        0, 18, kLarguraRelatorio);
    cab.rule(0, 24, kLarguraRelatorio);
    blocoCliente(cab, *d.tbCli, 27);
    const QStringList colunas{QStringLiteral("Código"), QStringLiteral("Descr. Material"), QStringLiteral("Quantidade"),
                              QStringLiteral("Vlr. Unitário"), QStringLiteral("Vlr. Total")};
    const QList<qreal> x{0, 20, 110, 135, 165};
    for (int i = 0; i < colunas.size(); ++i) {
        // The first two captions are 85 wide; the rest are 25 wide and right-aligned. All share
        // the name "coluna" so that beforePrint can switch them together.
        ReportElement& e = cab.label(colunas[i], x[i], 50, i < 2 ? 85 : 25, 9, true);
        e.name = QStringLiteral("coluna");
        if (i >= 2) e.align = Qt::AlignRight;
    }
    cab.rule(0, 55, kLarguraRelatorio).name = QStringLiteral("coluna");
    // Captions and rule only when there are items to print.
    cab.beforePrint = [&q](ReportBand& b) {
        // Only the named elements are switched off, so the company and customer block still prints
        // when there are no items.
        for (ReportElement& e : b.elements)
            if (e.name == QLatin1String("coluna")) e.enabled = q.active() && !q.isEmpty();
    };
    // The lines at net prices, quantity and price with every decimal they have, each their
    // product to the cent; "Total: " is what the paper charges (the stored total, less the items
    // left out), after what lies between it and the lines.
    const auto quantidade = [&q] { return valorRelatorio(q, QStringLiteral("Quantidade")); };
    const auto liquido = [&q] { return valorRelatorio(q, QStringLiteral("PrecoUniLiq")); };
    ReportBand& det = r->band(BandKind::Detail, 5);
    det.field(fieldOf(q, QStringLiteral("Cod_Reduz")), 0, 0.5, 18, 9);
    det.field(fieldOf(q, QStringLiteral("Descr_Prod")), 20, 0.5, 85, 9);
    det.field([quantidade] { return core::textWithItsDecimals(quantidade(), 2); }, 110, 0.5, 25, 9, Qt::AlignRight);
    det.field([liquido] { return core::textWithItsDecimals(liquido(), 2); }, 135, 0.5, 25, 9, Qt::AlignRight);
    det.field([quantidade, liquido] { return dinheiro(core::printedLineValue(quantidade(), liquido())); }, 165, 0.5, 25,
              9, Qt::AlignRight);
    // The net price is passed as both gross and net, so no line here counts as discounted; any
    // adjustment comes only from the charged total.
    det.beforePrint = [total, quantidade, liquido](ReportBand&) { total->add(quantidade(), liquido(), liquido()); };
    const auto cobrado = [&d, total] { return d.totalCobrado(*total); };
    foundation::adjustmentLines(*r, {0, 0, 100, 60, 160, 30, 10, 1}, total, cobrado);
    ReportBand& soma = r->band(BandKind::Summary, 9);
    soma.rule(120, 1, 70);
    soma.label(QStringLiteral("Total: "), 120, 3, 40, 10, true).align = Qt::AlignRight;
    soma.field([cobrado] { return dinheiro(cobrado()); }, 160, 3, 30, 10, Qt::AlignRight).bold = true;
    // The total band is hidden when the query is closed or has no rows.
    soma.beforePrint = [&q](ReportBand& b) { b.enabled = q.active() && !q.isEmpty(); };
    ReportBand& obs = r->band(BandKind::Summary, 2);
    obs.richText(fieldOf(d.tbOrca, QStringLiteral("Observacoes")), 0, 2, kLarguraRelatorio);
    return r;
}

// Each value of RelatorioEditor maps to one builder, and the two letters differ only by firm name
// and closing line.
std::unique_ptr<BandedReport> relatorioDoEditor(RelatorioEditor relatorio, DocumentPrintData& dados)
{
    switch (relatorio) {
        case RelatorioEditor::OS_Eletronica:
            return eletronica(dados);
        case RelatorioEditor::OrcamentoPadrao:
            return orcamentoPadrao(dados);
        case RelatorioEditor::Telvo:
            return carta(dados, {QStringLiteral("TELVO"), QStringLiteral("Sendo o que tinha para o momento.")});
        case RelatorioEditor::Tolmosco:
            return carta(dados, {QStringLiteral("TOLMOSCO"), QStringLiteral("Sendo o que tínhamos para o momento.")});
        case RelatorioEditor::OrcBellrind:
            return bellrind(dados, true);
        case RelatorioEditor::OsvBellrind:
            return bellrind(dados, false);
        case RelatorioEditor::OsvInt:
            return interna(dados, false);
        case RelatorioEditor::OsvIntMeia:
            return interna(dados, true);
        case RelatorioEditor::OsvAlmox:
            return almoxarifado(dados);
    }
    // A value outside the enumeration gives nullptr, which criaRelatorio passes on without adding
    // the continuation note.
    return nullptr;
}

}  // namespace

std::unique_ptr<BandedReport> criaRelatorio(RelatorioEditor relatorio, DocumentPrintData& dados)
{
    std::unique_ptr<BandedReport> r = relatorioDoEditor(relatorio, dados);
    // Every page a document runs on to names it; the plain quote's page header does so already.
    if (r && relatorio != RelatorioEditor::OrcamentoPadrao) documentContinues(*r, dados.tbOrca, kLarguraRelatorio);
    return r;
}

}  // namespace plexon::quotes
