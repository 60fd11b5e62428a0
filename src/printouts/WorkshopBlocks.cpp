/*
 * Builds the report pieces that the workshop printouts share: customer lines, captioned fields,
 * one band per trip, technician lists and item groups by type. Most values are handed to bands as
 * closures that read the datasets when the band prints, so a printed text follows the row the
 * dataset stands on at that moment, not the row it stood on when the band was built. tripBlocks,
 * techniciansOfAllTrips and anyDiscount move the cursor of the dataset they are given. Technician
 * names are looked up by key in a table, which is opened on first use.
 */
#include "printouts/WorkshopBlocks.h"

#include "core/Currency.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportFormat.h"
#include "printouts/Letterheads.h"

#include <QSet>
#include <QTime>

namespace plexon::printouts {

using namespace print;

namespace {

// Display mask for the odometer readings: thousands grouped, no decimals.
const QString kMaskOdometer = QStringLiteral("###,##0");

// A time that is not valid prints as empty text, not as "00:00".
QString tripTime(db::Dataset& trip, const char* field)
{
    const QTime t = trip.fieldByName(QLatin1String(field)).asTime();
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
}

// Reads the three technician fields in order and skips codes of zero or below. A code repeated
// within one trip is kept each time.
QList<int> tripTechnicianCodes(db::Dataset& trip)
{
    QList<int> codes;
    for (const char* f : {"Tecnico1", "Tecnico2", "Tecnico3"})
        if (const int code = trip.fieldByName(QLatin1String(f)).asInteger(); code > 0) codes << code;
    return codes;
}

// Guard used before every cursor walk: a closed dataset and an empty one both count as having no
// rows.
bool hasRow(db::Dataset& d)
{
    return d.active() && !d.isEmpty();
}

// Puts the trips on their `index`-th row (0-based); false when there is no such row.
bool tripAt(db::Dataset& trips, int index)
{
    // Each call starts again from the first row, so reaching row n takes n steps. Hitting eof
    // while stepping means the dataset holds fewer than index + 1 rows.
    if (!hasRow(trips)) return false;
    trips.first();
    for (int i = 0; i < index && !trips.eof(); ++i) trips.next();
    return !trips.eof();
}

}  // namespace

// For the walk-in customer the lines come from tbOrca2. Otherwise `filled` adds a separator only
// when its field has text, so a missing part leaves no stray separator. For example, ENDERECO "Rua
// A", NUMERO "10", an empty COMPLEMENTO and BAIRRO "Centro" give "Rua A, 10 - Centro".
CustomerLines workshopCustomerLines(db::Dataset& tbCli, db::Dataset& tbOrca2)
{
    if (fieldText(tbCli, QStringLiteral("NOME")) == kWalkInCustomer)
        return {fieldText(tbOrca2, QStringLiteral("Nome_Clifor")), fieldText(tbOrca2, QStringLiteral("End_Clifor")), {}};
    auto filled = [&tbCli](const char* field, const QString& prefix) {
        const QString v = fieldText(tbCli, QLatin1String(field));
        return v.isEmpty() ? QString() : prefix + v;
    };
    return {fieldText(tbCli, QStringLiteral("NOME")) + QStringLiteral(" - ") + fieldText(tbCli, QStringLiteral("Cod_Clifor")),
            fieldText(tbCli, QStringLiteral("ENDERECO")) + QStringLiteral(", ") + fieldText(tbCli, QStringLiteral("NUMERO")) +
                filled("COMPLEMENTO", QStringLiteral(" ")) + filled("BAIRRO", QStringLiteral(" - ")),
            fieldText(tbCli, QStringLiteral("CIDADE")) + QLatin1Char('/') + fieldText(tbCli, QStringLiteral("ESTADO")) +
                QStringLiteral("  Fone: ") + fieldText(tbCli, QStringLiteral("TELEFONE1"))};
}

// The value starts where the caption ends and takes the rest of the width. For example, x 0, width
// 95 and labelWidth 24 put the value at 24 with a width of 71.
void captionedField(ReportBand& b, const QString& label, std::function<QString()> value, qreal x, qreal y, qreal width,
                    qreal labelWidth)
{
    b.label(label, x, y, labelWidth, 9, true);
    b.field(std::move(value), x + labelWidth, y, width - labelWidth, 9);
}

// Each line's closure rebuilds all three lines through workshopCustomerLines and picks one of them
// through the member pointer, so every line reads the rows current at print time. All three lines
// are indented by the caption's width.
void customerBlock(ReportBand& b, db::Dataset& tbCli, db::Dataset& tbOrca2, qreal y, qreal width, qreal step)
{
    constexpr qreal kIndent = 20;
    b.label(QStringLiteral("Cliente: "), 0, y, kIndent, 9, true);
    auto line = [&tbCli, &tbOrca2](QString CustomerLines::*which) {
        return [&tbCli, &tbOrca2, which] { return workshopCustomerLines(tbCli, tbOrca2).*which; };
    };
    b.field(line(&CustomerLines::customer), kIndent, y, width - kIndent, 9).bold = true;
    b.field(line(&CustomerLines::address), kIndent, y + step, width - kIndent, 9);
    b.field(line(&CustomerLines::town), kIndent, y + 2 * step, width - kIndent, 9);
}

// Rejects a null or invalid time, and an end at or before the start, which also rules out lunches
// that cross midnight. For example, 12:00 to 13:30 is 5400 seconds, which prints as "01:30 H".
QString lunchDuration(const QVariant& start, const QVariant& end)
{
    const QTime from = start.toTime(), to = end.toTime();
    if (start.isNull() || end.isNull() || !from.isValid() || !to.isValid() || to <= from) return {};
    return QTime(0, 0).addSecs(from.secsTo(to)).toString(QStringLiteral("hh:mm")) + QStringLiteral(" H");
}

// Opens the table if it is closed. A successful findKey leaves the table on the technician's
// record, and the name is read from that record.
QString technicianName(db::Table& tbTecn, int code)
{
    if (code <= 0) return {};
    if (!tbTecn.active()) tbTecn.open();
    return tbTecn.findKey({code}) ? tbTecn.fieldByName(QStringLiteral("Nome")).asString() : QString();
}

// Codes with no name found are dropped, so the joined text never holds an empty slot such as
// "A//B".
QString tripTechnicians(db::Dataset& trip, db::Table& tbTecn)
{
    QStringList names;
    for (int code : tripTechnicianCodes(trip))
        if (const QString n = technicianName(tbTecn, code); !n.isEmpty()) names << n;
    return names.join(QLatin1Char('/'));
}

// Names keep the order in which they first appear across the trips. A code whose name is not found
// is not recorded in `listed`, so it is looked up again on every later trip. The walk leaves
// `trips` at eof.
QString techniciansOfAllTrips(db::Dataset& trips, db::Table& tbTecn)
{
    QStringList names;
    QSet<int> listed;
    if (!hasRow(trips)) return {};
    for (trips.first(); !trips.eof(); trips.next())
        for (int code : tripTechnicianCodes(trips)) {
            if (listed.contains(code)) continue;
            if (const QString n = technicianName(tbTecn, code); !n.isEmpty()) {
                names << n;
                listed.insert(code);
            }
        }
    return names.join(QLatin1Char('/'));
}

// The number of trip bands is fixed when the report is built. When each band prints, its
// beforePrint moves `trips` to row i before the band's field closures read that row. A band whose
// row no longer exists disables itself, and `eachTrip` runs only for bands that print.
void tripBlocks(BandedReport& r, db::Dataset& trips, db::Table& tbTecn, qreal width, std::function<void()> eachTrip,
                const QString& title)
{
    ReportBand& caption = r.band(BandKind::Summary, 9);
    caption.label(title, 0, 2, width, 10, true);
    caption.rule(0, 8, width);
    // Counted once, at build time: rows added later are not printed, and rows removed later leave
    // their bands disabled by tripAt.
    const int count = hasRow(trips) ? trips.recordCount() : 0;
    for (int i = 0; i < count; ++i) {
        ReportBand& b = r.band(BandKind::Summary, 24);
        // Three equal columns; a width of 195 gives columns 65 mm wide.
        const qreal third = width / 3;
        // The caption and the value share one field, joined by a space, so the caption needs no
        // width of its own.
        auto pair = [&b](const QString& label, std::function<QString()> value, qreal x, qreal y, qreal w) {
            b.field([label, value] { return label + QLatin1Char(' ') + value(); }, x, y, w, 9);
        };
        pair(QStringLiteral("Data:"), fieldOf(trips, QStringLiteral("Data"), kMaskDate), 0, 1, third);
        pair(QStringLiteral("Veículo:"), fieldOf(trips, QStringLiteral("Veiculo")), third, 1, 2 * third);
        const std::pair<const char*, const char*> odometers[] = {
            {"Km Saída Empresa:", "KmSaiEmp"}, {"Km Chegada Cliente:", "KmCheCli"}, {"Km Chegada Empresa:", "KmCheEmp"}};
        for (int k = 0; k < 3; ++k)
            pair(QString::fromUtf8(odometers[k].first), fieldOf(trips, QLatin1String(odometers[k].second), kMaskOdometer),
                 k * third, 6, third);
        const std::pair<const char*, const char*> times[] = {{"Saída Empresa:", "HrSaiEmp"},
                                                             {"Chegada Cliente:", "HrCheCli"},
                                                             {"Saída Cliente:", "HrSaiCli"},
                                                             {"Chegada Empresa:", "HrCheEmp"}};
        // The four times take quarter widths; a width of 195 gives 48.75 mm each.
        for (int k = 0; k < 4; ++k)
            pair(QString::fromUtf8(times[k].first), [&trips, f = times[k].second] { return tripTime(trips, f); },
                 k * width / 4, 11, width / 4);
        pair(QStringLiteral("Almoço:"),
             [&trips] {
                 return lunchDuration(trips.fieldByName(QStringLiteral("HrIniAlmoco")).value(),
                                      trips.fieldByName(QStringLiteral("HrFimAlmoco")).value());
             },
             0, 16, third);
        pair(QStringLiteral("Técnico(s):"), [&trips, &tbTecn] { return tripTechnicians(trips, tbTecn); }, third, 16,
             2 * third);
        b.rule(0, 22, width);
        // Captures i by value and `trips` by reference, so the dataset must outlive the report.
        b.beforePrint = [&trips, i, eachTrip](ReportBand& band) {
            band.enabled = tripAt(trips, i);
            if (band.enabled && eachTrip) eachTrip();
        };
    }
}

// Only the exact text "Peca" counts as a part; any other TipoItem is captioned as a service.
bool isPart(db::Dataset& items)
{
    return fieldText(items, QStringLiteral("TipoItem")) == QLatin1String("Peca");
}

QString itemGroupCaption(db::Dataset& items)
{
    return isPart(items) ? QStringLiteral("Materiais ") : QStringLiteral("Serviços  ");
}

// Every column caption is marked listCaption. A column that does not wrap gets a single field. A
// column that wraps gets rich text whose box fills the line below its 0.5 offset and pushes what
// follows down as the text grows. The rule sits 5 below the captions' top.
void itemColumns(ReportBand& captions, qreal top, ReportBand& line, const std::vector<ItemColumn>& columns, qreal width)
{
    for (const ItemColumn& c : columns) {
        ReportElement& caption = captions.label(c.caption, c.x, top, c.width, 9, true);
        caption.align = c.align;
        caption.listCaption = true;
        if (!c.wraps) {
            line.field(c.value, c.x, 0.5, c.width, 9, c.align);
            continue;
        }
        ReportElement& text = line.richText(c.value, c.x, 0.5, c.width, 9);
        text.box.setHeight(qMax(0.0, line.height - 0.5));
        text.pushesBelow = true;
    }
    captions.rule(0, top + 5, width).listCaption = true;
}

// Drives the report over `items` and starts a group whenever TipoItem changes. The header band
// holds both the group caption and the column captions, and the caller receives the detail band so
// it can hook per-line work to it.
ReportBand& itemTypeGroups(BandedReport& r, db::Dataset& items, const std::vector<ItemColumn>& columns, qreal width)
{
    r.cursor = datasetCursor(items);
    r.groupKey = [&items] { return QVariant(fieldText(items, QStringLiteral("TipoItem"))); };
    ReportBand& header = r.band(BandKind::GroupHeader, 12);
    header.field([&items] { return itemGroupCaption(items); }, 0, 1.5, 60, 10).bold = true;
    ReportBand& line = r.band(BandKind::Detail, 5);
    itemColumns(header, 6.5, line, columns, width);
    return line;
}

// Prices are compared as Currency values rather than raw floats. The walk stops at the first
// differing row and leaves `items` there; when no row differs it ends at eof.
bool anyDiscount(db::Dataset& items)
{
    if (!hasRow(items)) return false;
    auto price = [&items](const char* f) { return core::Currency::fromDouble(items.fieldByName(QLatin1String(f)).asFloat()); };
    for (items.first(); !items.eof(); items.next())
        if (price("PrecoUniLiq") != price("PrecoUniBru")) return true;
    return false;
}

}  // namespace plexon::printouts
