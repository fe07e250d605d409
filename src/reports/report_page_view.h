#pragma once

#include <QWidget>

#include "reports/report_page.h"

// One kept page of a report on the screen, as white paper at a zoom factor (1 is the
// paper's own size at the screen's resolution). Only the page shown is painted.
namespace corvalle {

class ReportPageView : public QWidget {
    Q_OBJECT
public:
    ReportPageView(const ReportPages& pages, QSizeF paperInches, QWidget* parent = nullptr);

    int page() const { return page_; }
    void setPage(int page);
    qreal zoom() const { return zoom_; }
    void setZoom(qreal zoom);
    // The zoom at which the paper is `width` pixels wide, or fits in `size`.
    qreal zoomForWidth(int width) const;
    qreal zoomForSize(QSize size) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF paperPixels() const; // at zoom 1

    const ReportPages& pages_;
    QSizeF paperInches_;
    int page_ = 0;
    qreal zoom_ = 1;
};

} // namespace corvalle
