/*
 * Builds the blocks that several banded reports share: a customer's name and address lines, a
 * branch's letterhead, and the summary lines for the discount and for the difference from the
 * stored total. Most field texts are lambdas that hold the dataset by reference and read it when
 * the report calls them, so the datasets must outlive the report.
 */
#include "foundation/ReportBlocks.h"

#include "core/PrintedTotals.h"
#include "platform/db/Dataset.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"

namespace plexon::foundation {

namespace {

using print::fieldText;

// Street then number, e.g. "Rua A" and "12" give "Rua A, 12".
QString ruaCliente(db::Dataset& c)
{
    return fieldText(c, QStringLiteral("ENDERECO")) + QStringLiteral(", ") + fieldText(c, QStringLiteral("NUMERO"));
}

// City/state, then the first phone after two spaces, e.g. "Campinas/SP  Fone: 3333-0000".
QString cidadeCliente(db::Dataset& c)
{
    return fieldText(c, QStringLiteral("CIDADE")) + QStringLiteral("/") + fieldText(c, QStringLiteral("ESTADO")) +
           QStringLiteral("  Fone: ") + fieldText(c, QStringLiteral("TELEFONE1"));
}

}  // namespace

// The complement follows after a space and the district after `antesBairro`, each only when not
// blank; ", " with complement "Sala 2" and district "Centro" gives "Rua B, 5 Sala 2, Centro".
QString ruaFilial(db::Dataset& f, const QString& antesBairro)
{
    QString s =
        fieldText(f, QStringLiteral("FIL_ENDERE")) + QStringLiteral(", ") + fieldText(f, QStringLiteral("FIL_NUMERO"));
    const QString complemento = fieldText(f, QStringLiteral("FIL_COMPLE"));
    if (!complemento.isEmpty()) s += QStringLiteral(" ") + complemento;
    const QString bairro = fieldText(f, QStringLiteral("FIL_BAIRRO"));
    if (!bairro.isEmpty()) s += antesBairro + bairro;
    return s;
}

// Three lines of the full report width, 5 units apart from `y`, the name in bold, all at `pontos`.
void blocoCliente(print::ReportBand& b, db::Dataset& cliente, qreal y, qreal pontos)
{
    b.field(print::fieldOf(cliente, QStringLiteral("NOME")), 0, y, kReportWidth, pontos).bold = true;
    b.field([&cliente] { return ruaCliente(cliente); }, 0, y + 5, kReportWidth, pontos);
    b.field([&cliente] { return cidadeCliente(cliente); }, 0, y + 10, kReportWidth, pontos);
}

// Name at 14 points, then three lines at 12 points, 7, 13 and 19 units below `y`.
void blocoFilial(print::ReportBand& b, db::Dataset& f, qreal y)
{
    b.field(print::fieldOf(f, QStringLiteral("NOME")), 0, y, kReportWidth, 14).bold = true;
    b.field([&f] { return ruaFilial(f, QStringLiteral(", ")); }, 0, y + 7, kReportWidth, 12);
    b.field(
        [&f] {
            return fieldText(f, QStringLiteral("FIL_CEP")) + QStringLiteral(" - ") +
                   fieldText(f, QStringLiteral("FIL_CIDADE")) + QStringLiteral(" - ") +
                   fieldText(f, QStringLiteral("FIL_ESTADO")) + QStringLiteral(" - Fone: ") +
                   fieldText(f, QStringLiteral("FIL_FONE"));
        },
        0, y + 13, kReportWidth, 12);
    b.field(
        [&f] {
            return QStringLiteral("CNPJ: ") + fieldText(f, QStringLiteral("CGC")) + QStringLiteral("  -  ") +
                   QStringLiteral("Insc.Est.: ") + fieldText(f, QStringLiteral("INSCEST"));
        },
        0, y + 19, kReportWidth, 12);
}

// Adds one summary band per line, each as tall as `c.top` plus half the point size, with a rule
// above when `c.ruleWidth` is positive.
void adjustmentLines(print::BandedReport& r, const AmountColumns& c, const std::shared_ptr<core::PrintedTotals>& totals,
                     std::function<core::Currency()> storedTotal, const QString& discountCaption)
{
    using core::Currency;
    using print::ReportBand;
    const std::pair<std::function<QString()>, std::function<Currency()>> lines[] = {
        {[discountCaption] { return discountCaption; }, [totals] { return totals->document().discount(); }},
        {[totals, storedTotal] { return totals->differenceCaption(storedTotal()) + QLatin1Char(' '); },
         [totals, storedTotal] { return totals->difference(storedTotal()); }},
    };
    for (const auto& [caption, amount] : lines) {
        ReportBand& b = r.band(print::BandKind::Summary, c.top + c.points * 0.5);
        if (c.ruleWidth > 0) b.rule(c.ruleX, 0.5, c.ruleWidth);
        b.field(caption, c.captionX, c.top, c.captionWidth, c.points, Qt::AlignRight);
        b.field([amount] { return amount().toString(2, true); }, c.amountX, c.top, c.amountWidth, c.points,
                Qt::AlignRight);
        // Decided as each band prints: a zero amount hides its line, so a document with no
        // discount and no difference prints neither.
        b.beforePrint = [amount](ReportBand& band) { band.enabled = amount() != Currency(); };
    }
}

}  // namespace plexon::foundation
