#pragma once

#include "reports/report_page.h"

// Lays out the bands of a report on pages: the page header and footer on every page, the
// detail bands one under another in the printing area, a new page when the next one does
// not fit.
namespace corvalle {

struct ReportBands {
    QRect area;                     // the printing area, on the paper
    std::vector<ReportItem> header; // on the paper
    std::vector<ReportItem> footer; // on the paper
    QRect pageNumber;               // where "Page n" goes, on the paper
    ReportFont pageNumberFont = ReportFont::Small;
    quint16 pageNumberAlign = Qt::AlignLeft;
};

// A band: its height and its items, placed relative to the band's top left corner.
struct ReportBand {
    int height = 0;
    std::vector<ReportItem> items;
};

class ReportPager {
public:
    explicit ReportPager(ReportBands bands);

    void add(const ReportBand& detail);

    // The pages completed so far (the one being filled is not among them).
    const ReportPages& completedPages() const { return pages_; }
    // Whether any detail has been placed.
    bool hasPages() const { return !pages_.empty() || started_; }
    // Completes the page being filled and hands over every page.
    ReportPages finish();

private:
    void startPage();
    void completePage();

    ReportBands bands_;
    ReportPages pages_;
    ReportPage current_;
    bool started_ = false;
    int y_ = 0;
};

// The page number as the picture "pPage <<<#p" shows it.
QString pageNumberText(int page);

} // namespace corvalle
