/*
 * Fills pages from top to bottom with detail bands. A page starts with the header when its first
 * band arrives, and gets its footer and number when the next band does not fit or finish() is
 * called. Without any detail there are no pages at all.
 */
#include "reports/report_pager.h"

namespace corvalle {

ReportPager::ReportPager(ReportBands bands)
    : bands_(std::move(bands))
{
}

QString pageNumberText(int page)
{
    return QStringLiteral("Page ") + QString::number(page);
}

void ReportPager::startPage()
{
    current_.items = bands_.header;
    current_.items.reserve(bands_.header.size() + bands_.footer.size() + 64);
    started_ = true;
    y_ = bands_.area.top();
}

void ReportPager::completePage()
{
    current_.items.insert(current_.items.end(), bands_.footer.begin(), bands_.footer.end());
    ReportItem number;
    number.font = bands_.pageNumberFont;
    number.align = bands_.pageNumberAlign;
    number.rect = bands_.pageNumber;
    // Counted before the page is stored, so the first is 1.
    number.text = pageNumberText(int(pages_.size()) + 1);
    current_.items.push_back(number);
    current_.items.shrink_to_fit();
    pages_.push_back(std::move(current_));
    current_ = {};
    started_ = false;
}

void ReportPager::add(const ReportBand& detail)
{
    // A band taller than the area is placed on a page of its own and cut at the area's end.
    if (started_ && y_ + detail.height > bands_.area.top() + bands_.area.height() &&
        y_ > bands_.area.top())
        completePage();
    if (!started_)
        startPage();
    const QPoint origin(bands_.area.left(), y_);
    // Items are copied because the caller's band keeps its relative positions.
    for (ReportItem item : detail.items) {
        item.rect.translate(origin);
        current_.items.push_back(std::move(item));
    }
    y_ += detail.height;
}

ReportPages ReportPager::finish()
{
    if (started_)
        completePage();
    return std::move(pages_);
}

} // namespace corvalle
