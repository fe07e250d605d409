/*
 * Shows one page of a laid-out report as a sheet of paper, scaled from layout units to screen
 * pixels. The page list is held by reference, so it must outlive the view. Changing the zoom
 * resizes the widget, and painting then derives the sheet's position and scale from the current
 * size and zoom.
 */
#include "reports/report_page_view.h"

#include <QPainter>

#include "reports/report_painter.h"

namespace corvalle {
namespace {

constexpr int margin = 12; // around the paper, in pixels

} // namespace

ReportPageView::ReportPageView(const ReportPages& pages, QSizeF paperInches, QWidget* parent)
    : QWidget(parent)
    , pages_(pages)
    , paperInches_(paperInches)
{
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void ReportPageView::setPage(int page)
{
    // With no pages the upper bound would be -1, so it is raised to 0 to keep the range valid.
    page_ = std::clamp(page, 0, std::max(0, int(pages_.size()) - 1));
    update();
}

void ReportPageView::setZoom(qreal zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    resize(sizeHint());
    updateGeometry();
    update();
}

QSizeF ReportPageView::paperPixels() const
{
    return QSizeF(paperInches_.width() * logicalDpiX(), paperInches_.height() * logicalDpiY());
}

qreal ReportPageView::zoomForWidth(int width) const
{
    // At 96 dots per inch, Letter paper is 816 pixels wide, so a width of 840 gives a zoom of 1.
    return (width - 2 * margin) / paperPixels().width();
}

qreal ReportPageView::zoomForSize(QSize size) const
{
    return std::min(zoomForWidth(size.width()),
                    (size.height() - 2 * margin) / paperPixels().height());
}

QSize ReportPageView::sizeHint() const
{
    return (paperPixels() * zoom_).toSize() + QSize(2 * margin, 2 * margin);
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF paper = paperPixels() * zoom_;
    const QRectF sheet(QPointF((width() - paper.width()) / 2, margin), paper);
    painter.fillRect(sheet.translated(3, 3), Qt::darkGray);
    painter.fillRect(sheet, Qt::white);
    // The blank sheet is already drawn, so an empty report still shows paper.
    if (pages_.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moving comes before scaling because the sheet's corner is in pixels, while everything after
    // is in thousandths of an inch.
    painter.translate(sheet.topLeft());
    painter.scale(zoom_ * logicalDpiX() / 1000.0, zoom_ * logicalDpiY() / 1000.0);
    painter.setClipRect(QRectF(0, 0, paperInches_.width() * 1000, paperInches_.height() * 1000));
    paintReportPage(painter, pages_[size_t(page_)]);
}

} // namespace corvalle
