/*
 * Turns field values into report texts through the default QLocale. formatValue chooses by type,
 * sending numbers to formatNumber and dates to formatDate. fieldText reads the current row;
 * fieldOf defers that read to each call, and datasetCursor steps a dataset from its first row to
 * its end.
 */
#include "platform/print/ReportFormat.h"

#include "platform/db/Dataset.h"

#include <QLocale>

namespace plexon::print {

QString formatNumber(double value, const QString& mask)
{
    // Zeros after the point are fixed decimals, hashes optional ones. The number is printed at the
    // full count, and then trailing zeros are trimmed only over the optional places: 2.5 under
    // "#,###,###.###" prints "2,500", then "2,5".
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString after = point < 0 ? QString() : mask.mid(point + 1);
    const int decimals = int(after.count(QLatin1Char('0')));
    const int optional = int(after.count(QLatin1Char('#')));
    QLocale locale;
    if (!mask.contains(QLatin1Char(','))) locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals + optional);
    if (optional == 0) return text;
    // "#" after the point: a decimal printed only when it is not a trailing zero.
    int drop = 0;
    while (drop < optional && text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
        ++drop;
    }
    // When no decimals are fixed and every optional one was a zero, the separator left at the end
    // goes too. 3.0 under "0.##" gives "3,00", then "3,", then "3".
    if (decimals == 0 && drop == optional) text.chop(locale.decimalPoint().size());
    return text;
}

QString weekdayName(const QDate& date)
{
    return date.isValid() ? QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat) : QString();
}

QString formatDate(const QDate& date, const QString& mask)
{
    if (!date.isValid()) return {};
    if (mask == kMaskWeekday) return weekdayName(date);
    QString qtMask = mask.isEmpty() ? kMaskDate : mask;
    // To QLocale "mm" means minutes, so the mask's month "mm" is raised to "MM", and "mmmm"
    // becomes "MMMM", the month's name.
    qtMask.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    // Through the locale: QDate::toString would spell month and weekday names in English.
    return QLocale().toString(date, qtMask);
}

QString formatValue(const QVariant& value, const QString& mask)
{
    if (value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return mask.isEmpty() ? QLocale().toString(value.toDouble()) : formatNumber(value.toDouble(), mask);
        case QMetaType::Int:
        case QMetaType::LongLong:
            // An integer without a mask prints plainly, with no group separator.
            return mask.isEmpty() ? value.toString() : formatNumber(value.toDouble(), mask);
        case QMetaType::QDate:
            return formatDate(value.toDate(), mask);
        case QMetaType::QDateTime:
            return formatDate(value.toDateTime().date(), mask);
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        default:
            return value.toString();
    }
}

QString fieldText(db::Dataset& dataset, const QString& field, const QString& mask)
{
    if (!dataset.active() || dataset.isEmpty()) return {};
    return formatValue(dataset.fieldByName(field).value(), mask);
}

std::function<QString()> fieldOf(db::Dataset& dataset, const QString& field, const QString& mask)
{
    return [&dataset, field, mask] { return fieldText(dataset, field, mask); };
}

ReportCursor datasetCursor(db::Dataset& dataset)
{
    ReportCursor c;
    c.first = [&dataset] {
        if (!dataset.active()) return false;
        dataset.first();
        return !dataset.isEmpty();
    };
    c.next = [&dataset] {
        dataset.next();
        return !dataset.eof();
    };
    return c;
}

}  // namespace plexon::print
