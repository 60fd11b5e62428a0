#pragma once
// Display masks of report fields, and report fields and rows read from datasets.
//  - Numbers: "#,###,##0.00" groups thousands and keeps two decimals ("1.234,56" in Portuguese);
//    the count of "0" after the point gives the decimals, each "#" after it one more decimal
//    printed only when it is not a trailing zero ("#,###,###.###": "2,5"), a "," asks for grouping.
//  - Dates: "dd/mm/yyyy" (month as "mm", as the masks of the layouts are written), "mmmm" for
//    the month's name ("março"), "dddd" for the weekday's ("segunda-feira"); times as "hh:mm:ss".
// Texts follow the program's locale.
#include "platform/print/BandedReport.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace plexon::db {
class Dataset;
}

namespace plexon::print {

QString formatNumber(double value, const QString& mask);
QString formatDate(const QDate& date, const QString& mask);
QString weekdayName(const QDate& date);
// A value by its type: numbers and dates through their mask, anything else as text; an empty
// text for null.
QString formatValue(const QVariant& value, const QString& mask = {});

// The text of a dataset's field as the report places it (empty when the dataset is closed or
// has no row), through an optional mask.
QString fieldText(db::Dataset& dataset, const QString& field, const QString& mask = {});
// The same as a value read whenever the element is placed.
std::function<QString()> fieldOf(db::Dataset& dataset, const QString& field, const QString& mask = {});

// The rows of a dataset from its first to its end.
ReportCursor datasetCursor(db::Dataset& dataset);

inline const QString kMaskMoney = QStringLiteral("#,###,##0.00");
inline const QString kMaskDate = QStringLiteral("dd/mm/yyyy");
inline const QString kMaskWeekday = QStringLiteral("dddd");

}  // namespace plexon::print
