/*
 * Keeps an ordered list of banded reports, some owned and some only borrowed, and treats them as
 * one run of pages. layout lays each report out and sums the page counts; paged gives a draw
 * callback that paints every report's pages in order, each on a new device page.
 */
#include "platform/print/ReportDocument.h"

#include "platform/print/BandedReport.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace plexon::print {

ReportDocument::ReportDocument(QString title) : title_(std::move(title)) {}
ReportDocument::~ReportDocument() = default;

ReportDocument& ReportDocument::append(BandedReport& report)
{
    reports_.push_back(&report);
    return *this;
}

ReportDocument& ReportDocument::append(std::unique_ptr<BandedReport> report)
{
    owned_.push_back(std::move(report));
    // owned_ keeps the report alive, while reports_ holds the same pointer, so both overloads add
    // to one order.
    return append(*owned_.back());
}

int ReportDocument::layout()
{
    for (BandedReport* r : reports_) r->layout();
    return pageCount();
}

int ReportDocument::pageCount() const
{
    int pages = 0;
    for (const BandedReport* r : reports_) pages += r->pageCount();
    return pages;
}

PagedDocument ReportDocument::paged() const
{
    PagedDocument d;
    d.title = title_;
    d.pageLayout = reports_.empty() ? ReportPage().pageLayout() : reports_.front()->page.pageLayout();
    // The lambda copies the pointer list, so a report appended after paged() is not drawn.
    d.draw = [reports = reports_](QPainter& painter, QPagedPaintDevice& device) {
        const qreal dotsPerMm = device.logicalDpiX() / kMmPerInch;
        bool first = true;
        for (const BandedReport* r : reports) {
            for (int page = 0; page < r->pageCount(); ++page) {
                if (!first) device.newPage();
                first = false;
                r->paintPage(painter, page, dotsPerMm);
            }
        }
    };
    return d;
}

}  // namespace plexon::print
