#pragma once
// What a reader rejects on a laid-out page beyond texts over texts: a text crossed by a rule, a
// frame's edge or a picture; a text in type below 6 points; a text cut with "…" where its box is
// not a fixed one before its type came down to 6 points; amounts that touch; a page that continues a list without its captions; a page that ends with a caption or a
// group's heading and no row under it; a list's last row alone on a page of its own.
#include <QString>
#include <QStringList>

namespace plexon::print {
class BandedReport;
}

namespace plexon::test {

// One line per fault, "<document>, page n: ..." as the layout check's.
QStringList readerFaults(const print::BandedReport& report, const QString& document);

}  // namespace plexon::test
