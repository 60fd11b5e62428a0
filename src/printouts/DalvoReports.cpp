/*
 * Builds the two Dalvo quotation layouts as BandedReport objects over a shared LetterSources:
 * letterhead, customer block, item rows from qrImpress, total, texts and a product-line footer.
 * Each layout places elements in bands at millimetre positions within the 194 mm width.
 * beforePrint callbacks then recompute texts, heights and positions while the report runs, finding
 * elements by the names given when building, so both sides must agree on every name. A
 * PrintedTotals shared by the detail band and the adjustment line collects the printed line values
 * and is reset at each start. This lets the adjustment line show where they differ from the stored
 * total.
 */
#include "printouts/DalvoReports.h"

#include "core/PrintedTotals.h"
#include "foundation/ReportBlocks.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "printouts/FirmLayoutSettings.h"
#include "printouts/FirmPrintoutFrame.h"
#include "printouts/Letterheads.h"
#include "printouts/WorkshopBlocks.h"

#include <QLocale>
#include <QTextDocument>

namespace plexon::printouts {

using core::Currency;
using namespace print;

namespace dalvo_layout {

using Sources = std::shared_ptr<const LetterSources>;

constexpr qreal kWidth = 194;  // A4 less 8 mm at each side
constexpr qreal kTextPoints = 9;
// The step between customer lines, also used as the gap under the opening text. unitsToMm turns
// the layout's units into the bands' millimetres.
const qreal kLine = unitsToMm(15);

// Reads a field by name as text through fieldText, formatted by `mask` when one is given.
QString value(db::Dataset& d, const char* field, const QString& mask = {})
{
    return fieldText(d, QLatin1String(field), mask);
}

// The header's memo as rich text, in bold when asked, line by line.
// A memo of the header, or nothing when it holds only blanks.
QString memoText(db::Dataset& d, const char* field)
{
    const QString text = value(d, field);
    return text.trimmed().isEmpty() ? QString() : text;
}

qreal heightOf(const ReportElement& e)
{
    // The height is measured from the value callback when the element has one, else from its
    // static text, at its points and box width. It must therefore run once the box width is final.
    return richTextHeightMm(e.value ? e.value() : e.text, e.points, e.box.width());
}

// Moves an element to `y` and returns where it ends.
qreal placeAt(ReportElement& e, qreal y)
{
    e.box.moveTop(y);
    // Only rich text grows with its content; any other kind ends where its box height says.
    return y + (e.kind == ElementKind::RichText ? heightOf(e) : e.box.height());
}

// The two pictures of the layout (or the branch logo and the chosen picture) and the
// letterhead between them. Returns where it ends.
qreal dalvoLetterhead(ReportBand& b, const Sources& s, const QImage& left, const QImage& right)
{
    // Each picture takes a 34 by 24 box at its top corner; a null image leaves that corner empty.
    if (!left.isNull()) b.picture(left, 0, 0, 34, 24);
    if (!right.isNull()) b.picture(right, kWidth - 34, 0, 34, 24);
    const QStringList lines = letterheadLines(Letterhead::Letter, s->TFilial);
    for (int i = 0; i < lines.size(); ++i) {
        ReportElement& e = b.label(lines[i], 36, i == 0 ? 0 : 2 + 3.8 * i, kWidth - 72, i == 0 ? 12 : 8, i == 0);
        e.align = Qt::AlignHCenter;
    }
    // The end is fixed at 27 whatever the number of letterhead lines. Both letters place the quote
    // number at 28.
    return 27;
}

// "ORÇAMENTO: " and the number, in bold.
void quoteNumber(ReportBand& b, const Sources& s, qreal y)
{
    b.field([s] { return QStringLiteral("ORÇAMENTO: ") + value(s->tbOrca, "Codigo"); }, 0, y, 90, 11).bold = true;
}

QString customerName(const LetterSources& s)
{
    // The name typed on the quotation's complement wins over the customer record's name.
    const QString complement = value(s.tbOrca2, "Nome_Clifor");
    return complement.isEmpty() ? value(s.tbCli, "Nome") : complement;
}

QString phones(const LetterSources& s)
{
    const QString phone1 = value(s.tbCli, "Telefone1");
    // Without a first phone there is no phone line at all, even when a second phone exists. Two
    // phones read "FONE: a / b".
    if (phone1.isEmpty()) return {};
    const QString phone2 = value(s.tbCli, "Telefone2");
    return QStringLiteral("FONE: ") + phone1 + (phone2.isEmpty() ? QString() : QStringLiteral(" / ") + phone2);
}

QString prefixed(const QString& prefix, const QString& text)
{
    // An empty text yields an empty string, so its caption disappears with it.
    return text.isEmpty() ? QString() : prefix + text;
}

QString jobSite(const LetterSources& s)
{
    return QStringLiteral("OBRA: ") + value(s.tbObra, "Obra");
}

QString moneyText(Currency amount)
{
    return amount.toString(2, true);
}

Currency money(db::Dataset& d, const char* field)
{
    return Currency::fromDouble(d.fieldByName(QLatin1String(field)).asFloat());
}

// A line's unit price with every decimal it has, and its value as printed: the quantity times
// that price, to the cent.
QString unitPriceText(db::Query& q)
{
    return core::textWithItsDecimals(money(q, "PrecoUniLiq"), 2);
}
Currency itemTotal(db::Query& q)
{
    return core::printedLineValue(money(q, "Quantidade"), money(q, "PrecoUniLiq"));
}

// The item lines as printed, at their net prices, reset at the start of every layout.
using Totals = core::PrintedTotals;

// The document's stored total, and "Arredondamento" before it where the printed lines differ.
Currency storedTotal(const Sources& s)
{
    return money(s->tbOrca, "ValorTotal");
}
void differenceLine(BandedReport& r, const Sources& s, const std::shared_ptr<Totals>& totals, qreal captionX,
                    qreal captionWidth, qreal amountX, qreal amountWidth)
{
    // Hands foundation::adjustmentLines the caption and amount columns, the shared totals, and a
    // callback that reads the stored total when the line prints.
    foundation::adjustmentLines(r, {0, 0, captionX, captionWidth, amountX, amountWidth, 10, 2}, totals,
                                [s] { return storedTotal(s); });
}

void itemRows(BandedReport& r, const Sources& s, const std::shared_ptr<Totals>& totals)
{
    r.cursor = datasetCursor(s->qrImpress);
    // The totals are cleared each time the report starts, so running the same report again does
    // not add its rows onto the previous run's.
    r.onStart = [totals] { *totals = {}; };
}

// Footer: the firm's product lines, two centred blocks of small capitals (layout settings).
void productLinesFooter(BandedReport& r, const Sources& s)
{
    // A 12 mm page footer: a rule along its top, then the layout's Rodape1 and Rodape2 texts,
    // upper-cased and centred at 1.5 and 6.5.
    ReportBand& footer = r.band(BandKind::PageFooter, 12);
    footer.rule(0, 0, kWidth);
    for (int i = 0; i < 2; ++i) {
        ReportElement& e = footer.label(firmLayoutText(s->formClass, QStringLiteral("Rodape%1").arg(i + 1)).toUpper(),
                                        0, 1.5 + 5 * i, kWidth, 7);
        e.align = Qt::AlignHCenter;
        e.wordWrap = true;
        // The box height is set to 5, so the two blocks, placed 5 apart, do not overlap.
        e.box.setHeight(5);
    }
}

ReportElement& richBlock(ReportBand& b, std::function<QString()> html, qreal y)
{
    // Rich text always spans the full width at kTextPoints; only its top varies.
    return b.richText(std::move(html), 0, y, kWidth, kTextPoints);
}

// What both summaries hold after the total: the payment terms and the observations' caption on
// `summary`, the observations a band a line (a long memo runs on to the next page), then a band
// with the advantages and the closing sentence, returned for the caller's closing lines.
ReportBand& summaryTexts(BandedReport& r, ReportBand& summary, const Sources& s, const QString& closing)
{
    summary.field([s] { return QStringLiteral("FORMA DE PAGAMENTO: ") + value(s->tbOrca, "CondPgto"); }, 0, 9, kWidth,
                  kTextPoints);
    summary.label(QStringLiteral("OBSERVAÇÕES:"), 0, 15, 60, kTextPoints, true);
    // The band ends at 20, just after the observations' caption at 15. The memo itself follows as
    // separate summary bands.
    summary.height = 20;
    memoBands(r, {}, memoText(s->tbOrca, "Observacao"), kWidth, 0, 0, unitsToMm(10), BandKind::Summary);
    // All three elements start at 0. placeSummaryTexts moves them by name in beforePrint, once the
    // advantages' height is known.
    ReportBand& texts = r.band(BandKind::Summary, 20);
    texts.label(QStringLiteral("VANTAGENS TÉCNICAS:"), 0, 0, 60, kTextPoints, true).name = QStringLiteral("RotuloVantagens");
    richBlock(texts, [s] { return s->vantagens; }, 0).name = QStringLiteral("Vantagens");
    texts.label(closing, 0, 0, kWidth, kTextPoints).name = QStringLiteral("Fechamento");
    return texts;
}

// Places the advantages under their caption and the closing below them, as tall as their texts
// are; returns the closing.
ReportElement& placeSummaryTexts(ReportBand& b)
{
    ReportElement& label = b.element(QStringLiteral("RotuloVantagens"));
    // The advantages start 16 units below their caption's top, and the closing starts 10 units
    // below the advantages' end. The caption itself stays at 0.
    const qreal advantagesEnd = placeAt(b.element(QStringLiteral("Vantagens")), label.box.top() + unitsToMm(16));
    ReportElement& closing = b.element(QStringLiteral("Fechamento"));
    placeAt(closing, advantagesEnd + unitsToMm(10));
    return closing;
}

// The layout's place of issue, or the branch's town.
QString placeOf(const LetterSources& s)
{
    return placeOfIssue(firmLayoutText(s.formClass, QStringLiteral("LocalEmissao")), s.TFilial);
}

}  // namespace dalvo_layout

QString dalvoPlaceAndDate(const QString& place, db::Dataset& tbOrca)
{
    using namespace dalvo_layout;
    // An inactive or empty quotation gives a null date instead of reading DataEntrada.
    const QDate date = tbOrca.active() && !tbOrca.isEmpty() ? tbOrca.value(QStringLiteral("DataEntrada")).toDate() : QDate();
    // The format begins with a space after the comma. The month is named in Brazilian Portuguese
    // and the whole date is upper-cased; the place keeps the case the caller gives it.
    const QString when = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(date, QStringLiteral(" dd 'de' MMMM 'de' yyyy"));
    return place + QStringLiteral(", ") + when.toUpper();
}

QStringList dalvoCustomerLines(const LetterSources& s)
{
    using namespace dalvo_layout;
    // At most five lines, each dropped when empty: contact person, phone, job site, e-mail, and
    // address or town.
    QStringList lines;
    lines << prefixed(QStringLiteral("A/C "), value(s.tbOrca, "NomeCondut"));
    const QString requesterPhone = value(s.tbOrca, "LocalSinistro");
    // LocalSinistro, when filled, is printed as the phone in place of the customer's phones.
    lines << (requesterPhone.isEmpty() ? phones(s) : QStringLiteral("FONE: ") + requesterPhone);
    // The job-site line appears only when Responsavel reads as a positive number. Text that is not
    // a number gives 0, and no line.
    lines << (value(s.tbOrca, "Responsavel").toInt() > 0 ? jobSite(s) : QString());
    const QString requesterEmail = value(s.tbOrca, "LocalVist");
    // LocalVist, when filled, is printed as the e-mail in place of the customer's.
    lines << (requesterEmail.isEmpty() ? prefixed(QStringLiteral("EMAIL: "), value(s.tbCli, "E_mail"))
                                       : QStringLiteral("EMAIL: ") + requesterEmail);
    const QString address = value(s.tbOrca2, "End_Clifor");
    const QString town = value(s.tbCli, "Cidade") + QLatin1Char('-') + value(s.tbCli, "Estado");
    // The quotation's address wins. Otherwise the line is "town-state", unless both are empty and
    // only the hyphen is left.
    lines << (!address.isEmpty() ? address : town == QLatin1String("-") ? QString() : town);
    // Every empty line is removed, so the remaining lines close up with no gaps.
    lines.removeAll(QString());
    return lines;
}

QStringList dalvoTecCustomerLines(const LetterSources& s)
{
    using namespace dalvo_layout;
    // Always exactly five entries, with the empty ones kept, so each keeps its slot. The town line
    // is never empty, since it holds at least the hyphen. Here the job site depends on
    // LocalSinistro being filled, not on Responsavel.
    return {prefixed(QStringLiteral("A/C "), value(s.tbOrca, "NomeCondut")), phones(s),
            value(s.tbOrca, "LocalSinistro").isEmpty() ? QString() : jobSite(s),
            prefixed(QStringLiteral("EMAIL: "), value(s.tbCli, "E_mail")),
            value(s.tbCli, "Cidade") + QLatin1Char('-') + value(s.tbCli, "Estado")};
}

// ---- the first letter ---------------------------------------------------------------------

std::unique_ptr<BandedReport> dalvoLetter(std::shared_ptr<const LetterSources> s)
{
    using namespace dalvo_layout;
    auto r = std::make_unique<BandedReport>(QStringLiteral("Orçamento"));
    r->page.margins = QMarginsF(8, 10, 8, 10);
    documentContinues(*r, s->tbOrca, kWidth);
    auto totals = std::make_shared<Totals>();
    itemRows(*r, s, totals);
    // Rows are grouped by qrImpress's NIV2. The group header shows tbNivel2's DESCRIC2 and is
    // enabled only when s->grupos is set.
    r->groupKey = [s] { return s->qrImpress.fieldByName(QStringLiteral("NIV2")).asString(); };

    ReportBand& title = r->band(BandKind::Title, 80);
    dalvoLetterhead(title, s, firmLayoutPicture(s->formClass, QStringLiteral("FiguraEsquerda")),
               firmLayoutPicture(s->formClass, QStringLiteral("FiguraDireita")));
    quoteNumber(title, s, 28);
    // The place is upper-cased here, and the date inside dalvoPlaceAndDate. Both are right-aligned
    // from x 90 to the right edge.
    title.field([s] { return dalvoPlaceAndDate(placeOf(*s).toUpper(), s->tbOrca); }, 90, 28, kWidth - 90, 10).align =
        Qt::AlignRight;
    ReportElement& para = title.label(QStringLiteral("PARA:"), 0, 36, 30, 10, true);
    para.underline = true;
    title.field([s] { return customerName(*s); }, 0, 41, kWidth, 10).bold = true;
    // The customer block starts at unitsToMm(191) − 4. Five empty labels, named Cliente0 to
    // Cliente4, wait for beforePrint to fill them.
    const qreal blockTop = unitsToMm(191) - 4;
    for (int i = 0; i < 5; ++i) title.label({}, 0, blockTop + kLine * i, kWidth, kTextPoints).name = QStringLiteral("Cliente%1").arg(i);
    // Fills as many labels as there are lines and disables the rest. The band is cut just after
    // the last line: with three lines it ends at blockTop + 3·kLine.
    title.beforePrint = [s, blockTop](ReportBand& b) {
        const QStringList lines = dalvoCustomerLines(*s);
        for (int i = 0; i < 5; ++i) {
            ReportElement& e = b.element(QStringLiteral("Cliente%1").arg(i));
            e.text = lines.value(i);
            e.enabled = i < lines.size();
        }
        b.height = blockTop + kLine * lines.size();
    };
    // The quotation's Observacoes memo prints as title bands, following the customer block.
    memoBands(*r, {}, memoText(s->tbOrca, "Observacoes"), kWidth, 0, 0, unitsToMm(10), BandKind::Title, true);
    ReportBand& opening = r->band(BandKind::Title, 20);
    ReportElement& prezados = opening.label(QStringLiteral("PREZADOS SENHORES:"), 0, 0, 60, 10, true);
    prezados.underline = true;
    richBlock(opening, [s] { return s->prezados; }, unitsToMm(26)).name = QStringLiteral("TextoPrezados");
    // The band ends one kLine below the rich text. The text's height is measured at print time
    // from s->prezados.
    opening.beforePrint = [](ReportBand& b) {
        b.height = placeAt(b.element(QStringLiteral("TextoPrezados")), unitsToMm(26)) + kLine;
    };

    ReportBand& columns = r->band(BandKind::ColumnHeader, 6);
    columns.label(QStringLiteral("Descrição"), 0, 0.5, 110, kTextPoints, true);
    // Three right-aligned captions, 28 wide, at x 110, 138 and 166, matching the detail fields
    // below.
    for (const auto& [caption, x] : {std::pair{QStringLiteral("Quantidade"), 110.0}, std::pair{QStringLiteral("R$ Unitário"), 138.0},
                                     std::pair{QStringLiteral("R$ Total"), 166.0}})
        columns.label(caption, x, 0.5, 28, kTextPoints, true).align = Qt::AlignRight;
    columns.rule(0, 5, kWidth);

    ReportBand& group = r->band(BandKind::GroupHeader, 5.5);
    group.field(fieldOf(s->tbNivel2, QStringLiteral("DESCRIC2")), 0, 1, kWidth, kTextPoints).bold = true;
    group.enabled = s->grupos;

    // A row is 14 units tall, or 28 when Descr_Prod2 has text; that text prints on the second
    // line, at 14.
    ReportBand& detail = r->band(BandKind::Detail, unitsToMm(14));
    db::Query& q = s->qrImpress;
    detail.field(fieldOf(q, QStringLiteral("Descr_Prod")), 0, 0, 110, kTextPoints);
    detail.field(fieldOf(q, QStringLiteral("Quantidade")), 110, 0, 28, kTextPoints, Qt::AlignRight);
    detail.field([&q] { return unitPriceText(q); }, 138, 0, 28, kTextPoints, Qt::AlignRight);
    detail.field([&q] { return moneyText(itemTotal(q)); }, 166, 0, 28, kTextPoints, Qt::AlignRight);
    detail.field(fieldOf(q, QStringLiteral("Descr_Prod2")), 0, unitsToMm(14), 110, kTextPoints);
    // Each row adds its quantity and net unit price to the shared totals as it prints. This keeps
    // the totals in step with the values shown.
    detail.beforePrint = [s, totals](ReportBand& b) {
        totals->add(money(s->qrImpress, "Quantidade"), money(s->qrImpress, "PrecoUniLiq"),
                    money(s->qrImpress, "PrecoUniLiq"));
        b.height = unitsToMm(value(s->qrImpress, "Descr_Prod2").isEmpty() ? 14 : 28);
    };

    // The adjustment caption spans 0 to 110 and its amount 138 to 194, the same columns as the
    // total below.
    differenceLine(*r, s, totals, 0, 110, 138, 56);
    ReportBand& summary = r->band(BandKind::Summary, 60);
    summary.rule(0, 1, kWidth);
    summary.label(QStringLiteral("VALOR TOTAL DOS PRODUTOS"), 0, 2, 110, 10, true);
    summary.field([s] { return moneyText(storedTotal(s)); }, 138, 2, 56, 10, Qt::AlignRight).bold = true;
    // Adds the payment and observation texts to `summary` and returns the texts band. The closing
    // is centred in that band and the signature rule is added to it.
    ReportBand& texts = summaryTexts(
        *r, summary, s, QStringLiteral("Sendo o que Tínhamos a Tratar e Prontos para Quaisquer Esclarecimentos, Atenciosamente:"));
    texts.element(QStringLiteral("Fechamento")).align = Qt::AlignHCenter;
    texts.rule(62, 0, 70).name = QStringLiteral("Assinatura");
    // The signature rule goes 55 units below the closing's top, and the band ends 20 units below
    // the rule.
    texts.beforePrint = [](ReportBand& b) {
        ReportElement& closing = placeSummaryTexts(b);
        ReportElement& signature = b.element(QStringLiteral("Assinatura"));
        placeAt(signature, closing.box.top() + unitsToMm(55));
        b.height = signature.box.top() + unitsToMm(20);
    };
    productLinesFooter(*r, s);
    return r;
}

// ---- the second letter --------------------------------------------------------------------

std::unique_ptr<BandedReport> dalvoTecLetter(std::shared_ptr<const LetterSources> s)
{
    using namespace dalvo_layout;
    auto r = std::make_unique<BandedReport>(QStringLiteral("Orçamento"));
    r->page.margins = QMarginsF(8, 10, 8, 10);
    documentContinues(*r, s->tbOrca, kWidth);
    auto totals = std::make_shared<Totals>();
    itemRows(*r, s, totals);

    ReportBand& title = r->band(BandKind::Title, 80);
    // The left picture is the branch logo and the right one is s->foto, in place of the layout's
    // two pictures.
    dalvoLetterhead(title, s, branchLogo(s->TFilial), s->foto);
    quoteNumber(title, s, 28);
    title.label(QStringLiteral("PARA:"), 0, 35, 14, 10, true);
    title.field([s] { return customerName(*s); }, 14, 35, kWidth - 14, 10).bold = true;
    for (int i = 0; i < 5; ++i) title.label({}, 0, 40.5 + kLine * i, kWidth, kTextPoints).name = QStringLiteral("Cliente%1").arg(i);
    // The sentence starts 2 below where a sixth customer line would begin: 40.5 + 5·kLine + 2. The
    // title ends 6 below that.
    const qreal sentenceTop = 40.5 + kLine * 5 + 2;
    title.label(QStringLiteral("Conforme solicitado, estamos enviando nossa proposta para informar valor dos produtos e condições."),
                0, sentenceTop, kWidth, kTextPoints);
    title.height = sentenceTop + 6;
    // Unlike the first letter, all five slots stay and the band's height never changes. Empty
    // lines print as blank labels.
    title.beforePrint = [s](ReportBand& b) {
        const QStringList lines = dalvoTecCustomerLines(*s);
        for (int i = 0; i < 5; ++i) b.element(QStringLiteral("Cliente%1").arg(i)).text = lines.value(i);
    };
    memoBands(*r, {}, memoText(s->tbOrca, "Observacoes"), kWidth, 0, 0, unitsToMm(12), BandKind::Title, true);

    ReportBand& columns = r->band(BandKind::ColumnHeader, 15);
    // The material title is centred across the width at 16 points, above the framed column
    // captions at 9 to 15.
    ReportElement& material = columns.label(s->material, 0, 0, kWidth, 16, true);
    material.align = Qt::AlignHCenter;
    // Each caption's column x and width, used for both the header frames and the detail frames.
    // The detail frames are named "Coluna" plus the caption.
    const struct {
        QString caption;
        qreal x, w;
    } cols[] = {{QStringLiteral("QUANTIDADE"), 0, 28},
                {QStringLiteral("DISCRIMINAÇÃO DO MATERIAL"), 28, 110},
                {QStringLiteral("VALOR P/MIL"), 138, 28},
                {QStringLiteral("TOTAL"), 166, 28}};
    for (const auto& c : cols) {
        columns.frame(c.x, 9, c.w, 6);
        columns.label(c.caption, c.x, 10, c.w, 8, true).align = Qt::AlignHCenter;
    }

    ReportBand& detail = r->band(BandKind::Detail, unitsToMm(15));
    db::Query& q = s->qrImpress;
    detail.field(fieldOf(q, QStringLiteral("Quantidade")), 0, 0.5, 26, kTextPoints, Qt::AlignRight);
    detail.field(fieldOf(q, QStringLiteral("Descr_Prod")), 30, 0.5, 106, kTextPoints);
    detail.field(fieldOf(q, QStringLiteral("Descr_Prod2")), 30, 0.5 + unitsToMm(15), 106, kTextPoints);
    detail.field([&q] { return unitPriceText(q); }, 138, 0.5, 26, kTextPoints, Qt::AlignRight);
    detail.field([&q] { return moneyText(itemTotal(q)); }, 166, 0.5, 26, kTextPoints, Qt::AlignRight);
    for (const auto& c : cols) detail.frame(c.x, 0, c.w, unitsToMm(15)).name = QStringLiteral("Coluna") + c.caption;
    // cols is captured by copy, so beforePrint can find each frame by name and stretch it to the
    // row's height: 15 units, or 31 with Descr_Prod2.
    detail.beforePrint = [s, totals, cols](ReportBand& b) {
        totals->add(money(s->qrImpress, "Quantidade"), money(s->qrImpress, "PrecoUniLiq"),
                    money(s->qrImpress, "PrecoUniLiq"));
        b.height = unitsToMm(value(s->qrImpress, "Descr_Prod2").isEmpty() ? 15 : 31);
        for (const auto& c : cols) b.element(QStringLiteral("Coluna") + c.caption).box.setHeight(b.height);
    };

    // The adjustment caption spans 100 to 156 and its amount 158 to 194, lined up with the Total
    // amount below.
    differenceLine(*r, s, totals, 100, 56, 158, 36);
    ReportBand& summary = r->band(BandKind::Summary, 60);
    summary.label(QStringLiteral("Total:"), 138, 2, 20, 10, true);
    summary.field([s] { return moneyText(storedTotal(s)); }, 158, 2, 36, 10, Qt::AlignRight).bold = true;
    ReportBand& texts =
        summaryTexts(*r, summary, s, QStringLiteral("Sendo o que tínhamos a tratar e prontos para quaisquer esclarecimentos"));
    texts.label(QStringLiteral("Atenciosamente"), 0, 0, kWidth, kTextPoints).name = QStringLiteral("Atenciosamente");
    texts.rule(0, 0, 70).name = QStringLiteral("Assinatura");
    // The place keeps its case here, while the first letter upper-cases it.
    texts.field([s] { return dalvoPlaceAndDate(placeOf(*s), s->tbOrca); }, 0, 0, kWidth, kTextPoints).name =
        QStringLiteral("LocalData");
    // Stacks the texts in order: the closing, Atenciosamente 17 below it, the signature rule 55
    // below that, then place and date 17 below the rule. The band ends 20 below the last.
    texts.beforePrint = [](ReportBand& b) {
        ReportElement& closing = placeSummaryTexts(b);
        ReportElement& regards = b.element(QStringLiteral("Atenciosamente"));
        placeAt(regards, closing.box.top() + unitsToMm(17));
        ReportElement& signature = b.element(QStringLiteral("Assinatura"));
        placeAt(signature, regards.box.top() + unitsToMm(55));
        ReportElement& when = b.element(QStringLiteral("LocalData"));
        placeAt(when, signature.box.top() + unitsToMm(17));
        b.height = when.box.top() + unitsToMm(20);
    };
    productLinesFooter(*r, s);
    return r;
}

}  // namespace plexon::printouts
