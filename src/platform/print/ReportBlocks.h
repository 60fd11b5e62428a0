#pragma once
// Blocks many printouts build from bands: a memo a band a line, so that a long one runs on to
// the next page, and the line that heads every page a document runs on to.
#include "platform/print/BandedReport.h"

#include <QString>
#include <functional>

namespace plexon::db {
class Dataset;
}

namespace plexon::print {

// A memo under its caption, one band for each of its lines (its caption beside the first, in
// bold, `labelWidth` of `width`, `points` type): a memo longer than what is left of the page
// runs on to the next one line by line, none lost past the page's end. The lines take their own
// height (a wrapped one more); under them `reserved` millimetres are kept whole, and `below`
// more. An empty caption prints nothing; an empty memo takes its room only. The bands are of
// `kind`. The memo is the text given, read when the report is made; its lines are in bold when
// `bold`.
void memoBands(BandedReport& r, const QString& caption, const QString& memo, qreal width, qreal labelWidth,
               qreal reserved, qreal below = 0, BandKind kind = BandKind::Title, bool bold = false, qreal points = 9);

// A memo's lines as printed: a rich-text memo by its paragraphs, a plain one by its line ends
// (LF or CR LF), the line ends after its last line dropped.
QStringList memoTextLines(const QString& memo);

// One line in bold at the top of every page after the first, `width` wide, with a rule under
// it: the document's name and number, so that a sheet a document runs on to names it. `text` is
// read as each page starts.
void continuationLine(BandedReport& r, std::function<QString()> text, qreal width);
// "<name> Nº <number> - continuação", the text of that line.
QString continuationText(const QString& name, const QString& number);
// That line for a document's report: its title and the number `header` (the document's header
// record) holds in `Codigo`, read as each page starts.
void documentContinues(BandedReport& r, db::Dataset& header, qreal width);

}  // namespace plexon::print
