#pragma once

#include <cstdint>

#include <QString>

#include "reports/report_page.h"

class QPagedPaintDevice;
class QPainter;

// Paints kept report pages on any paged device (a printer, a PDF writer, the preview) at the
// device's own resolution.
namespace corvalle {

// Paints `page` with `painter` mapped to thousandths of an inch.
void paintReportPage(QPainter& painter, const ReportPage& page);

// Paints the pages from `first` up to (not including) `end` on `device`, whose coordinates
// must start at the paper's corner (a printer in full-page mode, a PDF writer without
// margins). False when the device cannot be painted on.
bool paintReport(QPagedPaintDevice& device, const ReportPages& pages, size_t first = 0,
                 size_t end = SIZE_MAX);

// Writes the pages as a PDF file on Letter paper; false with the reason in `error`.
bool writeReportPdf(const QString& fileName, const QString& title, const ReportPages& pages,
                    QString* error);

} // namespace corvalle
