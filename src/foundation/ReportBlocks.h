#pragma once
// Blocks that the banded printouts of several modules print alike, over the datasets an editor
// publishes (foundation/PrintoutForms.h): the customer's name, street and city lines, and the
// current branch as the firm's letterhead.
#include <QString>
#include <QtGlobal>

namespace plexon::db {
class Dataset;
}

namespace plexon::print {
struct ReportBand;
}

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

}  // namespace plexon::foundation
