#pragma once
// The layout check of laid-out reports: on every page, no two texts whose ink overlaps and no
// text past the printable area. It works on the report's placed elements, not on pixels.
#include "platform/print/ReportOutput.h"

#include <QString>
#include <QStringList>

namespace plexon::print {
class BandedReport;
class ReportDocument;
}  // namespace plexon::print

namespace plexon::test {

// One line per fault: "<document>, page n: <element> over <element>" or "... past the page".
// An element is told by its name, or else by its text.
QStringList layoutFaults(const print::BandedReport& report, const QString& document);
QStringList layoutFaults(const print::ReportDocument& document);

// The pages of a laid-out report after its first that do not say whose they are: what heads the
// page (its page header, or the band that opened it: a copy, a part) does not hold both the
// first word of `name` (in any case) and `number` as a word of its own. "page n" for each.
QStringList unnamedPages(const print::BandedReport& report, const QString& name, const QString& number);

// While it lives, every document laid out for output is checked and its faults gathered.
class LayoutWatch {
public:
    LayoutWatch();
    ~LayoutWatch();
    LayoutWatch(const LayoutWatch&) = delete;
    LayoutWatch& operator=(const LayoutWatch&) = delete;

    QString context;        // put before the document's title in the faults (the form, the choice)
    QStringList faults;
    QStringList documents;  // the titles of the documents checked, in order
private:
    print::LayoutObserver previous_;
};

}  // namespace plexon::test
