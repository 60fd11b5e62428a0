#pragma once
// Blocks that the banded printouts of several modules print alike, over the datasets an editor
// publishes (foundation/PrintoutForms.h): the customer's name, street and city lines, the
// current branch as the firm's letterhead, and the amount lines between the printed items and
// the document's total.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace plexon::core {
class Currency;
class PrintedTotals;
}  // namespace plexon::core

namespace plexon::db {
class Dataset;
}

namespace plexon::print {
class BandedReport;
struct ReportBand;
}  // namespace plexon::print

namespace plexon::foundation {

// Width of a printout's lines in millimetres: A4 less two margins of 10 mm.
inline constexpr qreal kReportWidth = 190;

// The customer (`tbCli`): name in bold, then "street, number" and "city/state  Fone: phone",
// from `y`, in `pontos` points.
void blocoCliente(print::ReportBand& b, db::Dataset& cliente, qreal y, qreal pontos = 10);

// The branch (`TFilial`): name in 14 points, then street, city and registration lines in 12.
void blocoFilial(print::ReportBand& b, db::Dataset& filial, qreal y);

// The branch's street: "street, number", the complement when there is one, and the district
// after `antesBairro` when there is one.
QString ruaFilial(db::Dataset& filial, const QString& antesBairro);

// Where a summary's amount lines go: a rule over each (none when its width is 0), the caption
// right-aligned in its column, the amount (two decimals, thousands grouped) right-aligned in its
// own.
struct AmountColumns {
    qreal ruleX, ruleWidth;
    qreal captionX, captionWidth;
    qreal amountX, amountWidth;
    qreal points = 9;
    qreal top = 1.5;  // of the texts in their band
};
// The lines between the printed items and the document's total, each a summary band printed
// only when its amount is not zero: the discount of the printed lines (`discountCaption`) and
// what still lies between the printed figures and `storedTotal` (core::PrintedTotals::differenceCaption).
void adjustmentLines(print::BandedReport& r, const AmountColumns& c, const std::shared_ptr<core::PrintedTotals>& totals,
                     std::function<core::Currency()> storedTotal,
                     const QString& discountCaption = QStringLiteral("Desconto "));

}  // namespace plexon::foundation
