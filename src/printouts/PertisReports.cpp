/*
 * Lays out the Pertis service-order printouts as banded reports: a workshop copy, a customer copy,
 * a service sheet with two copies on a page, an intake label and a three-part quote. Fields are
 * lambdas read when their band prints, so each shows the datasets' current record at print time.
 * Customer fields come from a PertisCustomer that the title band's beforePrint refreshes. Item
 * lists go through itemsByKind, whose running sums sit in a PrintedTotals shared by the band hooks
 * and reset at each run. collapsePertisItems rewrites the item query in place to one row per kind.
 * Positions and sizes are millimetres, and text sizes are points.
 */
#include "printouts/PertisReports.h"

#include "core/Arredonda.h"
#include "core/PrintedTotals.h"
#include "foundation/ReportBlocks.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "printouts/Letterheads.h"
#include "printouts/WorkshopBlocks.h"

#include <QFontMetricsF>

#include <vector>

namespace plexon::printouts {

using namespace print;

namespace pertis_layout {

using Sources = PertisSourcesPtr;

constexpr qreal kWidth = 195;  // A4 less 10 mm at the left and 5 mm at the right
// Vertical step between rows of fields, in millimetres.
constexpr qreal kStep = 5;
// Point size of captions and values.
constexpr qreal kPoints = 9;
const QString kMaskItem = kMaskMoney;  // the layout's "%12.2n": thousands grouped, two decimals

// The field's text at the moment of the call, formatted by mask.
QString value(db::Dataset& d, const char* field, const QString& mask = {})
{
    return fieldText(d, QLatin1String(field), mask);
}

// A getter called each time the band prints, so it shows the current record's value.
std::function<QString()> valueOf(db::Dataset& d, const char* field, const QString& mask = {})
{
    return fieldOf(d, QLatin1String(field), mask);
}

// A memo on one printed line.
std::unique_ptr<BandedReport> newReport(const QString& title)
{
    auto r = std::make_unique<BandedReport>(title);
    // Left 10, top 10, right 5 and bottom 10 mm; on the 210 mm A4 width this leaves the 195 of
    // kWidth.
    r->page.margins = QMarginsF(10, 10, 5, 10);
    return r;
}

// The caption's printed width: measured on a 100-pixel face, scaled to 9 points.
qreal captionWidth(const QString& caption, qreal width)
{
    QFont face(kReportFontFamily);
    face.setBold(true);
    face.setPixelSize(100);
    // The advance at 100 px is scaled to 9 points. A caption 500 px wide at 100 px gives 5 × 9 /
    // 72 × 25.4 = 15.875 mm. Adding 1 mm of gap makes 16.875, capped at the field's width.
    const qreal captionMm = QFontMetricsF(face).horizontalAdvance(caption) / 100 * kPoints / 72 * kMmPerInch;
    return qMin(width, captionMm + 1);
}

// A caption in bold and its value after it.
void pair(ReportBand& b, const QString& caption, std::function<QString()> value, qreal x, qreal y, qreal width)
{
    // The value gets whatever width the caption leaves.
    captionedField(b, caption, std::move(value), x, y, width, captionWidth(caption, width));
}

// A captioned memo in bands of its own, one a line, so that a long one goes on to the next page
// line by line rather than past the page's end.
void memoBand(BandedReport& r, const QString& caption, db::Dataset& d, const char* field)
{
    // Rows are 4.5 mm apart, half a millimetre under kStep.
    memoBands(r, caption, value(d, field), kWidth, captionWidth(caption, kWidth), kStep - 0.5, 0.5);
}

// Logo, branch name and its two lines, then `title` in bold. Returns the height taken.
qreal pertisLetterhead(ReportBand& b, const Sources& s, const QString& title)
{
    ReportElement& logo = b.picture(branchLogo(s->TFilial), 0, 0, 36, 18);
    // Disabled when the branch has no logo, so nothing is drawn in its place.
    logo.enabled = !logo.picture.isNull();
    b.field(valueOf(s->TFilial, "NOME"), 40, 0, kWidth - 40, 12).bold = true;
    // Header lines sit 4 mm apart from 6 down; with two lines they are at 6 and 10.
    for (int i = 0; i < s->headerLines.size(); ++i) b.label(s->headerLines[i], 40, 6 + 4 * i, kWidth - 40, 8);
    // The code is read when the band prints, so each document shows its own number after the
    // title.
    b.field([s, title] { return title + value(s->tbOrca, "Codigo"); }, 0, 20, kWidth, 11).bold = true;
    b.rule(0, 26, kWidth);
    // The rule is at 26, plus 2 mm of space; callers start their first row at the returned 28.
    return 28;
}

core::Currency money(db::Dataset& q, const char* field)
{
    // Goes through the field's double to Currency, so the printed money comes from the float
    // stored in the row.
    return core::Currency::fromDouble(q.fieldByName(QLatin1String(field)).asFloat());
}

// Items grouped by kind with their columns, a total per kind, the discount and the grand
// total. The lines are at gross prices, quantity and price with every decimal they have, each
// line their product to the cent; a kind's total adds its lines; the discount prints once after
// them and "Total Geral" is the document's stored total (see core::PrintedTotals). The simple
// quote prints neither quantity, unit price, discount nor per-kind total: its lines are at net
// prices.
void itemsByKind(BandedReport& r, const Sources& s, bool simple)
{
    db::Query& q = s->qrImpr;
    // Shared by the run, group-header and line hooks below, and read by the footer, the adjustment
    // lines and the summary.
    auto t = std::make_shared<core::PrintedTotals>();
    const char* price = simple ? "PrecoUniLiq" : "PrecoUniBru";
    std::vector<ItemColumn> columns = {
        {QStringLiteral("Código"), 0, 20, valueOf(q, "Cod_Reduz")},
        {QStringLiteral("Descrição"), 22, 95, valueOf(q, "Descr_Prod")},
        {QStringLiteral("Quant"), 117, 20, [&q] { return core::textWithItsDecimals(money(q, "Quantidade"), 0); },
         Qt::AlignRight},
        {QStringLiteral("Vlr.Unitário"), 139, 27, [&q, price] { return core::textWithItsDecimals(money(q, price), 2); },
         Qt::AlignRight},
        {QStringLiteral("Vlr.Total"), 168, 27,
         [&q, price] { return core::printedLineValue(money(q, "Quantidade"), money(q, price)).toString(2, true); },
         Qt::AlignRight},
    };
    // Erasing indexes 2 and 3 drops Quant and Vlr.Unitário, leaving Código, Descrição and
    // Vlr.Total.
    if (simple) columns.erase(columns.begin() + 2, columns.begin() + 4);
    ReportBand& line = itemTypeGroups(r, q, columns, kWidth);
    // Reset at the start of each run, so printing the same report again does not add onto the
    // earlier sums.
    r.onStart = [t] { *t = {}; };
    // Looked up after itemTypeGroups has built the kind groups, so each kind's sums start fresh.
    r.findBand(BandKind::GroupHeader)->beforePrint = [t](ReportBand&) { t->startGroup(); };
    // Each line adds its quantity, the printed price and the net price before it prints, so the
    // sums follow the lines as printed.
    line.beforePrint = [t, &q, price](ReportBand&) {
        t->add(money(q, "Quantidade"), money(q, price), money(q, "PrecoUniLiq"));
    };
    ReportBand& footer = r.band(BandKind::GroupFooter, 6);
    footer.label(QStringLiteral("Total"), 139, 0.5, 27, kPoints, true).align = Qt::AlignRight;
    footer.field([t] { return t->group().gross.toString(2, true); }, 168, 0.5, 27, kPoints, Qt::AlignRight).bold = true;
    // The simple quote hides the per-kind total; its lines still add to t.
    footer.enabled = !simple;
    // The stored ValorTotal is read at print time; both the adjustment lines and the summary use
    // it.
    const auto stored = [s] { return money(s->tbOrca, "ValorTotal"); };
    foundation::adjustmentLines(r, {0, 0, 120, 46, 168, 27, kPoints, 1}, t, stored, QStringLiteral("Desconto"));
    ReportBand& summary = r.band(BandKind::Summary, 7);
    summary.rule(0, 0.5, kWidth);
    // "Total Geral" shows the stored total, not a sum of the printed lines.
    summary.label(QStringLiteral("Total Geral"), 120, 1.5, 46, kPoints, true).align = Qt::AlignRight;
    summary.field([stored] { return stored().toString(2, true); }, 168, 1.5, 27, kPoints, Qt::AlignRight).bold = true;
}

// " Equipamento " with its description, model and serial number.
qreal equipmentBlock(ReportBand& b, const Sources& s, qreal y)
{
    b.label(QStringLiteral(" Equipamento "), 0, y, 40, 10, true);
    pair(b, QStringLiteral("Descrição: "), valueOf(s->tbEquipa, "Descricao"), 0, y + 6, kWidth);
    pair(b, QStringLiteral("Modelo: "), valueOf(s->tbEquipa, "Modelo"), 0, y + 11, 100);
    pair(b, QStringLiteral("Série: "), valueOf(s->tbOrca, "Serie_Equipto"), 100, y + 11, 95);
    // Three rows: the caption at y, the description 6 mm lower, and model and serial number 11 mm
    // lower; the next free row is 17 mm down.
    return y + 17;
}

// A block of blank lines to be filled by hand.
void blankLines(ReportBand& b, qreal y, int count, qreal step = 6)
{
    // Rules start one step below y, leaving y for the heading: count 4 with step 6 from y = 22
    // draws rules at 28, 34, 40 and 46.
    for (int i = 1; i <= count; ++i) b.rule(0, y + step * i, kWidth);
}

}  // namespace pertis_layout


QString pertisOrigin(const QString& code, bool label)
{
    using namespace pertis_layout;
    if (code == QLatin1String("ORC")) return QStringLiteral("ORÇAMENTO");
    if (code == QLatin1String("GAR")) return QStringLiteral("GARANTIA");
    if (code == QLatin1String("REV")) return QStringLiteral("REVISÃO");
    // With label true, CTT gives the short CONTRATO, used by the intake label.
    if (code == QLatin1String("CTT")) return label ? QStringLiteral("CONTRATO") : QStringLiteral("CONTRATO MANUTENÇÃO");
    // Any other code, an empty one included, gives an empty text after the caption.
    return {};
}

PertisCustomer pertisCustomer(db::Dataset& tbCli, db::Dataset& tbOrca2, const QString& townSeparator)
{
    using namespace pertis_layout;
    const QString code = value(tbCli, "Cod_CLifor");
    // For the walk-in customer, the name, phone, address, town and e-mail typed on the order in
    // tbOrca2 replace the register's; the code still comes from tbCli.
    if (value(tbCli, "Nome") == kWalkInCustomer)
        return {code + QStringLiteral(" - ") + value(tbOrca2, "Nome_Clifor"), value(tbOrca2, "Fone_Clifor"),
                value(tbOrca2, "End_Clifor"), value(tbOrca2, "Cidade_Clifor"), value(tbOrca2, "Email_Clifor")};
    // For example "Rua A, 10 apto 2 - Centro": the complement follows a space and the district
    // follows " - ", each left out when empty.
    QString address = value(tbCli, "Endereco") + QStringLiteral(", ") + value(tbCli, "Numero");
    if (const QString c = value(tbCli, "Complemento"); !c.isEmpty()) address += QLatin1Char(' ') + c;
    if (const QString d = value(tbCli, "Bairro"); !d.isEmpty()) address += QStringLiteral(" - ") + d;
    // The town is Cidade, the separator, then Estado; callers pass "/" on the workshop copy and "
    // / " on the quote.
    return {code + QStringLiteral(" - ") + value(tbCli, "Nome"), value(tbCli, "Telefone1"), address,
            value(tbCli, "Cidade") + townSeparator + value(tbCli, "Estado"), value(tbCli, "E_Mail")};
}

void collapsePertisItems(db::Query& items)
{
    using namespace pertis_layout;
    // The rows are ordered by kind: the first row of a kind stays and carries the kind's total,
    // the others go. Which is which is decided before any row is deleted.
    QString lastKind = QStringLiteral("xxx");
    std::vector<std::pair<qint64, core::Currency>> kept;
    std::vector<qint64> dropped;
    for (items.first(); !items.eof(); items.next()) {
        const QString kind = items.fieldByName(QStringLiteral("TipoItem")).asString();
        if (kind == lastKind)
            dropped.push_back(items.bookmark());
        else
            kept.push_back({items.bookmark(), core::Currency()});
        // The row's quantity times net price goes to the latest kept row, which is this row or its
        // kind's first. Peca rows of 2 × 10.00 and 1 × 5.50 leave 25.50 on the first.
        kept.back().second += money(items, "Quantidade") * money(items, "PrecoUniLiq");
        lastKind = kind;
    }
    // A bookmark that can no longer be reached is skipped.
    for (const qint64 mark : dropped)
        if (items.gotoBookmark(mark)) items.deleteRecord();
    // Each kept row becomes quantity 1 at its kind's sum rounded to cents, with both prices set
    // alike so either price column prints the same amount.
    for (const auto& [mark, sum] : kept) {
        if (!items.gotoBookmark(mark)) continue;
        // Only the kind Peca is named MATERIAIS; every other kind becomes SERVIÇOS.
        const bool part = items.fieldByName(QStringLiteral("TipoItem")).asString() == QLatin1String("Peca");
        const double price = core::Arredonda(sum, 2).toDouble();
        items.edit();
        items.setValue(QStringLiteral("Quantidade"), 1);
        items.setValue(QStringLiteral("Descr_Prod"), part ? QStringLiteral("MATERIAIS") : QStringLiteral("SERVIÇOS"));
        items.setValue(QStringLiteral("PrecoUniBru"), price);
        items.setValue(QStringLiteral("PrecoUniLiq"), price);
        items.post();
    }
    // Leaves the query on its first row for the report that reads it.
    items.first();
}

// ---- 1. the workshop copy ----------------------------------------------------------------

std::unique_ptr<BandedReport> pertisWorkshopCopy(PertisSourcesPtr s)
{
    using namespace pertis_layout;
    auto r = newReport(QStringLiteral("Ordem Serviço Oficina"));
    documentContinues(*r, s->tbOrca, kWidth);
    ReportBand& b = r->band(BandKind::Title, 250);
    qreal y = pertisLetterhead(b, s, QStringLiteral("RQ AT. 02 - ORDEM DE SERVIÇO NR.: "));
    // The band's beforePrint refreshes c, so all customer fields of one printing come from a
    // single pertisCustomer call.
    auto c = std::make_shared<PertisCustomer>();
    b.beforePrint = [s, c](ReportBand&) { *c = pertisCustomer(s->tbCli, s->tbOrca2, QStringLiteral("/")); };
    pair(b, QStringLiteral("CLIENTE: "), [c] { return c->customer; }, 0, y, 140);
    pair(b, QStringLiteral("DATA: "), valueOf(s->tbOrca, "DataEntrada", kMaskDate), 140, y, 55);
    pair(b, QStringLiteral("FANTASIA: "), valueOf(s->tbCli, "FANTASIA"), 0, y += kStep, 110);
    pair(b, QStringLiteral("FONE: "), [c] { return c->phone; }, 110, y, 85);
    pair(b, QStringLiteral("SOLICITADO: "), valueOf(s->tbOrca, "NomeCondut"), 0, y += kStep, kWidth);
    pair(b, QStringLiteral("ENDEREÇO: "), [c] { return c->address + QStringLiteral(" - ") + c->town; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("EMAIL: "), [c] { return c->email; }, 0, y += kStep, 110);
    pair(b, QStringLiteral("SETOR: "), valueOf(s->tbOrca2, "Autorizante"), 110, y, 85);
    pair(b, QStringLiteral("ORIGEM: "), [s] { return pertisOrigin(value(s->tbOrca, "Origem")); }, 0, y += kStep, 110);
    pair(b, QStringLiteral("MECÂNICO: "), valueOf(s->tbOrca2, "Mecanico"), 110, y, 85);
    pair(b, QStringLiteral("EQUIPAMENTO: "), valueOf(s->tbEquipa, "Descricao"), 0, y += kStep, 95);
    pair(b, QStringLiteral("MODELO: "), valueOf(s->tbEquipa, "Modelo"), 95, y, 50);
    pair(b, QStringLiteral("SÉRIE: "), valueOf(s->tbOrca, "Serie_Equipto"), 145, y, 50);
    pair(b, QStringLiteral("ACESSÓRIOS: "), valueOf(s->tbOrca2, "Acessorios"), 0, y += kStep, kWidth);
    // With the letterhead's 28, the rows run from 28 to 63 and the band is 68 high; the 250 given
    // at creation is replaced here.
    b.height = y + kStep;
    memoBand(*r, QStringLiteral("DEFEITO RELATADO: "), s->tbOrca, "ServSolic");
    memoBand(*r, QStringLiteral("OBSERVAÇÃO: "), s->tbOrca, "Observacoes");
    ReportBand& form = r->band(BandKind::Title, 0);
    y = kStep;
    form.label(QStringLiteral("ATENDIDO POR: "), 0, y, 95, kPoints, true);
    form.label(QStringLiteral("RG/CARIMBO: "), 100, y, 95, kPoints, true);
    // The rule lies 10 mm below the sign-off captions, at 15, and the trips heading is 1 mm under
    // it.
    form.rule(0, y += 2 * kStep, kWidth);
    form.label(QStringLiteral("D E S L O C A M E N T O S"), 0, y += 1, kWidth, 10, true).align = Qt::AlignHCenter;
    const QString columns[] = {QStringLiteral("DATA / SAÍDA / KM EMPRESA"), QStringLiteral("CHEGADA / SAÍDA CLIENTE"),
                               QStringLiteral("CHEGADA / KM EMPRESA")};
    // Three headings, each a third of the width, over the same blank lines.
    for (int i = 0; i < 3; ++i) form.label(columns[i], i * kWidth / 3, y + 6, kWidth / 3, 8, true).align = Qt::AlignHCenter;
    blankLines(form, y + 6, 4);
    // 34 mm below the trips heading leaves room for its column headings and four 6 mm lines.
    form.label(QStringLiteral("S E R V I Ç O    E X E C U T A D O "), 0, y += 34, kWidth, 10, true).align = Qt::AlignHCenter;
    blankLines(form, y, 6);
    form.label(QStringLiteral("P E Ç A S    E    S E R V I Ç O S     E M P R E G A D O S"), 0, y += 42, kWidth, 10, true)
        .align = Qt::AlignHCenter;
    form.label(QStringLiteral("Quantidade"), 0, y + 6, 30, kPoints, true);
    form.label(QStringLiteral("Código - Descrição"), 32, y + 6, 160, kPoints, true);
    blankLines(form, y + 6, 8);
    // With y at 92, the height is 92 + 6 + 48 + 2 = 148, just below the eighth blank line.
    form.height = y + 6 + 8 * 6 + 2;
    return r;
}

// ---- 2. the customer copy ----------------------------------------------------------------

std::unique_ptr<BandedReport> pertisCustomerCopy(PertisSourcesPtr s)
{
    using namespace pertis_layout;
    auto r = newReport(QStringLiteral("Ordem Serviço Cliente"));
    documentContinues(*r, s->tbOrca, kWidth);
    ReportBand& b = r->band(BandKind::Title, 110);
    qreal y = pertisLetterhead(b, s, QStringLiteral("RQ AT. 02 - ORDEM DE SERVIÇO NR.: "));
    auto c = std::make_shared<PertisCustomer>();
    b.beforePrint = [s, c](ReportBand&) { *c = pertisCustomer(s->tbCli, s->tbOrca2); };
    pair(b, QStringLiteral("Origem: "), [s] { return pertisOrigin(value(s->tbOrca, "Origem")); }, 0, y, 120);
    pair(b, QStringLiteral("Data: "), valueOf(s->tbOrca, "DataEntrada", kMaskDate), 140, y, 55);
    pair(b, QStringLiteral("Cliente: "), [c] { return c->customer; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("Endereço: "), [c] { return c->address; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("Cidade: "), [c] { return c->town + QStringLiteral("     Fone: ") + c->phone; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("Email: "), [c] { return c->email; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("Recebida por: "), valueOf(s->tbEquipe, "Nome"), 0, y += kStep, 95);
    pair(b, QStringLiteral("Solicitada por: "), valueOf(s->tbOrca, "NomeCondut"), 100, y, 95);
    pair(b, QStringLiteral("Equipamento: "), valueOf(s->tbEquipa, "Descricao"), 0, y += kStep, 95);
    pair(b, QStringLiteral("Modelo: "), valueOf(s->tbEquipa, "Modelo"), 95, y, 50);
    pair(b, QStringLiteral("Série: "), valueOf(s->tbOrca, "Serie_Equipto"), 145, y, 50);
    pair(b, QStringLiteral("Acessórios: "), valueOf(s->tbOrca2, "Acessorios"), 0, y += kStep, kWidth);
    b.height = y + kStep;
    memoBand(*r, QStringLiteral("Serviço Solicitado: "), s->tbOrca, "ServSolic");
    memoBand(*r, QStringLiteral("OBSERVAÇÃO: "), s->tbOrca, "Observacoes");
    // A one-row band of its own puts the mechanic between the two memos.
    pair(r->band(BandKind::Title, kStep), QStringLiteral("Mecânico: "), valueOf(s->tbOrca2, "Mecanico"), 0, 0, kWidth);
    memoBand(*r, QStringLiteral("Serviço Executado: "), s->tbOrca, "ServExec");
    // Full columns, with quantity, gross price and per-kind totals.
    itemsByKind(*r, s, false);
    tripBlocks(*r, s->tbDesloc, s->tbTecn, kWidth, {}, QStringLiteral("Deslocamentos"));
    return r;
}

// ---- 3. the service sheet (two copies on the page) ---------------------------------------

std::unique_ptr<BandedReport> pertisServiceSheet(PertisSourcesPtr s)
{
    using namespace pertis_layout;
    auto r = newReport(QStringLiteral("Ficha de Serviço"));
    documentContinues(*r, s->tbOrca, kWidth);
    // Each pass adds the same sequence of bands, so the two copies print one after the other on
    // the page.
    for (int copy = 0; copy < 2; ++copy) {
        ReportBand& b = r->band(BandKind::Title, 136);
        b.label(QStringLiteral("RQ AT. 01 - FICHA DE SERVIÇO"), 0, 0, 110, 12, true);
        pair(b, QStringLiteral("Nº DA O.S.: "), valueOf(s->tbOrca, "Codigo"), 110, 0.5, 40);
        pair(b, QStringLiteral("DATA ENTRADA: "), valueOf(s->tbOrca, "DataEntrada", kMaskDate), 150, 0.5, 45);
        const std::pair<const char*, const char*> origins[] = {
            {"ORÇAMENTO", "ORC"}, {"GARANTIA", "GAR"}, {"CONTRATO MANUT.", "CTT"}, {"REVISÃO", "REV"}};
        for (int i = 0; i < 4; ++i) {
            const qreal x = i * kWidth / 4;
            b.frame(x, 7, 4, 4);
            // Prints X in the 4 mm box when the order's origin equals the box's code; a code not
            // listed checks no box.
            b.field([s, code = QLatin1String(origins[i].second)] { return value(s->tbOrca, "Origem") == code ? QStringLiteral("X") : QString(); },
                    x + 0.8, 7.3, 3, kPoints).bold = true;
            b.label(QString::fromUtf8(origins[i].first), x + 6, 7.3, kWidth / 4 - 6, kPoints);
        }
        qreal y = 14;
        // Only the name is needed, so pertisCustomer is called directly each time the field
        // prints.
        pair(b, QStringLiteral("CLIENTE: "), [s] { return pertisCustomer(s->tbCli, s->tbOrca2).customer; }, 0, y, kWidth);
        pair(b, QStringLiteral("EQUIPAMENTO: "), valueOf(s->tbEquipa, "Descricao"), 0, y += kStep, 95);
        pair(b, QStringLiteral("MODELO: "), valueOf(s->tbEquipa, "Modelo"), 95, y, 50);
        pair(b, QStringLiteral("SÉRIE: "), valueOf(s->tbOrca, "Serie_Equipto"), 145, y, 50);
        pair(b, QStringLiteral("ACESSÓRIOS: "), valueOf(s->tbOrca2, "Acessorios"), 0, y += kStep, kWidth);
        b.height = y + kStep;
        memoBand(*r, QStringLiteral("DEFEITO RELATADO: "), s->tbOrca, "ServSolic");
        ReportBand& rest = r->band(BandKind::Title, 0);
        y = 0;
        rest.label(QStringLiteral("HORAS TRABALHADAS: "), 0, y += 1, kWidth, kPoints, true);
        const QString grid[] = {QStringLiteral("DATA"), QStringLiteral("H/INÍCIO"), QStringLiteral("H/TÉRMINO"),
                                QStringLiteral("H/INÍCIO"), QStringLiteral("H/TÉRMINO"), QStringLiteral("H/TOTAL"),
                                QStringLiteral("MECÂNICO")};
        y += kStep;
        for (int i = 0; i < 7; ++i) rest.label(grid[i], i * kWidth / 7, y, kWidth / 7, 8, true);
        blankLines(rest, y, 6);
        // 40 mm below the grid headings leaves room for its six 6 mm lines.
        rest.label(QStringLiteral("TOTAL DE HORAS DO SERVIÇO: "), 0, y += 40, kWidth, kPoints, true);
        rest.label(QStringLiteral("SERVIÇO: "), 0, y += kStep + 1, kWidth, kPoints, true);
        blankLines(rest, y, 3);
        rest.label(QStringLiteral("OBSERVAÇÕES: "), 0, y += 20, kWidth, kPoints, true);
        blankLines(rest, y, 2);
        rest.height = y + 16;
        // Only the first copy gets a cut rule, 2 mm above its band's end: at 86 in a band 88 high.
        if (copy == 0) rest.rule(0, rest.height - 2, kWidth);
    }
    return r;
}

// ---- 4. the intake label -----------------------------------------------------------------

std::unique_ptr<BandedReport> pertisIntakeLabel(PertisSourcesPtr s)
{
    using namespace pertis_layout;
    auto r = newReport(QStringLiteral("Entrada para Conserto"));
    documentContinues(*r, s->tbOrca, kWidth);
    ReportBand& b = r->band(BandKind::Title, 150);
    ReportElement& logo = b.picture(branchLogo(s->TFilial), 0, 0, 36, 18);
    logo.enabled = !logo.picture.isNull();
    b.field(valueOf(s->TFilial, "NOME"), 40, 0, kWidth - 40, 12).bold = true;
    b.label(QStringLiteral("RQ AT. 28 - ENTRADA PARA CONSERTO"), 40, 7, 120, 11, true);
    pair(b, QStringLiteral("Nº DA O.S.:"), valueOf(s->tbOrca, "Codigo"), 40, 13, 60);
    b.rule(0, 20, kWidth);
    auto c = std::make_shared<PertisCustomer>();
    b.beforePrint = [s, c](ReportBand&) { *c = pertisCustomer(s->tbCli, s->tbOrca2); };
    qreal y = 22;
    pair(b, QStringLiteral("CLIENTE: "), [c] { return c->customer; }, 0, y, 140);
    pair(b, QStringLiteral("FONE: "), [c] { return c->phone; }, 140, y, 55);
    pair(b, QStringLiteral("ENDEREÇO: "), [c] { return c->address + QStringLiteral(" - ") + c->town; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("EMAIL: "), [c] { return c->email; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("ORIGEM: "), [s] { return pertisOrigin(value(s->tbOrca, "Origem"), true); }, 0, y += kStep, 140);
    // The entry date has no caption of its own and sits at the right of the origin's row.
    b.field(valueOf(s->tbOrca, "DataEntrada", kMaskDate), 140, y, 55, kPoints);
    pair(b, QStringLiteral("EQUIPAMENTO: "), valueOf(s->tbEquipa, "Descricao"), 0, y += kStep, 95);
    pair(b, QStringLiteral("MODELO: "), valueOf(s->tbEquipa, "Modelo"), 95, y, 50);
    pair(b, QStringLiteral("SÉRIE: "), valueOf(s->tbOrca, "Serie_Equipto"), 145, y, 50);
    b.height = y + kStep;
    memoBand(*r, QStringLiteral("DEFEITO RELATADO: "), s->tbOrca, "ServSolic");
    ReportBand& rest = r->band(BandKind::Title, 0);
    y = 0;
    pair(rest, QStringLiteral("ENTREGUE POR: "), valueOf(s->tbOrca, "NomeCondut"), 0, y, 110);
    pair(rest, QStringLiteral("NOTA: "), valueOf(s->tbOrca2, "NotaEntr"), 110, y, 85);
    pair(rest, QStringLiteral("RETIRADO POR: "), valueOf(s->tbOrca2, "RetiradoPor"), 0, y += kStep, 110);
    pair(rest, QStringLiteral("DATA: "), valueOf(s->tbOrca2, "DataRetirada", kMaskDate), 110, y, 85);
    const QString notices[] = {
        QStringLiteral("Este comprovante é a prova de entrega do produto enviado para conserto em nossa oficina."),
        QStringLiteral("O equipamento cujo orçamento for recusado será devolvido aberto, desmontado."),
        QStringLiteral("O proprietário perde o equipamento não retirado em até 30 dias após o aviso por telefone."),
    };
    y += 2;
    for (const QString& n : notices) {
        // Each notice is 6 mm below the one before and wraps within the page width: at 13, 19 and
        // 25.
        ReportElement& e = rest.label(n, 0, y += kStep + 1, kWidth, 8);
        e.wordWrap = true;
    }
    // The signature rule is 18 mm below the last notice, at 43, with its caption under it; the
    // band ends at 51.
    rest.rule(110, y += 18, 85);
    rest.label(QStringLiteral("Assinatura do Cliente"), 110, y + 1, 85, 8).align = Qt::AlignHCenter;
    rest.height = y + 8;
    return r;
}

// ---- 5. the quote ------------------------------------------------------------------------

std::vector<std::unique_ptr<BandedReport>> pertisQuote(PertisSourcesPtr s, bool simple)
{
    using namespace pertis_layout;
    // Three reports printed in this order: the cover letter, the defect and observations, and the
    // items.
    std::vector<std::unique_ptr<BandedReport>> parts;
    const QString number = QStringLiteral("ORÇAMENTO NR.: ");

    // Unlike the other two parts, the cover gets no documentContinues.
    auto cover = newReport(QStringLiteral("Orçamento"));
    ReportBand& b = cover->band(BandKind::Title, 150);
    qreal y = pertisLetterhead(b, s, number);
    auto c = std::make_shared<PertisCustomer>();
    b.beforePrint = [s, c](ReportBand&) { *c = pertisCustomer(s->tbCli, s->tbOrca2, QStringLiteral(" / ")); };
    pair(b, QStringLiteral("Data: "), valueOf(s->tbOrca, "DataEntrada", kMaskDate), 0, y, 60);
    pair(b, QStringLiteral("Cliente: "), [c] { return c->customer; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("Endereço: "), [c] { return c->address; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("Cidade: "), [c] { return c->town; }, 0, y += kStep, 110);
    pair(b, QStringLiteral("Fone: "), [c] { return c->phone; }, 110, y, 85);
    pair(b, QStringLiteral("Email: "), [c] { return c->email; }, 0, y += kStep, kWidth);
    pair(b, QStringLiteral("Recebida por: "), valueOf(s->tbEquipe, "Nome"), 0, y += kStep, 95);
    pair(b, QStringLiteral("Solicitada por: "), valueOf(s->tbOrca, "NomeCondut"), 100, y, 95);
    // The equipment block starts 2 mm past the usual step below the last customer row.
    y = equipmentBlock(b, s, y + kStep + 2);
    const QString letter[] = {
        QStringLiteral("Prezados Senhores."), {},
        QStringLiteral("Atendendo a vossa solicitação, apresentamos proposta técnica/comercial para fornecimento de serviços e "),
        QStringLiteral("peças referente ao equipamento acima descrito."), {},
        QStringLiteral("Colocamo-nos à disposiçao dos senhores para quaisquer esclarecimentos que sejam necessários."), {},
        QStringLiteral("Atenciosamente,")};
    y += 6;
    // The empty entries keep their step, so paragraphs are one line apart.
    for (const QString& line : letter) b.label(line, 0, y += kStep, kWidth, 10);
    b.height = y + 10;
    parts.push_back(std::move(cover));

    auto defect = newReport(QStringLiteral("Orçamento"));
    documentContinues(*defect, s->tbOrca, kWidth);
    ReportBand& d = defect->band(BandKind::Title, 100);
    // The defect part repeats the letterhead and the equipment block before its own heading.
    y = equipmentBlock(d, s, pertisLetterhead(d, s, number));
    d.label(QStringLiteral(" Defeito Apresentado / Serviço Solicitado "), 0, y += 3, kWidth, 10, true);
    d.height = y + 6;
    // A memo a band a line: a long one runs on to the next page. The defect keeps the room of
    // four lines.
    memoBands(*defect, {}, value(s->tbOrca, "ServSolic"), kWidth, 0, 18, 2);
    defect->band(BandKind::Title, 6).label(QStringLiteral(" Observações "), 0, 0, kWidth, 10, true);
    memoBands(*defect, {}, value(s->tbOrca, "Observacoes"), kWidth, 0, 20);
    parts.push_back(std::move(defect));

    auto items = newReport(QStringLiteral("Orçamento"));
    // The items' pages each carry the letterhead.
    ReportBand& t = items->band(BandKind::PageHeader, 28);
    pertisLetterhead(t, s, number);
    // simple decides the columns and net or gross prices on the item pages only.
    itemsByKind(*items, s, simple);
    parts.push_back(std::move(items));
    return parts;
}

}  // namespace plexon::printouts
