/*
 * Builds the eight printable documents of one workshop order from shared ZenobarSources: a
 * receipt, blank and filled assistance sheets, repair sheets, a quote, a service order and a
 * requisition. zenobarReport picks the builder. Each builder creates a BandedReport, sets its
 * margins and adds bands whose fields are closures holding the shared sources, so values are read
 * at print time. The builders that print items drive the report cursor over qrImpr and add each
 * line to a shared totals object; onStart clears it, the detail band's beforePrint feeds it, and
 * later summary bands read it. Elements named by text let beforePrint hooks show or hide them.
 */
#include "printouts/ZenobarReports.h"

#include "core/Arredonda.h"
#include "core/PrintedTotals.h"
#include "foundation/ReportBlocks.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "printouts/FirmLayoutSettings.h"
#include "printouts/FirmPrintoutFrame.h"
#include "printouts/WorkshopBlocks.h"


namespace plexon::printouts {

using core::Currency;
using namespace print;

namespace zenobar_layout {

using Sources = std::shared_ptr<const ZenobarSources>;

constexpr qreal kWidth = 195;         // A4 less 10 mm at the left and 5 mm at the right
constexpr qreal kReceiptWidth = 190;  // the receipt: 10 mm at both sides
// Line spacing of the customer, equipment and value blocks.
constexpr qreal kLine = 4.5;

QString text(db::Dataset& d, const char* field, const QString& mask = {})
{
    return fieldText(d, QLatin1String(field), mask);
}

// A closed or empty dataset gives a zero Currency, so sums and comparisons stay defined.
Currency money(db::Dataset& d, const char* field)
{
    return d.active() && !d.isEmpty() ? Currency::fromDouble(d.fieldByName(QLatin1String(field)).asFloat()) : Currency();
}

// "%11.2n" and its kin: two decimals with thousands, right-aligned.
QString sumText(Currency v, int places = 11)
{
    // Pads on the left to `places` characters and never cuts, so longer text keeps its full
    // length. A `places` of 0 adds no padding.
    return v.toString(2, true).rightJustified(places);
}

bool isServiceOrder(const ZenobarSources& s)
{
    // Only Tipo "Osv" counts as a service order; anything else is worded as a quote.
    return text(s.tbOrca, "Tipo") == QLatin1String("Osv");
}

QString weekdayAndDate(db::Dataset& header)
{
    return text(header, "DataEntrada", kMaskWeekday) + QStringLiteral(" - ") + text(header, "DataEntrada", kMaskDate);
}

QString referenceLine(const ZenobarSources& s)
{
    return isServiceOrder(s) ? QStringLiteral("Ref. O.S. Nº ") : QStringLiteral("Ref. Orçamento Nº ");
}

// A bold label, 9 points unless told otherwise; returned so callers can set alignment or a name.
ReportElement& caption(ReportBand& b, const QString& label, qreal x, qreal y, qreal w, qreal points = 9)
{
    return b.label(label, x, y, w, points, true);
}

void captioned(ReportBand& b, const QString& label, std::function<QString()> value, qreal x, qreal y, qreal w,
               qreal labelWidth)
{
    captionedField(b, label, std::move(value), x, y, w, labelWidth);
}

QImage layoutPicture(const char* key)
{
    return firmLayoutPicture(kZenobarFormClass, QLatin1String(key));
}

QString firmName()
{
    return firmLayoutText(kZenobarFormClass, QStringLiteral("NomeFirma"), QStringLiteral("ZENOBAR"));
}

// Document name and number at the upper left, the layout's picture in the middle, the branch's
// name over its three lines at the right. Returns the height it takes.
qreal titleBlock(ReportBand& b, const Sources& s, const QStringList& name, qreal y, qreal width, bool number = true)
{
    // Name lines go 5.5 apart from y, and the number sits under the last of them. For example,
    // three lines from 0 put the number at 16.5.
    qreal left = y;
    for (const QString& line : name) {
        caption(b, line, 0, left, 60, 12);
        left += 5.5;
    }
    if (number) b.field(fieldOf(s->tbOrca, QStringLiteral("Codigo")), 0, left, 50, 12).bold = true;
    const QImage picture = layoutPicture("Figura");
    // The picture is drawn only when the layout supplies one.
    if (!picture.isNull()) b.picture(picture, 62, y, 40, 20);
    const qreal right = 105;
    b.field(fieldOf(s->TFilial, QStringLiteral("NOME")), right, y, width - right, 11).bold = true;
    for (int i = 0; i < s->headerLines.size(); ++i)
        b.label(s->headerLines[i], right, y + 6 + 4 * i, width - right, 8);
    // The returned height is fixed, whatever the number of name or branch lines, and callers place
    // what follows at fixed offsets.
    return 23;
}

void customerLines(ReportBand& b, const Sources& s, qreal y, qreal width)
{
    customerBlock(b, s->tbCli, s->tbOrca2, y, width, kLine);
}

// Equipment, model and series on one line; accessories on the next.
void equipmentLines(ReportBand& b, const Sources& s, qreal y, qreal width, bool accessories = true)
{
    // Three columns: 95, 50 and what is left of the width from 145.
    captioned(b, QStringLiteral("Equipamento: "), fieldOf(s->tbEquipa, QStringLiteral("Descricao")), 0, y, 95, 24);
    captioned(b, QStringLiteral("Modelo: "), fieldOf(s->tbEquipa, QStringLiteral("Modelo")), 95, y, 50, 15);
    captioned(b, QStringLiteral("Série: "), fieldOf(s->tbOrca, QStringLiteral("Serie_Equipto")), 145, y, width - 145, 12);
    if (accessories)
        captioned(b, QStringLiteral("Acessórios: "), fieldOf(s->tbOrca2, QStringLiteral("Acessorios")), 0, y + kLine,
                  width, 22);
}

void blankLine(ReportBand& b, const QString& label, qreal y, qreal width, qreal labelWidth)
{
    caption(b, label, 0, y, labelWidth);
    // The rule starts where the caption ends and sits 3.8 below it, for the value to be written by
    // hand.
    b.rule(labelWidth, y + 3.8, width - labelWidth);
}

// ---- 1. receipt ---------------------------------------------------------------------------

// One copy: its heading band, the defect a band a line (two lines' room kept) and the terms and
// signatures under it. The lower copy opens with the rule that parts it from the upper one.
void receiptCopy(BandedReport& r, const Sources& s, bool upper)
{
    const qreal w = kReceiptWidth;
    ReportBand& b = r.band(BandKind::Title, 0);
    // The lower copy moves down 5 to leave room for the parting rule at 0.
    const qreal y = upper ? 0 : 5;
    if (!upper) b.rule(0, 0, w);
    // No document name and no number at the upper left; the number goes into the heading line of
    // the upper copy only.
    titleBlock(b, s, {}, y, w, false);
    b.field(
         [s, upper] {
             QString t = QStringLiteral("COMPROVANTE DE ENTREGA E TERMO DE AUTORIZAÇÃO");
             if (upper)
                 t += (isServiceOrder(*s) ? QStringLiteral(" - REF. O.S. Nº ") : QStringLiteral(" - REF. ORÇAMENTO Nº ")) +
                      text(s->tbOrca, "Codigo");
             return t;
         },
         0, y + 24, w, 10)
        .bold = true;
    // Accessories are left out here and printed below with the entry date beside them.
    equipmentLines(b, s, y + 31, w, false);
    captioned(b, QStringLiteral("Acessórios: "), fieldOf(s->tbOrca2, QStringLiteral("Acessorios")), 0, y + 31 + kLine,
              130, 22);
    captioned(b, QStringLiteral("Entrada: "), fieldOf(s->tbOrca, QStringLiteral("DataEntrada"), kMaskDate), 130,
              y + 31 + kLine, w - 130, 17);
    customerLines(b, s, y + 42, w);
    // The band ends 57 below its top for the upper copy and 62 for the lower, the same content
    // shifted by 5.
    b.height = y + 57;
    memoBands(r, QStringLiteral("Defeito Apresentado: "), text(s->tbOrca, "Observacoes"), w, 40, 10);

    // Terms are fixed text; the upper copy then gets the firm's receipt signature and returns,
    // while the lower copy gets the customer's authorization and two customer signatures.
    ReportBand& terms = r.band(BandKind::Title, 73);
    ReportElement& termos = terms.label(
        QStringLiteral("O equipamento é desmontado para a elaboração do orçamento do conserto e, se o conserto não "
                       "for aprovado, é devolvido desmontado. A montagem, quando solicitada, será cobrada, assim como "
                       "as peças danificadas na desmontagem (juntas e óleo de compressores). Não nos responsabilizamos "
                       "pelo equipamento cujo conserto o cliente recusar, nem pela sua montagem."),
        0, 1, w, 8);
    termos.wordWrap = true;
    termos.box.setHeight(13);
    ReportElement& prazo = terms.label(
        QStringLiteral("O EQUIPAMENTO NÃO RETIRADO EM ATÉ 30 DIAS APÓS O AVISO POR TELEFONE SERÁ CONSIDERADO "
                       "ABANDONADO PELO PROPRIETÁRIO. AS MÁQUINAS SÓ SERÃO ENTREGUES MEDIANTE ESTE COMPROVANTE."),
        0, 15, w, 8);
    prazo.bold = true;
    prazo.wordWrap = true;
    prazo.box.setHeight(9);
    if (upper) {
        terms.rule(110, 41, 80);
        terms.label(firmName() + QStringLiteral(" / RECEBIDO"), 110, 42, 80, 9).align = Qt::AlignHCenter;
        return;
    }
    terms.label(QStringLiteral("AUTORIZO O CONSERTO DO EQUIPAMENTO"), 0, 29, 80, 9).bold = true;
    terms.rule(0, 41, 80);
    terms.label(QStringLiteral("CLIENTE / DE ACORDO"), 0, 42, 80, 9).align = Qt::AlignHCenter;
    terms.rule(110, 41, 80);
    terms.label(QStringLiteral("CLIENTE / RETIRADA"), 110, 42, 80, 9).align = Qt::AlignHCenter;
}

std::unique_ptr<BandedReport> receipt(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Comprovante de Entrega"));
    // 10 at the left and right of an A4 page leave the 190 of kReceiptWidth.
    r->page.margins = QMarginsF(10, 5, 10, 5);
    documentContinues(*r, s->tbOrca, kReceiptWidth);
    // The copies one after the other: a copy that grows with a long defect sends what follows to
    // the next page.
    receiptCopy(*r, s, true);
    receiptCopy(*r, s, false);
    return r;
}

// ---- 2. blank technical-assistance sheet ---------------------------------------------------

const QStringList kAssistName{QStringLiteral("FICHA"), QStringLiteral("DE ASSISTÊNCIA"), QStringLiteral("TÉCNICA")};

// Heading, reference, date, equipment and customer, 56 mm.
void assistHeading(ReportBand& b, const Sources& s)
{
    // No number in the title block, since the reference line below carries it.
    titleBlock(b, s, kAssistName, 0, kWidth, false);
    b.field([s] { return referenceLine(*s) + text(s->tbOrca, "Codigo"); }, 0, 24, 95, 10).bold = true;
    captioned(b, QStringLiteral("Data: "), fieldOf(s->tbOrca, QStringLiteral("DataEntrada"), kMaskDate), 105, 24, 90, 11);
    equipmentLines(b, s, 31, kWidth);
    customerLines(b, s, 41, kWidth);
}

// Fixed-height Title bands with rules at fixed offsets, for a technician to fill in by hand; only
// the heading, observations and requester come from the document.
std::unique_ptr<BandedReport> blankAssistSheet(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ficha de Assistência Técnica"));
    r->page.margins = QMarginsF(10, 5, 5, 5);
    documentContinues(*r, s->tbOrca, kWidth);
    // One page with the observations in their two lines; longer ones print every line, and the
    // blocks to be filled in by hand go on to the next page as they no longer fit.
    assistHeading(r->band(BandKind::Title, 56), s);
    memoBands(*r, QStringLiteral("Observações: "), text(s->tbOrca, "Observacoes"), kWidth, 24, 2 * kLine);
    auto block = [&r](qreal height) -> ReportBand& { return r->band(BandKind::Title, height); };
    captioned(block(5), QStringLiteral("Solicitante: "), fieldOf(s->tbOrca, QStringLiteral("NomeCondut")), 0, 0, kWidth, 22);

    ReportBand& done = block(37);
    blankLine(done, QStringLiteral("ASSISTENTE(S) TÉCNICO(S) RESPONSÁVEL(IS):"), 0, kWidth, 75);
    blankLine(done, QStringLiteral("SERVIÇOS REALIZADOS:"), 6, kWidth, 40);
    done.rule(0, 15, kWidth);
    done.rule(0, 21, kWidth);
    caption(done, QStringLiteral("SERVIÇO: CONCLUÍDO(   )  PENDENTE(   )  MOTIVO DA PENDÊNCIA:"), 0, 24, kWidth);
    done.rule(0, 33, kWidth);

    ReportBand& approval = block(15);
    caption(approval, QStringLiteral("APROVAÇÃO DO CLIENTE"), 0, 0, kWidth, 10);
    blankLine(approval, QStringLiteral("Nome:"), 6, 80, 12);
    approval.label(QStringLiteral("Cargo:"), 85, 6, 15, 9, true);
    approval.rule(100, 9.8, 35);
    approval.label(QStringLiteral("Assinatura:"), 138, 6, 20, 9, true);
    approval.rule(158, 9.8, kWidth - 158);

    ReportBand& km = block(32);
    caption(km, QStringLiteral("QUILOMETRAGENS"), 0, 0, kWidth, 10);
    const char* kmCols[] = {"Veículo", "Saída da Empresa", "Chegada ao Cliente", "Chegada à Empresa"};
    // Four columns 48.75 apart fill the full 195.
    for (int c = 0; c < 4; ++c) caption(km, QString::fromUtf8(kmCols[c]), c * 48.75, 5, 48);
    // Three writing lines, at 14, 20 and 26.
    for (int l = 0; l < 3; ++l) km.rule(0, 14 + 6 * l, kWidth);

    ReportBand& times = block(32);
    caption(times, QStringLiteral("HORÁRIOS"), 0, 0, kWidth, 10);
    const char* timeCols[] = {"Data", "Técnicos", "Saída Empresa", "Chegada Cliente", "Saída Cliente", "Chegada Empresa",
                              "Almoço"};
    // Seven columns 27.85 apart end at 194.95, inside the 195.
    for (int c = 0; c < 7; ++c) caption(times, QString::fromUtf8(timeCols[c]), c * 27.85, 5, 27.5, 8);
    for (int l = 0; l < 3; ++l) times.rule(0, 14 + 6 * l, kWidth);

    ReportBand& values = block(23);
    caption(values, QStringLiteral("VALORES"), 0, 0, kWidth, 10);
    const char* valueLines[] = {"Quilometragens:          KM x R$            /km = R$",
                                "Mão-de-Obra:          H x R$            /h = R$",
                                "Despesas:                                                    R$"};
    for (int l = 0; l < 3; ++l) values.label(QString::fromUtf8(valueLines[l]), 0, 5 + 6 * l, kWidth, 9);

    ReportBand& parts = block(60);
    caption(parts, QStringLiteral("PEÇAS UTILIZADAS"), 0, 0, 100, 10);
    caption(parts, QStringLiteral("Quant"), 0, 5, 15);
    caption(parts, QStringLiteral("Descrição"), 17, 5, 120);
    caption(parts, QStringLiteral("Nº Requisição"), 140, 5, 30);
    caption(parts, QStringLiteral("Valor"), 172, 5, 23);
    // Eight writing lines, from 14 to 56, inside the 60-high band.
    for (int l = 0; l < 8; ++l) parts.rule(0, 14 + 6 * l, kWidth);

    ReportBand& totals = block(16);
    blankLine(totals, QStringLiteral("Cond. Pagto:"), 0, 95, 24);
    blankLine(totals, QStringLiteral("Notas Fiscais:"), 6, 95, 26);
    totals.label(QStringLiteral("Total Peças: R$"), 105, 0, 40, 9, true);
    totals.label(QStringLiteral("Total Geral: R$"), 105, 6, 40, 9, true);
    blankLine(totals, QStringLiteral("Crédito aprovado por:"), 12, kWidth, 40);
    return r;
}

// ---- 3. filled-in technical-assistance sheet -----------------------------------------------

struct SheetTotals {
    core::PrintedTotals parts;  // the lines as printed, at their net prices
    QString expenses;
};

// A line's quantity and net price with every decimal they have, and its value as printed.
QString netPriceText(db::Query& q)
{
    return core::textWithItsDecimals(money(q, "PrecoUniLiq"), 2);
}
QString netLineTotal(db::Query& q)
{
    // The value of the line as it prints, from quantity and net price, padded to 11.
    return sumText(core::printedLineValue(money(q, "Quantidade"), money(q, "PrecoUniLiq")));
}
QString quantityText(db::Query& q)
{
    return core::textWithItsDecimals(money(q, "Quantidade"), 2);
}

// Shares the blank sheet's heading and observations but fills in the technicians of all trips, the
// services, the parts at net prices, one band per trip and the amounts stored on tbOrca2.
std::unique_ptr<BandedReport> filledAssistSheet(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ficha Ass. Técnica Completa"));
    r->page.margins = QMarginsF(10, 5, 5, 5);
    documentContinues(*r, s->tbOrca, kWidth);
    auto totals = std::make_shared<SheetTotals>();
    // Clearing at the start keeps a second print from adding the lines and expenses onto the first
    // print's totals.
    r->onStart = [totals] { *totals = {}; };
    db::Query& q = s->qrImpr;
    r->cursor = datasetCursor(q);

    // The observations and the services a band a line, each keeping its room, so that long ones
    // run on to the next page.
    assistHeading(r->band(BandKind::Title, 56), s);
    memoBands(*r, QStringLiteral("Observações: "), text(s->tbOrca, "Observacoes"), kWidth, 24, 2 * kLine);
    ReportBand& people = r->band(BandKind::Title, 5 + kLine);
    captioned(people, QStringLiteral("Solicitante: "), fieldOf(s->tbOrca, QStringLiteral("NomeCondut")), 0, 0, kWidth, 22);
    caption(people, QStringLiteral("ASSISTENTE(S) TÉCNICO(S) RESPONSÁVEL(IS):"), 0, 5, 78);
    // Reads the trips table at print time, not the rows of qrImpr.
    people.field([s] { return techniciansOfAllTrips(s->tbDesloc, s->tbTecn); }, 78, 5, kWidth - 78, 9);
    const QString services = text(s->tbOrca, "ServExec");
    // With no services text the caption is empty too, so the memo block prints nothing.
    memoBands(*r, services.isEmpty() ? QString() : QStringLiteral("Serviços realizados: "), services, kWidth, 38, kLine, 3);
    ReportBand& title = r->band(BandKind::Title, 14);
    caption(title, QStringLiteral("PEÇAS UTILIZADAS"), 0, 0, 100, 10);
    const ItemColumn columns[] = {
        {QStringLiteral("Quant"), 0, 18, [&q] { return quantityText(q); }, Qt::AlignRight},
        {QStringLiteral("Un"), 21, 10, fieldOf(q, QStringLiteral("Unid_Pad"))},
        {QStringLiteral("Código"), 32, 18, fieldOf(q, QStringLiteral("Cod_Reduz")), Qt::AlignRight},
        {QStringLiteral("Descrição"), 53, 90, fieldOf(q, QStringLiteral("Descr_Prod"))},
        {QStringLiteral("Vlr.Unitário"), 143, 25, [&q] { return netPriceText(q); }, Qt::AlignRight},
        {QStringLiteral("Vlr.Total"), 170, 25, [&q] { return netLineTotal(q); }, Qt::AlignRight},
    };
    ReportBand& line = r->band(BandKind::Detail, 5);
    itemColumns(title, 6, line, {std::begin(columns), std::end(columns)}, kWidth);
    line.beforePrint = [totals, &q](ReportBand&) {
        // The net price goes in both price slots, so the `gross` total read under the parts is the
        // sum at net prices.
        totals->parts.add(money(q, "Quantidade"), money(q, "PrecoUniLiq"), money(q, "PrecoUniLiq"));
    };

    ReportBand& parts = r->band(BandKind::Summary, 9);
    parts.rule(120, 0.5, 75);
    caption(parts, QStringLiteral("TOTAL DAS PEÇAS"), 120, 2, 45);
    parts.field([totals] { return sumText(totals->parts.document().gross); }, 165, 2, 30, 9, Qt::AlignRight).bold = true;

    // Appends each printed trip's expense: the first prefixed with "Despesas: ", the later ones
    // with "/". For example, 10 and 20 give "Despesas: 10/20".
    tripBlocks(*r, s->tbDesloc, s->tbTecn, kWidth, [totals, s] {
        const QString despesa = text(s->tbDesloc, "Despesas");
        totals->expenses += totals->expenses.isEmpty() ? QStringLiteral("Despesas: ") + despesa : QStringLiteral("/") + despesa;
    });

    ReportBand& values = r->band(BandKind::Summary, 36);
    caption(values, QStringLiteral("VALORES"), 0, 2, 60, 10);
    // A named line names its caption, its "R" label and its "V" amount as name, nameR and nameV,
    // which lets beforePrint switch the whole line.
    auto valueLine = [&values](const QString& label, std::function<QString()> quantity, std::function<QString()> amount,
                               qreal y, const QString& name = {}) {
        ReportElement& l = values.field([label] { return label; }, 0, y, 100, 9);
        l.name = name;
        if (quantity) values.field(std::move(quantity), 60, y, 50, 9);
        values.label(QStringLiteral("Valor R$ "), 130, y, 20, 9).name = name.isEmpty() ? QString() : name + QLatin1Char('R');
        values.field(std::move(amount), 150, y, 45, 9, Qt::AlignRight).name = name.isEmpty() ? QString() : name + QLatin1Char('V');
    };
    // Only the services line is named, since it is the only one hidden when zero.
    valueLine(QStringLiteral("Serviços: "), {}, [s] { return sumText(s->servicesTotal); }, 8, QStringLiteral("Servicos"));
    valueLine(QStringLiteral("Quilometragens: "),
              [s] { return text(s->tbOrca2, "TotalKm") + QStringLiteral(" KM"); },
              [s] { return sumText(money(s->tbOrca2, "ValorTotKm")); }, 13);
    valueLine(QStringLiteral("Mão-de-Obra: "),
              [s] { return text(s->tbOrca2, "TotalHr").left(5) + QStringLiteral(" H"); },
              [s] { return sumText(money(s->tbOrca2, "ValorTotHr")); }, 18);
    values.field([totals] { return totals->expenses; }, 0, 23, 125, 9);
    values.label(QStringLiteral("Valor R$ "), 130, 23, 20, 9);
    values.field([s] { return sumText(money(s->tbOrca2, "ValorTotDesp")); }, 150, 23, 45, 9, Qt::AlignRight);
    values.rule(120, 28.5, 75);
    caption(values, QStringLiteral("TOTAL"), 120, 30, 30);
    values.field(
              [s] {
                  // The sum of the amounts as printed above it.
                  Currency sum;
                  // Each amount is rounded to two places before adding, so the total agrees with
                  // the printed amounts.
                  for (Currency v : {money(s->tbOrca2, "ValorTotKm"), money(s->tbOrca2, "ValorTotHr"),
                                     money(s->tbOrca2, "ValorTotDesp"), s->servicesTotal})
                      sum += core::Arredonda(v, 2);
                  return sumText(sum);
              },
              150, 30, 45, 9, Qt::AlignRight)
        .bold = true;
    // Hides the three services elements when servicesTotal is zero.
    values.beforePrint = [s](ReportBand& b) {
        const bool shown = s->servicesTotal != Currency();
        for (const char* n : {"Servicos", "ServicosR", "ServicosV"}) b.element(QLatin1String(n)).enabled = shown;
    };

    ReportBand& footer = r->band(BandKind::PageFooter, 12);
    footer.rule(0, 1, kWidth);
    footer.label(QStringLiteral("Aprovado por: ") + s->approvedBy, 0, 4, 90, 9);
    footer.label(QStringLiteral("Ass.:"), 92, 4, 10, 9);
    footer.rule(102, 7.8, 50);
    // The date is read each time the footer prints.
    footer.field([] { return QStringLiteral("Data: ") + formatDate(os::Clock::today(), kMaskDate); }, 155, 4, 40, 9);
    return r;
}

// ---- 4 and 5. repair sheets ----------------------------------------------------------------

// One repair sheet from `y`; returns its height.
qreal repairSheet(ReportBand& b, const Sources& s, qreal y)
{
    titleBlock(b, s, {QStringLiteral("FICHA CONSERTO")}, y, kWidth, false);
    // Trimmed to drop the trailing space that precedes the number elsewhere.
    b.field([s] { return referenceLine(*s).trimmed(); }, 0, y + 6, 60, 10);
    b.field(fieldOf(s->tbOrca, QStringLiteral("Codigo")), 0, y + 11, 60, 12).bold = true;
    b.field([s] { return weekdayAndDate(s->tbOrca); }, 0, y + 24, 95, 9);
    ReportElement& status = caption(b, QStringLiteral("Status: "), 105, y + 24, 14);
    // Named with y, such as "Status0" and "Status140", so two sheets in one band keep their
    // elements apart.
    status.name = QStringLiteral("Status%1").arg(y);
    ReportElement& value = b.field(
        [s] { return repairStatusText(s->tbOrca2.active() && !s->tbOrca2.isEmpty()
                                          ? s->tbOrca2.fieldByName(QStringLiteral("Status")).asInteger()
                                          : 0); },
        119, y + 24, 76, 9);
    value.name = QStringLiteral("StatusValor%1").arg(y);
    equipmentLines(b, s, y + 30, kWidth);
    customerLines(b, s, y + 40, kWidth);
    // The sheet keeps two lines for them: a memo of more lines is cut there, marked, rather than
    // printed over what follows.
    captioned(
        b, QStringLiteral("Observações: "),
        [s] {
            constexpr int kLinhasObservacoes = 2;
            // Cut to two memo lines, with an ellipsis after the second when more were cut.
            QStringList linhas = memoTextLines(text(s->tbOrca, "Observacoes"));
            if (linhas.size() > kLinhasObservacoes) {
                linhas = linhas.mid(0, kLinhasObservacoes);
                linhas.last() += QStringLiteral("…");
            }
            return linhas.join(QLatin1Char('\n'));
        },
        0, y + 55, kWidth, 24);
    // Pictures are drawn only for installation 7 and only when the layout holds them.
    const bool pictures = s->installation == 7;
    if (pictures) {
        const QImage left = layoutPicture("FiguraConserto1"), right = layoutPicture("FiguraConserto2");
        if (!left.isNull()) b.picture(left, 0, y + 62, 95, 40);
        if (!right.isNull()) b.picture(right, 100, y + 62, 95, 40);
    }
    return 62;
}

// The tops must be the same y values given to repairSheet, since the element names are built from
// them.
void showStatusOnlyForServiceOrders(ReportBand& b, const Sources& s, std::initializer_list<qreal> tops)
{
    const bool os = isServiceOrder(*s);
    for (qreal y : tops) {
        // Status and its value print only on service orders.
        b.element(QStringLiteral("Status%1").arg(y)).enabled = os;
        b.element(QStringLiteral("StatusValor%1").arg(y)).enabled = os;
    }
}

std::unique_ptr<BandedReport> repairSheets(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ficha de Conserto"));
    r->page.margins = QMarginsF(10, 10, 5, 10);
    // One 277-high band holds both sheets: the second starts at 140, with a parting rule at 137.
    ReportBand& b = r->band(BandKind::Title, 277);
    repairSheet(b, s, 0);
    b.rule(0, 137, kWidth);
    repairSheet(b, s, 140);
    b.beforePrint = [s](ReportBand& band) { showStatusOnlyForServiceOrders(band, s, {0, 140}); };
    return r;
}

// One sheet followed by the items grouped by type, without totals.
std::unique_ptr<BandedReport> repairSheetWithItems(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ficha de Conserto Completa"));
    r->page.margins = QMarginsF(10, 10, 5, 10);
    documentContinues(*r, s->tbOrca, kWidth);
    ReportBand& b = r->band(BandKind::Title, 106);
    repairSheet(b, s, 0);
    b.beforePrint = [s](ReportBand& band) { showStatusOnlyForServiceOrders(band, s, {0}); };
    db::Query& q = s->qrImpr;
    itemTypeGroups(*r, q,
                   {{QStringLiteral("Quant"), 0, 15, [] { return QString(); }, Qt::AlignRight},
                    {QStringLiteral("Un"), 17, 10, fieldOf(q, QStringLiteral("Unid_Pad"))},
                    {QStringLiteral("Código"), 28, 18, fieldOf(q, QStringLiteral("Cod_Reduz")), Qt::AlignRight},
                    {QStringLiteral("Descrição"), 50, 90, fieldOf(q, QStringLiteral("Descr_Prod"))},
                    {QStringLiteral("Referência"), 142, 27, fieldOf(q, QStringLiteral("Referencia"))},
                    {QStringLiteral("Vlr.Unitário"), 170, 25, fieldOf(q, QStringLiteral("PrecoUniLiq"), kMaskMoney),
                     Qt::AlignRight}},
                   kWidth);
    return r;
}

// ---- 6, 7 and 8. quote, service order and requisition --------------------------------------

using ItemTotals = core::PrintedTotals;

// Title of the quote, the service order and the requisition: name and number, date line,
// customer. Returns the band.
ReportBand& documentTitle(BandedReport& r, const Sources& s, const QString& name, qreal height)
{
    // Sets the page margins as well, so each caller gets the same page.
    r.page.margins = QMarginsF(10, 10, 5, 10);
    ReportBand& b = r.band(BandKind::Title, height);
    titleBlock(b, s, {name}, 0, kWidth);
    b.field([s] { return weekdayAndDate(s->tbOrca); }, 0, 25, 95, 9);
    customerLines(b, s, 31, kWidth);
    return b;
}

// Item groups whose lines add to the totals.
void pricedGroups(BandedReport& r, const Sources& s, const std::shared_ptr<ItemTotals>& t,
                  const std::vector<ItemColumn>& columns)
{
    db::Query& q = s->qrImpr;
    // Clears the totals at each start. Each line adds its quantity and gross and net prices, and
    // each group header opens a new group in `t`.
    r.onStart = [t] { *t = {}; };
    ReportBand& line = itemTypeGroups(r, q, columns, kWidth);
    line.beforePrint = [t, &q](ReportBand&) {
        t->add(money(q, "Quantidade"), money(q, "PrecoUniBru"), money(q, "PrecoUniLiq"));
    };
    // The header band exists because itemTypeGroups added it just above.
    r.findBand(BandKind::GroupHeader)->beforePrint = [t](ReportBand&) { t->startGroup(); };
}

// The line's gross price with every decimal it has, and its value as printed.
QString grossPriceText(db::Query& q)
{
    return core::textWithItsDecimals(money(q, "PrecoUniBru"), 2);
}
QString grossLineTotal(db::Query& q)
{
    // A `places` of 0 adds no padding; the column's right alignment lines the values up.
    return sumText(core::printedLineValue(money(q, "Quantidade"), money(q, "PrecoUniBru")), 0);
}

// "Desconto " and "Arredondamento " between the groups and "Total Geral" (`storedTotal`).
void adjustmentLines(BandedReport& r, const std::shared_ptr<ItemTotals>& t, std::function<Currency()> storedTotal)
{
    foundation::adjustmentLines(r, {120, 75, 120, 40, 160, 35}, t, std::move(storedTotal));
}

Currency tripTotals(const ZenobarSources& s)
{
    // Kilometres, hours and expenses stored on tbOrca2; zero when it has no row.
    return money(s.tbOrca2, "ValorTotKm") + money(s.tbOrca2, "ValorTotHr") + money(s.tbOrca2, "ValorTotDesp");
}

// The layout's units (96 to the inch) of the quote's closing block.
qreal units(qreal u)
{
    // 96 units make 25.4 mm, so 50 units come to about 13.2 mm.
    return unitsToMm(u);
}

// Items at gross prices by type, each group with a subtotal, then the trips' total, the discount
// and rounding lines, and a grand total that adds the trips to the stored ValorTotal.
std::unique_ptr<BandedReport> quote(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Orçamento"));
    documentContinues(*r, s->tbOrca, kWidth);
    auto t = std::make_shared<ItemTotals>();
    ReportBand& title = documentTitle(*r, s, QStringLiteral("ORÇAMENTO Nº"), 58);
    title.label(QStringLiteral("Prezado Cliente,"), 0, 47, kWidth, 9);
    title.label(QStringLiteral("Segue orçamento conforme solicitado:"), 0, 52, kWidth, 9);
    db::Query& q = s->qrImpr;
    pricedGroups(*r, s, t,
                 {{QStringLiteral("Código"), 0, 18, fieldOf(q, QStringLiteral("Cod_Reduz")), Qt::AlignRight},
                  {QStringLiteral("Descrição"), 21, 90, fieldOf(q, QStringLiteral("Descr_Prod"))},
                  {QStringLiteral("Quantidade"), 113, 25, [&q] { return quantityText(q); }, Qt::AlignRight},
                  {QStringLiteral("Vlr.Unitário"), 140, 27, [&q] { return grossPriceText(q); }, Qt::AlignRight},
                  {QStringLiteral("Vlr.Total"), 169, 26, [&q] { return grossLineTotal(q); }, Qt::AlignRight}});
    // Each group's sum of its printed lines; the discount once, after the groups.
    ReportBand& groupFooter = r->band(BandKind::GroupFooter, 7);
    groupFooter.rule(120, 0.5, 75);
    groupFooter.label(QStringLiteral("SubTotal"), 120, 1.5, 40, 9).align = Qt::AlignRight;
    groupFooter.field([t] { return formatNumber(t->group().gross.toDouble(), kMaskMoney); }, 160, 1.5, 35, 9,
                      Qt::AlignRight);

    ReportBand& services = r->band(BandKind::Summary, 6);
    services.label(QStringLiteral("Serviços Realizados"), 120, 1.5, 40, 9).align = Qt::AlignRight;
    services.field([s] { return sumText(tripTotals(*s), 10); }, 160, 1.5, 35, 9, Qt::AlignRight);
    // Printed only when the trips add up to more or less than zero.
    services.beforePrint = [s](ReportBand& b) { b.enabled = tripTotals(*s) != Currency(); };
    adjustmentLines(*r, t, [s] { return money(s->tbOrca, "ValorTotal"); });

    ReportBand& totals = r->band(BandKind::Summary, 30);
    totals.rule(120, 0.5, 75);
    caption(totals, QStringLiteral("Total Geral "), 120, 1.5, 40).align = Qt::AlignRight;
    totals.field([s] { return sumText(money(s->tbOrca, "ValorTotal") + tripTotals(*s)); }, 160, 1.5, 35, 9,
                 Qt::AlignRight)
        .bold = true;
    captioned(totals, QStringLiteral("Prazo de Entrega: "), fieldOf(s->tbOrca, QStringLiteral("TipoSeg")), 0, 9, kWidth,
              32);
    captioned(totals, QStringLiteral("Cond. Pagto: "), fieldOf(s->tbOrca, QStringLiteral("CondPgto")), 0, 14, kWidth, 24);
    totals.label(firmLayoutText(kZenobarFormClass, QStringLiteral("FaturaMaoDeObra")), 0, 20, kWidth, 8);
    totals.label(firmLayoutText(kZenobarFormClass, QStringLiteral("FaturaPecas")), 0, 24, kWidth, 8);

    // Observations: two fixed conditions and the header's lines, a band a line so that a long
    // memo runs on to the next page; the closing block follows the last line.
    constexpr qreal kObsTop = 50, kObsLine = 17, kAfterLines = 13;
    ReportBand& observations = r->band(BandKind::Summary, units(kObsTop));
    caption(observations, QStringLiteral("Observações: "), 0, 1, 30);
    observations.label(QStringLiteral("CASO O ORÇAMENTO NÃO SEJA APROVADO, O EQUIPAMENTO SERÁ DEVOLVIDO DESMONTADO."), 0,
                       units(kObsTop - 30), kWidth, 8);
    observations.label(QStringLiteral("CASO SEJA NECESSÁRIO A UTILIZAÇÃO DE OUTRAS PEÇAS, ESTAS SERÃO COBRADAS A PARTE."),
                       0, units(kObsTop - 15), kWidth, 8);
    const QString memo = text(s->tbOrca, "Observacoes");
    // A memo of blanks only counts as empty, so no observation bands print.
    memoBands(*r, {}, memo.trimmed().isEmpty() ? QString() : memo, kWidth, 0, units(kObsLine), units(kAfterLines),
              BandKind::Summary);
    // 24 + 41 + 3 + 17 + 25 = 110 units, about 29.1 mm.
    ReportBand& closing = r->band(BandKind::Summary, units(24 + 41 + 3 + 17 + 25));
    closing.label(QStringLiteral("Sendo o que tínhamos para o momento."), 0, 0, kWidth, 9);
    closing.label(QStringLiteral("Atenciosamente,"), 0, units(24), kWidth, 9);
    closing.rule(0, units(24 + 41), 80);
    closing.field(fieldOf(s->tbEquipe, QStringLiteral("Nome")), 0, units(24 + 41 + 3), 80, 9);
    closing.label(firmName(), 0, units(24 + 41 + 3 + 17), 80, 9).bold = true;
    return r;
}

// Like the quote, but with the description and reference wrapping. Its grand total is ValorTotal
// alone, with no trip amounts added.
std::unique_ptr<BandedReport> serviceOrder(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Ordem de Serviço"));
    documentContinues(*r, s->tbOrca, kWidth);
    auto t = std::make_shared<ItemTotals>();
    documentTitle(*r, s, QStringLiteral("ORDEM DE SERVIÇO Nº"), 46);
    db::Query& q = s->qrImpr;
    pricedGroups(*r, s, t,
                 {{QStringLiteral("Código"), 0, 18, fieldOf(q, QStringLiteral("Cod_Reduz")), Qt::AlignRight},
                  {QStringLiteral("Descrição"), 21, 75, fieldOf(q, QStringLiteral("Descr_Prod")), Qt::AlignLeft, true},
                  {QStringLiteral("Referência"), 98, 25, fieldOf(q, QStringLiteral("Referencia")), Qt::AlignLeft, true},
                  {QStringLiteral("Quant"), 123, 18, [&q] { return quantityText(q); }, Qt::AlignRight},
                  {QStringLiteral("Vlr.Unitário"), 143, 25, [&q] { return grossPriceText(q); }, Qt::AlignRight},
                  {QStringLiteral("Vlr.Total"), 170, 25, [&q] { return grossLineTotal(q); }, Qt::AlignRight}});
    // The lines and the group totals at gross prices; the discount between them and the total.
    ReportBand& groupFooter = r->band(BandKind::GroupFooter, 7);
    groupFooter.rule(120, 0.5, 75);
    groupFooter.label(QStringLiteral("Total "), 120, 1.5, 40, 9).align = Qt::AlignRight;
    groupFooter.field([t] { return sumText(t->group().gross, 0); }, 160, 1.5, 35, 9, Qt::AlignRight);
    adjustmentLines(*r, t, [s] { return money(s->tbOrca, "ValorTotal"); });

    ReportBand& totals = r->band(BandKind::Summary, 24);
    totals.rule(120, 0.5, 75);
    caption(totals, QStringLiteral("Total Geral "), 120, 1.5, 40).align = Qt::AlignRight;
    totals.field([s] { return sumText(money(s->tbOrca, "ValorTotal"), 0); }, 160, 1.5, 35, 9, Qt::AlignRight).bold = true;
    captioned(totals, QStringLiteral("Previsão de Entrega: "), fieldOf(s->tbOrca, QStringLiteral("DataPrevSai"), kMaskDate),
              0, 9, kWidth, 38);
    captioned(totals, QStringLiteral("Cond. Pagto: "), fieldOf(s->tbOrca, QStringLiteral("CondPgto")), 0, 14, kWidth, 24);
    caption(totals, QStringLiteral("Serviços Executados: "), 0, 20, 60);
    // The services memo follows its caption as Summary bands.
    memoBands(*r, {}, text(s->tbOrca, "ServExec"), kWidth, 0, 2, 0, BandKind::Summary);

    ReportBand& signatures = r->band(BandKind::Summary, 34);
    caption(signatures, QStringLiteral("De Acordo:"), 0, 6, 40);
    signatures.rule(0, 22, 85);
    signatures.field(fieldOf(s->tbCli, QStringLiteral("NOME")), 0, 23, 85, 9).align = Qt::AlignHCenter;
    signatures.rule(110, 22, 85);
    signatures.field(fieldOf(s->tbEquipe, QStringLiteral("Nome")), 110, 23, 85, 9).align = Qt::AlignHCenter;
    // The firm's name goes under the signature only for installation 7.
    if (s->installation == 7) {
        ReportElement& firma = signatures.label(firmName(), 110, 27.5, 85, 9);
        firma.bold = true;
        firma.align = Qt::AlignHCenter;
    }
    return r;
}

// Parts only, with no prices or totals and no groups: the detail band disables itself for every
// item that is not a part.
std::unique_ptr<BandedReport> requisition(const Sources& s)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("Requisição de Materiais"));
    documentContinues(*r, s->tbOrca, kWidth);
    ReportBand& title = documentTitle(*r, s, QStringLiteral("REQUIS. DE MATERIAIS"), 54);
    db::Query& q = s->qrImpr;
    const ItemColumn columns[] = {
        {QStringLiteral("Código"), 0, 18, fieldOf(q, QStringLiteral("Cod_Reduz")), Qt::AlignRight},
        {QStringLiteral("Descrição"), 21, 100, fieldOf(q, QStringLiteral("Descr_Prod"))},
        {QStringLiteral("Referência"), 124, 40, fieldOf(q, QStringLiteral("Referencia"))},
        {QStringLiteral("Quant"), 167, 28, [&q] { return quantityText(q); }, Qt::AlignRight},
    };
    r->cursor = datasetCursor(q);
    ReportBand& line = r->band(BandKind::Detail, 5);
    itemColumns(title, 47, line, {std::begin(columns), std::end(columns)}, kWidth);
    line.beforePrint = [&q](ReportBand& b) { b.enabled = isPart(q); };
    return r;
}

}  // namespace zenobar_layout

// Statuses 1 to 5 have a text; any other value, including the 0 used when tbOrca2 has no row,
// gives empty text.
QString repairStatusText(int status)
{
    switch (status) {
        case 1: return QStringLiteral("Fazer Orçamento");
        case 2: return QStringLiteral("Aguardando Aprovação");
        case 3: return QStringLiteral("Aprovado");
        case 4: return QStringLiteral("Não Aprovado");
        case 5: return QStringLiteral("Pedido Gerado");
        default: return {};
    }
}

std::unique_ptr<BandedReport> zenobarReport(ZenobarDocument document, std::shared_ptr<const ZenobarSources> s)
{
    using namespace zenobar_layout;
    switch (document) {
        case ZenobarDocument::Comprovante: return receipt(s);
        case ZenobarDocument::FichaAssist: return blankAssistSheet(s);
        case ZenobarDocument::FichaAssistCompleta: return filledAssistSheet(s);
        case ZenobarDocument::Ficha: return repairSheets(s);
        case ZenobarDocument::FichaCompleta: return repairSheetWithItems(s);
        case ZenobarDocument::Orcamento: return quote(s);
        case ZenobarDocument::OrdemServico: return serviceOrder(s);
        case ZenobarDocument::Requisicao: return requisition(s);
    }
    // A value outside the switch falls through to the receipt.
    return receipt(s);
}

}  // namespace plexon::printouts
