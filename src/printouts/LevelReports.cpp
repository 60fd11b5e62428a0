#include "printouts/LevelReports.h"

#include "core/Currency.h"
#include "core/PrintedTotals.h"
#include "foundation/ReportBlocks.h"
#include "platform/db/Query.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "printouts/EmiteOrcamentoNiveis.h"
#include "printouts/FirmPrintoutFrame.h"
#include "printouts/Letterheads.h"
#include "printouts/WorkshopBlocks.h"

namespace plexon::printouts {

namespace {

using core::Currency;
using namespace print;
using Sources = std::shared_ptr<const LevelReportSources>;

constexpr qreal kPageWidthUnits = 733;  // A4 less two side margins of 8 mm
constexpr qreal kLineUnits = 15;        // one line of a memo or of the customer block

// Elements are placed in the layouts' units.
ReportElement& at(ReportElement& e, qreal x, qreal y, qreal w)
{
    e.box = QRectF(unitsToMm(x), unitsToMm(y), unitsToMm(w), e.box.height());
    return e;
}
ReportElement& text(ReportBand& b, const QString& fixed, qreal x, qreal y, qreal w, qreal points = 9, bool bold = false)
{
    return at(b.label(fixed, 0, 0, 0, points, bold), x, y, w);
}
ReportElement& field(ReportBand& b, std::function<QString()> value, qreal x, qreal y, qreal w, qreal points = 9,
                     Qt::Alignment align = Qt::AlignLeft)
{
    return at(b.field(std::move(value), 0, 0, 0, points, align), x, y, w);
}
ReportBand& band(BandedReport& r, BandKind kind, qreal heightUnits)
{
    return r.band(kind, unitsToMm(heightUnits));
}
void setTop(ReportElement& e, qreal y)
{
    e.box.moveTop(unitsToMm(y));
}

int memoLines(const QString& memo)
{
    return memo.isEmpty() ? 0 : int(memo.split(QLatin1Char('\n')).size());
}

Currency amount(db::Dataset& d, const QString& f)
{
    return d.active() && !d.isEmpty() ? Currency::fromDouble(d.fieldByName(f).asFloat()) : Currency();
}

// A row's unit price with every decimal it has and its value as printed: the quantity times
// that price, to the cent.
QString unitPriceText(db::Query& q)
{
    return core::textWithItsDecimals(amount(q, QStringLiteral("PrecoUniLiq")), 2);
}
Currency lineValue(db::Query& q)
{
    return core::printedLineValue(amount(q, QStringLiteral("Quantidade")), amount(q, QStringLiteral("PrecoUniLiq")));
}
QString lineTotal(db::Query& q)
{
    return lineValue(q).toString(2, true);
}

// What the letter charges: the document's total to the cent, as it prints it.
Currency documentTotal(const LevelReportSources& s)
{
    return core::printedAmount(amount(s.tbOrca, QStringLiteral("ValorTotal")));
}

// The printed lines' sum that leads to that total: a letter that prints no value charges its
// total alone, nothing lying between lines it does not print and that total.
Currency linesTotal(const LevelReportSources& s, const core::PrintedTotals& printed)
{
    return s.rows.values ? printed.document().total() : documentTotal(s);
}

// "%12.2n": two decimals with thousands, right-aligned in twelve places.
QString sumText(Currency v)
{
    return v.toString(2, true).rightJustified(12);
}

// ---- letterhead -------------------------------------------------------------------------------

constexpr qreal kLetterheadLineTops[] = {0, 24, 40, 56, 72};

void letterhead(ReportBand& b, const Sources& s)
{
    ReportElement& logo = b.picture(s->layout.picture, 0, 0, unitsToMm(150), unitsToMm(85));
    logo.name = QStringLiteral("Logomarca");
    for (int i = 0; i < kFixedLetterheadLines; ++i) {
        ReportElement& e = text(b, s->layout.lines.value(i), 160, kLetterheadLineTops[i], kPageWidthUnits - 160,
                                i == 0 ? 13 : 9, i == 0);
        e.name = QStringLiteral("Cabecalho%1").arg(i + 1);
    }
}

// The branch's lines and logo, as the data stands; the firm's own letterhead stays as set.
void composeLetterhead(ReportBand& b, const LevelReportSources& s)
{
    if (!s.member.letterhead) return;
    const QStringList lines = letterheadLines(*s.member.letterhead, s.TFilial);
    for (int i = 0; i < kFixedLetterheadLines; ++i) b.element(QStringLiteral("Cabecalho%1").arg(i + 1)).text = lines.value(i);
    const QImage logo = branchLogo(s.TFilial);
    ReportElement& e = b.element(QStringLiteral("Logomarca"));
    e.picture = logo;
    e.enabled = !logo.isNull();
}

// "Código" beside the quantity (the member that prints it) or the description first.
struct Columns {
    qreal quantity, code, description, descriptionWidth;
};
Columns columnsOf(const LevelFamilyMember& m, bool prices)
{
    if (m.codeColumn) return {0, 115, 185, prices ? 315 : kPageWidthUnits - 185};
    return {prices ? 400.0 : 600.0, -1, 0, prices ? 395.0 : 590.0};
}
constexpr qreal kQuantityWidth = 95;
constexpr qreal kUnitPriceX = 510, kTotalX = 620, kPriceWidth = 100, kTotalWidth = kPageWidthUnits - kTotalX;

void columnHeader(BandedReport& r, const LevelReportSources& s, bool prices)
{
    const Columns c = columnsOf(s.member, prices);
    ReportBand& b = band(r, BandKind::ColumnHeader, 24);
    text(b, QStringLiteral("Descrição"), c.description, 4, c.descriptionWidth, 9, true);
    text(b, QStringLiteral("Quantidade"), c.quantity, 4, kQuantityWidth, 9, true).align = Qt::AlignRight;
    if (c.code >= 0) text(b, QStringLiteral("Código"), c.code, 4, 60, 9, true);
    if (prices) {
        text(b, QStringLiteral("Vlr.Unitário"), kUnitPriceX, 4, kPriceWidth, 9, true).align = Qt::AlignRight;
        text(b, QStringLiteral("Vlr.Total"), kTotalX, 4, kTotalWidth, 9, true).align = Qt::AlignRight;
    }
    at(b.rule(0, 0, 0), 0, 21, kPageWidthUnits);
}

// One row of the item query; `pricesShown` says whether this row prints its prices (and is
// told when it does).
void detail(BandedReport& r, const Sources& s, bool prices, std::function<bool()> pricesShown,
            std::function<void()> pricePrinted)
{
    db::Query& q = s->qrImpr;
    const Columns c = columnsOf(s->member, prices);
    const qreal oneLine = s->member.codeColumn ? 18 : 14;
    ReportBand& b = band(r, BandKind::Detail, oneLine);
    field(b, fieldOf(q, QStringLiteral("Descr_Prod")), c.description, 1, c.descriptionWidth);
    field(b, fieldOf(q, QStringLiteral("Quantidade"), s->member.quantityMask), c.quantity, 1, kQuantityWidth, 9,
          Qt::AlignRight);
    if (c.code >= 0) field(b, fieldOf(q, QStringLiteral("Cod_Reduz")), c.code, 1, 60);
    ReportElement& second = field(b, fieldOf(q, QStringLiteral("Descr_Prod2")), c.description, oneLine, c.descriptionWidth);
    second.name = QStringLiteral("Descr_Prod2");
    if (prices) {
        field(b, [&q] { return unitPriceText(q); }, kUnitPriceX, 1, kPriceWidth, 9, Qt::AlignRight).name =
            QStringLiteral("PrecoUniLiq");
        field(b, [&q] { return lineTotal(q); }, kTotalX, 1, kTotalWidth, 9, Qt::AlignRight).name =
            QStringLiteral("Total");
    }
    b.beforePrint = [&q, oneLine, prices, pricesShown, pricePrinted](ReportBand& band) {
        const bool twoLines = !fieldText(q, QStringLiteral("Descr_Prod2")).isEmpty();
        band.element(QStringLiteral("Descr_Prod2")).enabled = twoLines;
        band.height = unitsToMm(twoLines ? 2 * oneLine : oneLine);
        if (!prices) return;
        const bool shown = pricesShown();
        band.element(QStringLiteral("PrecoUniLiq")).enabled = shown;
        band.element(QStringLiteral("Total")).enabled = shown;
        if (shown) pricePrinted();
    };
}

// A caption over a memo of the header at the end of band `b`, then the memo a band a line, so
// that a memo longer than what is left of the page runs on to the next one, no line lost.
void observations(BandedReport& r, ReportBand& b, db::Dataset& header, const QString& memoField, qreal top)
{
    ReportElement& caption = text(b, QStringLiteral("OBSERVAÇÕES:"), 0, top, 200, 9, true);
    caption.underline = true;
    b.height = unitsToMm(top + 16);
    memoBands(r, {}, fieldText(header, memoField), unitsToMm(kPageWidthUnits), 0, 0, unitsToMm(20), BandKind::Summary);
}

QString deliveryTerm(db::Dataset& header)
{
    return QStringLiteral("PRAZO DE ENTREGA: ") + fieldText(header, QStringLiteral("TipoSeg"));
}

// The line that names the document `name` and its number at the top of every later page.
void continues(BandedReport& r, const Sources& s, const QString& name)
{
    continuationLine(
        r, [s, name] { return continuationText(name, fieldText(s->tbOrca, QStringLiteral("Codigo"))); },
        unitsToMm(kPageWidthUnits));
}

}  // namespace

QString placeAndDateLine(const QString& place, const QDate& date)
{
    // The layouts' format " dd 'de' mmmm 'de' yyyy" starts with a blank, so two follow the comma.
    return place + QStringLiteral(",  ") + formatDate(date, QStringLiteral("dd 'de' mmmm 'de' yyyy")).toUpper();
}

QStringList quoteCustomerLines(db::Dataset& tbOrca, db::Dataset& tbCli)
{
    const auto filled = [](const QString& prefix, const QString& v) { return v.isEmpty() ? QString() : prefix + v; };
    QStringList phones;
    for (const char* f : {"Telefone1", "Telefone2"})
        if (const QString v = fieldText(tbCli, QLatin1String(f)); !v.isEmpty()) phones << v;
    return {filled(QStringLiteral("A/C "), fieldText(tbOrca, QStringLiteral("NomeCondut"))),
            filled(QStringLiteral("FONE: "), phones.join(QStringLiteral(" / "))), QString(),
            filled(QStringLiteral("EMAIL: "), fieldText(tbCli, QStringLiteral("E_mail"))),
            fieldText(tbCli, QStringLiteral("Cidade")) + QLatin1Char('-') + fieldText(tbCli, QStringLiteral("Estado"))};
}

std::unique_ptr<BandedReport> levelQuoteReport(Sources s)
{
    auto r = std::make_unique<BandedReport>(kLevelFamilyCaption);
    r->page.margins = QMarginsF(8, 10, 8, 10);
    r->cursor = datasetCursor(s->qrImpr);
    continues(*r, s, QStringLiteral("Orçamento"));
    auto printed = std::make_shared<core::PrintedTotals>();
    r->onStart = [printed] { *printed = {}; };

    // Title: letterhead, place and date, number, customer block, opening text.
    ReportBand& title = band(*r, BandKind::Title, 260);
    letterhead(title, s);
    text(title, {}, 0, 100, kPageWidthUnits, 10).name = QStringLiteral("LocalData");
    title.elements.back().align = Qt::AlignRight;
    field(title, [s] { return QStringLiteral("ORÇAMENTO: ") + fieldText(s->tbOrca, QStringLiteral("Codigo")); }, 0,
          135, 400, 11)
        .bold = true;
    text(title, QStringLiteral("PARA:"), 0, 176, 50, 9, true);
    field(title, fieldOf(s->tbCli, QStringLiteral("NOME")), 50, 176, 600, 9).bold = true;
    for (int i = 0; i < 5; ++i) text(title, {}, 50, 0, 600).name = QStringLiteral("Cliente%1").arg(i + 1);
    ReportElement& caption = text(title, QStringLiteral("PREZADOS SENHORES:"), 0, 0, 250, 9, true);
    caption.name = QStringLiteral("Prezados");
    caption.underline = true;
    ReportElement& opening = at(title.richText([s] { return s->openingText; }, 0, 0, 0, 9), 0, 0, kPageWidthUnits);
    opening.name = QStringLiteral("Memo1");
    title.beforePrint = [s](ReportBand& b) {
        composeLetterhead(b, *s);
        const QString place = placeOfIssue(s->layout.placeOfIssue, s->TFilial);
        b.element(QStringLiteral("LocalData")).text =
            placeAndDateLine(place, s->tbOrca.active() && !s->tbOrca.isEmpty()
                                        ? s->tbOrca.fieldByName(QStringLiteral("DataEntrada")).asDate()
                                        : QDate());
        // The filled lines follow one another from the block's top; the empty ones are hidden.
        const QStringList lines = quoteCustomerLines(s->tbOrca, s->tbCli);
        int filled = 0;
        for (int i = 0; i < lines.size(); ++i) {
            ReportElement& e = b.element(QStringLiteral("Cliente%1").arg(i + 1));
            e.text = lines[i];
            e.enabled = !lines[i].isEmpty();
            if (e.enabled) setTop(e, kCustomerBlockTop + kCustomerLineStep * filled++);
        }
        const qreal captionTop = kCustomerBlockTop + kCustomerLineStep * filled + kOpeningCaptionGap;
        setTop(b.element(QStringLiteral("Prezados")), captionTop);
        setTop(b.element(QStringLiteral("Memo1")), captionTop + 16);
        b.height = unitsToMm(captionTop + 16 + kLineUnits * memoLines(s->openingText) + kLineUnits);
    };

    columnHeader(*r, *s, true);
    db::Query& q = s->qrImpr;
    detail(
        *r, s, true,
        [s, &q] { return !s->rows.withoutValue.contains(q.fieldByName(QStringLiteral("Item")).asInteger()); },
        [printed, &q] {
            const Currency price = amount(q, QStringLiteral("PrecoUniLiq"));
            printed->add(amount(q, QStringLiteral("Quantidade")), price, price);
        });

    // Summary: what the lines' rounding leaves, the totals, payment, delivery term and the quote's
    // observations. The subtotal of the member that prints one is the printed lines' sum; the
    // rounding follows it, then the freight and the total.
    const auto totalLine = [](ReportBand& b, const QString& label, std::function<QString()> value, qreal y) {
        text(b, label, 380, y, 200, 9, true);
        field(b, std::move(value), 560, y, kPageWidthUnits - 560, 9, Qt::AlignRight).bold = true;
    };
    if (s->member.subtotalAndFreight)
        totalLine(
            band(*r, BandKind::Summary, 16), QStringLiteral("SUBTOTAL: "),
            [s, printed] { return sumText(linesTotal(*s, *printed)); }, 8);
    foundation::adjustmentLines(
        *r, {0, 0, unitsToMm(380), unitsToMm(230), unitsToMm(kTotalX), unitsToMm(kTotalWidth), 9, unitsToMm(8)},
        printed, [s, printed] { return s->rows.values ? documentTotal(*s) : printed->document().total(); });
    ReportBand& summary = band(*r, BandKind::Summary, 140);
    qreal y = 8;
    if (s->member.subtotalAndFreight) {
        auto freight = [s] { return amount(s->tbOrca2, QStringLiteral("Vlr_Frete")); };
        totalLine(
            summary, QStringLiteral("FRETE: "), [freight] { return sumText(freight()); }, y);
        totalLine(
            summary, QStringLiteral("TOTAL DO ORÇAMENTO: "),
            [s, freight] { return sumText(freight() + documentTotal(*s)); }, y + 16);
        y += 32;
    } else {
        text(summary, QStringLiteral("VALOR TOTAL DO ORÇAMENTO"), 380, y, 230, 9, true);
        field(
            summary, [s] { return documentTotal(*s).toString(2); }, kTotalX, y, kTotalWidth, 9, Qt::AlignRight)
            .bold = true;
        y += 16;
    }
    y += 10;
    field(summary,
          [s] {
              return s->member.paymentFromHeader
                         ? QStringLiteral("FORMA DE PAGAMENTO: ") + fieldText(s->tbOrca, QStringLiteral("CondPgto"))
                         : QStringLiteral("COND. DE PAGAMENTO: ") + fieldText(s->TVencto, QStringLiteral("Descricao"));
          },
          0, y, kPageWidthUnits);
    field(summary, [s] { return deliveryTerm(s->tbOrca); }, 0, y + 16, kPageWidthUnits);
    observations(*r, summary, s->tbOrca, QStringLiteral("Observacao"), y + 40);

    ReportBand& footer = band(*r, BandKind::PageFooter, 70);
    text(footer,
         QStringLiteral("Sendo o que Tínhamos a Tratar e Prontos para Quaisquer Esclarecimentos, Atenciosamente:"), 0, 8,
         kPageWidthUnits)
        .align = Qt::AlignHCenter;
    at(footer.rule(0, 0, 0), 220, 58, 293);
    return r;
}

std::unique_ptr<BandedReport> levelProductionSheet(Sources s)
{
    auto r = std::make_unique<BandedReport>(kLevelFamilyCaption);
    r->page.margins = QMarginsF(8, 10, 8, 10);
    r->cursor = datasetCursor(s->qrImpr);
    continues(*r, s, QStringLiteral("Ficha de Produção"));

    ReportBand& title = band(*r, BandKind::Title, 190);
    letterhead(title, s);
    field(title,
          [s] {
              return QStringLiteral("FICHA DE PRODUÇÃO - REF. ORÇAMENTO: ") +
                     fieldText(s->tbOrca, QStringLiteral("Codigo"));
          },
          0, 130, 600, 11)
        .bold = true;
    text(title, QStringLiteral("PARA:"), 0, 160, 50, 9, true);
    field(title, fieldOf(s->tbCli, QStringLiteral("NOME")), 50, 160, 600, 9).bold = true;
    title.beforePrint = [s](ReportBand& b) { composeLetterhead(b, *s); };

    columnHeader(*r, *s, false);
    detail(*r, s, false, {}, {});

    ReportBand& summary = band(*r, BandKind::Summary, 80);
    field(summary, [s] { return deliveryTerm(s->tbOrca); }, 0, 8, kPageWidthUnits);
    observations(*r, summary, s->tbOrca, QStringLiteral("Observacoes"), 30);
    return r;
}

}  // namespace plexon::printouts
