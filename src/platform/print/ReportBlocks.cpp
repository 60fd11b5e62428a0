/*
 * Adds bands to a BandedReport. memoBands turns a memo into one band per text line, each as tall
 * as richTextHeightMm measures it, with the caption on the first band, and then pads to a reserved
 * height. continuationLine and documentContinues add a page-header band that shows only on later
 * pages.
 */
#include "platform/print/ReportBlocks.h"

#include "platform/print/ReportFormat.h"

#include <QTextDocument>

namespace plexon::print {

QStringList memoTextLines(const QString& memo)
{
    QString text = memo;
    // HTML memos are turned into plain text first; other text is kept as it is.
    if (Qt::mightBeRichText(memo)) {
        QTextDocument doc;
        doc.setHtml(memo);
        text = doc.toPlainText();
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void memoBands(BandedReport& r, const QString& caption, const QString& memo, qreal width, qreal labelWidth,
               qreal reserved, qreal below, BandKind kind, bool bold, qreal points)
{
    const qreal lineWidth = width - labelWidth;
    // An empty memo gives a single band of reserved plus below, holding only the caption.
    if (memo.isEmpty()) {
        ReportBand& band = r.band(kind, reserved + below);
        if (!caption.isEmpty()) band.label(caption, 0, 0, labelWidth, points, true);
        return;
    }
    qreal taken = 0;
    const QStringList lines = memoTextLines(memo);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A blank line keeps its height, as it does inside one text.
        const QString plain = lines[i].isEmpty() ? QStringLiteral(" ") : lines[i];
        // Bold lines are escaped so that "<" or "&" in the memo prints as text.
        const QString text = bold ? QStringLiteral("<b>") + plain.toHtmlEscaped() + QStringLiteral("</b>") : plain;
        const qreal height = richTextHeightMm(text, points, lineWidth);
        ReportBand& band = r.band(kind, height);
        if (i == 0 && !caption.isEmpty()) band.label(caption, 0, 0, labelWidth, points, true);
        ReportElement& line = band.richText([text] { return text; }, labelWidth, 0, lineWidth, points);
        line.box.setHeight(height);
        // pushesBelow is set along with the measured box height, so a line's height moves what
        // follows it.
        line.pushesBelow = true;
        taken += height;
    }
    // Pads only up to the reserved height, plus below. With reserved 20, lines totalling 12 and
    // below 3, the band is 11 tall; lines totalling 25 give 3.
    if (const qreal rest = qMax(0.0, reserved - taken) + below; rest > 0) r.band(kind, rest);
}

void continuationLine(BandedReport& r, std::function<QString()> text, qreal width)
{
    ReportBand& b = r.band(BandKind::PageHeader, 7);
    // A band 7 tall that shows only on pages after the first: a bold 9-point field, with a rule at
    // 5.
    b.laterPagesOnly = true;
    b.field(std::move(text), 0, 0, width, 9).bold = true;
    b.rule(0, 5, width);
}

QString continuationText(const QString& name, const QString& number)
{
    return name + QStringLiteral(" Nº ") + number + QStringLiteral(" - continuação");
}

void documentContinues(BandedReport& r, db::Dataset& header, qreal width)
{
    // The header is held by reference and read when the band is drawn, so it shows the current
    // record's "Codigo"; the title is copied now. header must outlive the report's drawing.
    continuationLine(
        r, [&header, name = r.title()] { return continuationText(name, fieldText(header, QStringLiteral("Codigo"))); },
        width);
}

}  // namespace plexon::print
