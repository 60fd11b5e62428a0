#pragma once
// Blocks the workshop printouts share: the customer's three lines (the walk-in customer's from
// the document's complement), the trips of a service order (odometers, four times, lunch, the
// technicians joined by "/"), the technicians of all trips, and the items grouped by type under
// "Materiais " / "Serviços  " with the discount check of the summaries.
#include "platform/print/ReportBlocks.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace plexon::db {
class Dataset;
class Table;
}  // namespace plexon::db
namespace plexon::print {
enum class BandKind;
class BandedReport;
struct ReportBand;
struct ReportElement;
}  // namespace plexon::print

namespace plexon::printouts {

// Customer line ("name - code"), address line and town line ("town/state  Fone: phone"); for
// the walk-in customer the complement's name and address and an empty town line.
struct CustomerLines {
    QString customer, address, town;
};
CustomerLines workshopCustomerLines(db::Dataset& tbCli, db::Dataset& tbOrca2);

// A caption in bold and the value after it (9 points), `labelWidth` of `width` for the caption.
void captionedField(print::ReportBand& b, const QString& label, std::function<QString()> value, qreal x, qreal y,
                    qreal width, qreal labelWidth);
// "Cliente: " over the customer, address and town lines, from `y`, lines `step` apart.
void customerBlock(print::ReportBand& b, db::Dataset& tbCli, db::Dataset& tbOrca2, qreal y, qreal width,
                   qreal step = 4.5);

// "hh:mm H" from the start to the end of lunch; empty unless both are filled and the end is
// after the start.
QString lunchDuration(const QVariant& start, const QVariant& end);

// The technician's name, or an empty text for a code of 0 or one the table does not hold.
QString technicianName(db::Table& tbTecn, int code);
// The names of the current trip's Tecnico1 to Tecnico3, joined by "/".
QString tripTechnicians(db::Dataset& trip, db::Table& tbTecn);
// The names of the technicians of every trip, each technician once (by code), joined by "/".
QString techniciansOfAllTrips(db::Dataset& trips, db::Table& tbTecn);

// The trips block: its caption and one band per trip of
// `trips` (the rows it holds when the report is built), `width` millimetres wide. `eachTrip` is
// called as each trip's band is placed, the trips standing on it.
void tripBlocks(print::BandedReport& r, db::Dataset& trips, db::Table& tbTecn, qreal width,
                std::function<void()> eachTrip = {},
                const QString& caption = QStringLiteral("QUILOMETRAGENS/HORÁRIOS/ASSISTENTES"));

// "Materiais " for parts, "Serviços  " for services.
QString itemGroupCaption(db::Dataset& items);
bool isPart(db::Dataset& items);

// One column of the item lines: a caption and the text of the current row.
struct ItemColumn {
    QString caption;
    qreal x, width;
    std::function<QString()> value;
    Qt::Alignment align = Qt::AlignLeft;
    // A text longer than the column goes on to the lines below, the row growing with it (a
    // description, a reference), rather than in smaller type.
    bool wraps = false;
};
// The columns' captions in `captions` from `top`, with a rule under them, and their values on
// `line` (9 points; a column that wraps as a memo that grows the line).
void itemColumns(print::ReportBand& captions, qreal top, print::ReportBand& line, const std::vector<ItemColumn>& columns,
                 qreal width);

// The items in groups by `TipoItem`: the group header (caption and column captions) and one
// line per item. Returns the item band.
print::ReportBand& itemTypeGroups(print::BandedReport& r, db::Dataset& items, const std::vector<ItemColumn>& columns,
                                  qreal width);

// Whether any item's net unit price differs from its gross one (walks the items).
bool anyDiscount(db::Dataset& items);

}  // namespace plexon::printouts
