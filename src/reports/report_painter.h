#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

#include "reports/report_page.h"

class QPagedPaintDevice;
class QPainter;

// Paints kept report pages on any paged device (a printer, a PDF writer, the preview) at the
// device's own resolution.
namespace corvalle {

// Paints `page` with `painter` mapped to thousandths of an inch.
void paintReportPage(QPainter& painter, const ReportPage& page);

// Called after each page painted with the count so far and the count of all; false stops
// the painting.
using PaintProgress = std::function<bool(size_t painted, size_t total)>;

enum class PaintOutcome { Painted, Stopped, Failed };

// The pages to paint for `copies` copies of the pages from `first` up to (not including)
// `end`: the whole range once per copy when `collate`, else each page `copies` times over.
std::vector<size_t> printedPageOrder(size_t first, size_t end, int copies, bool collate);

// Paints the pages `order` names on `device`, whose coordinates must start at the paper's
// corner (a printer in full-page mode, a PDF writer without margins). Failed when the device
// cannot be painted on.
PaintOutcome paintReport(QPagedPaintDevice& device, const ReportPages& pages,
                         const std::vector<size_t>& order, const PaintProgress& progress = {});

// Writes the pages as a PDF file on Letter paper. The file is replaced only once the whole
// document has been written: a failure (the reason in `error`) or a stop leaves the file
// that was there.
PaintOutcome writeReportPdf(const QString& fileName, const QString& title, const ReportPages& pages,
                            QString* error, const PaintProgress& progress = {});

} // namespace corvalle
