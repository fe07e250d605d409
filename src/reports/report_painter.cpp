/*
 * Turns laid-out pages into drawing calls on a paged device. writeReportPdf sets up a PDF writer
 * on the target file and passes the pages, with an order from printedPageOrder, to paintReport.
 * That scales the painter to thousandths of an inch and has paintReportPage draw the pages in that
 * order. The outcome travels back up, and only a fully painted document is committed to its file.
 */
#include "reports/report_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>

#include "data/write_target.h"
#include "reports/report_fonts.h"

namespace corvalle {
namespace {

const QColor greyBand(0xC0, 0xC0, 0xC0);
constexpr int ruleWidth = 7; // about half a point

void paintText(QPainter& painter, const ReportItem& item)
{
    painter.setFont(reportFont(item.font));
    if (item.align & (Qt::AlignRight | Qt::AlignHCenter)) {
        painter.drawText(item.rect, int(item.align) | Qt::AlignTop | Qt::TextDontClip, item.text);
        return;
    }
    // Left-aligned text, most of a report, is placed by its base line: the quickest way.
    painter.drawText(QPoint(item.rect.left(), item.rect.top() + ascentOf(item.font)), item.text);
}

} // namespace

void paintReportPage(QPainter& painter, const ReportPage& page)
{
    // The pen is not cosmetic, so its width scales with the painter: at 600 dots per inch the 7
    // units come to about 4 dots.
    painter.setPen(QPen(Qt::black, ruleWidth));
    // Items are painted in list order, so a grey band has to come before the text that lies on it,
    // or it would cover that text.
    for (const ReportItem& item : page.items) {
        switch (item.kind) {
        case ReportItem::Text:
            if (!item.text.isEmpty())
                paintText(painter, item);
            break;
        case ReportItem::TextBlock:
            painter.setFont(reportFont(item.font));
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
            break;
        case ReportItem::GreyBand:
            painter.fillRect(item.rect, greyBand);
            break;
        case ReportItem::Rule:
            // QRect's right edge is left + width - 1: a rule at x 100 with width 300 runs from 100
            // to 399.
            painter.drawLine(item.rect.topLeft(),
                             item.rect.width() > 0 ? item.rect.topRight() : item.rect.bottomLeft());
            break;
        }
    }
}

std::vector<size_t> printedPageOrder(size_t first, size_t end, int copies, bool collate)
{
    std::vector<size_t> order;
    // Tested before the subtraction below, which is unsigned and would wrap round.
    if (end <= first)
        return order;
    copies = std::max(copies, 1);
    order.reserve((end - first) * size_t(copies));
    // Pages 0 to 2 in two copies give 0 1 2 0 1 2 when collated, else 0 0 1 1 2 2.
    for (int outer = 0; outer < (collate ? copies : 1); ++outer)
        for (size_t page = first; page < end; ++page)
            order.insert(order.end(), collate ? 1 : size_t(copies), page);
    return order;
}

PaintOutcome paintReport(QPagedPaintDevice& device, const ReportPages& pages,
                         const std::vector<size_t>& order, const PaintProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return PaintOutcome::Failed;
    painter.scale(device.logicalDpiX() / 1000.0, device.logicalDpiY() / 1000.0);
    bool stopped = false;
    for (size_t i = 0; i < order.size() && !stopped; ++i) {
        if (order[i] >= pages.size())
            continue;
        // begin() has already opened the first page, so a new one is asked for only from the
        // second entry on.
        if (i > 0)
            device.newPage();
        paintReportPage(painter, pages[order[i]]);
        stopped = progress && !progress(i + 1, order.size());
    }
    const bool ended = painter.end();
    if (stopped)
        return PaintOutcome::Stopped;
    return ended ? PaintOutcome::Painted : PaintOutcome::Failed;
}

PaintOutcome writeReportPdf(const QString& fileName, const QString& title, const ReportPages& pages,
                            QString* error, const PaintProgress& progress)
{
    TargetFile file(fileName);
    if (!file.open()) {
        if (error)
            *error = file.errorText();
        return PaintOutcome::Failed;
    }
    PaintOutcome outcome;
    {
        // The writer has a block of its own so that it is gone before the file is checked and
        // committed.
        QPdfWriter writer(&file.file());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Corvalle"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        outcome = paintReport(writer, pages, printedPageOrder(0, pages.size(), 1, true), progress);
    }
    if (outcome == PaintOutcome::Failed && error)
        *error = QStringLiteral("The PDF could not be written");
    if (outcome != PaintOutcome::Painted)
        return outcome; // the unfinished copy goes with `file`
    // The painter can end well although the file met a write error, so the file is asked first;
    // after an error commit() is not reached.
    if (file.file().error() != QFileDevice::NoError || !file.commit()) {
        if (error)
            *error = file.file().error() != QFileDevice::NoError ? file.file().errorString()
                                                                 : file.errorText();
        return PaintOutcome::Failed;
    }
    return PaintOutcome::Painted;
}

} // namespace corvalle
