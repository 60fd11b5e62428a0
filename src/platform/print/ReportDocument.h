#pragma once
// Several banded reports as one document: laid out one after the other, each from a new page
// and numbering its own pages, on the page set-up of the first. The document is previewed,
// printed and written as one (one preview window, one print job, one PDF file).
#include "platform/print/PagedDocument.h"

#include <QString>
#include <memory>
#include <vector>

namespace plexon::print {

class BandedReport;

class ReportDocument {
public:
    explicit ReportDocument(QString title = {});
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Adds a report after those already there; a report added by reference must outlive the
    // document.
    ReportDocument& append(BandedReport& report);
    ReportDocument& append(std::unique_ptr<BandedReport> report);

    const QString& title() const { return title_; }
    const std::vector<BandedReport*>& reports() const { return reports_; }
    // Lays out every report; returns the pages of all of them.
    int layout();
    int pageCount() const;
    // The laid-out pages as a document to draw.
    PagedDocument paged() const;

private:
    QString title_;
    std::vector<BandedReport*> reports_;
    std::vector<std::unique_ptr<BandedReport>> owned_;
};

}  // namespace plexon::print
