#pragma once
// The two reports of the level family over the item query left by the walk: Rep1, the quote
// letter (letterhead, place and date, customer block, opening text, the rows with or without
// values, what the lines' rounding leaves, the total, payment, delivery term, observations, the
// closing line), and Rep2, the
// production sheet (letterhead, rows with quantities only, delivery term, technical
// observations). Positions are the layouts' 96-to-the-inch units.
#include "printouts/FirmLayoutSettings.h"
#include "printouts/LevelLetterRows.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace plexon::db {
class Dataset;
class Query;
}  // namespace plexon::db
namespace plexon::print {
class BandedReport;
}

namespace plexon::printouts {

struct LevelFamilyMember;

// What the reports read; every dataset must stay open while the report is laid out and shown.
struct LevelReportSources {
    const LevelFamilyMember& member;
    db::Query& qrImpr;
    db::Dataset& tbOrca;
    db::Dataset& tbOrca2;
    db::Dataset& tbCli;
    db::Dataset& TVencto;
    db::Dataset& TFilial;
    FirmLayoutSettings layout;
    QString openingText;
    LetterRows rows;  // the quote's rows printed without value
};

std::unique_ptr<print::BandedReport> levelQuoteReport(std::shared_ptr<const LevelReportSources> sources);
std::unique_ptr<print::BandedReport> levelProductionSheet(std::shared_ptr<const LevelReportSources> sources);

// "BLUMENAU,  05 DE MARÇO DE 2024": the place, a comma and the date spelt out in capitals.
QString placeAndDateLine(const QString& place, const QDate& date);

// The five lines of the customer block below the name: contact, phones, (blank), e-mail, town;
// an empty text for a line not printed.
QStringList quoteCustomerLines(db::Dataset& tbOrca, db::Dataset& tbCli);

// Design tops of the customer block and of the opening text's caption.
inline constexpr qreal kCustomerBlockTop = 191;
inline constexpr qreal kCustomerLineStep = 15;
inline constexpr qreal kOpeningCaptionGap = 10;

}  // namespace plexon::printouts
