/*
 * Draws laid-out pages through a QPainter, on screen or on a paged device, and writes them to a
 * PDF file. The coordinates are thousandths of an inch from the paper's corner, so the caller of
 * paintReportPage sets the scale, as paintReport does for its device. Writing a PDF opens the
 * file, sets up a writer on it and hands the pages to paintReport.
 */
#include "reports/report_painter.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>

#include "reports/report_fonts.h"

namespace corvalle {
namespace {

const QColor greyBand(0xC0, 0xC0, 0xC0);
constexpr int ruleWidth = 7; // about half a point

void paintText(QPainter& painter, const ReportItem& item)
{
    painter.setFont(reportFont(item.font));
    if (item.align & (Qt::AlignRight | Qt::AlignHCenter)) {
        // Alignment needs the rectangle; Qt::TextDontClip keeps a slight overrun from losing the
        // edge of a letter.
        painter.drawText(item.rect, int(item.align) | Qt::AlignTop | Qt::TextDontClip, item.text);
        return;
    }
    // Left-aligned text, most of a report, is placed by its base line: the quickest way.
    painter.drawText(QPoint(item.rect.left(), item.rect.top() + ascentOf(item.font)), item.text);
}

} // namespace

void paintReportPage(QPainter& painter, const ReportPage& page)
{
    painter.setPen(QPen(Qt::black, ruleWidth));
    // Items are drawn in list order, so a grey band must come before the text that lies on it.
    for (const ReportItem& item : page.items) {
        switch (item.kind) {
        case ReportItem::Text:
            if (!item.text.isEmpty())
                paintText(painter, item);
            break;
        case ReportItem::TextBlock:
            painter.setFont(reportFont(item.font));
            // Wraps at words as wrappedHeight does. Lines beyond the rectangle are clipped, so it
            // must be tall enough.
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
            break;
        case ReportItem::GreyBand:
            painter.fillRect(item.rect, greyBand);
            break;
        case ReportItem::Rule:
            painter.drawLine(item.rect.topLeft(),
                             item.rect.width() > 0 ? item.rect.topRight() : item.rect.bottomLeft());
            break;
        }
    }
}

bool paintReport(QPagedPaintDevice& device, const ReportPages& pages, size_t first, size_t end)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // At 1200 dots per inch the factor is 1.2, turning 1000 units into 1200 dots.
    painter.scale(device.logicalDpiX() / 1000.0, device.logicalDpiY() / 1000.0);
    for (size_t i = first; i < std::min(end, pages.size()); ++i) {
        // The device begins on a fresh page, so one is requested only between pages: first 2 and
        // end 5 paint indexes 2, 3 and 4 with two requests.
        if (i > first)
            device.newPage();
        paintReportPage(painter, pages[i]);
    }
    return painter.end();
}

bool writeReportPdf(const QString& fileName, const QString& title, const ReportPages& pages,
                    QString* error)
{
    QFile file(fileName);
    // An existing file of this name is emptied here, before anything is painted.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The writer uses the file without owning it, so the file is declared outside this block
        // and outlives it.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Corvalle"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        // Margins would shift the origin away from the paper's corner, from which the layout is
        // measured.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!paintReport(writer, pages)) {
            if (error)
                *error = QStringLiteral("The PDF could not be written");
            return false;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace corvalle
