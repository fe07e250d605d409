#pragma once

#include <QFont>
#include <QRawFont>

#include "reports/report_page.h"

// The report's fonts: Liberation Sans, loaded from its files so that a page's layout never
// depends on the fonts a machine happens to have. Sizes are in thousandths of an inch (the
// unit of the layout), so a font scales with the painter that maps the layout to a device.
namespace corvalle {

QFont reportFont(ReportFont font);
// The same font's glyphs and advances, for text that needs no shaping.
const QRawFont& reportRawFont(ReportFont font);

// Whether `text` is drawn glyph for glyph from the report font alone, each glyph as wide as
// its advance (no shaping, no fallback font): then it is measured and painted quickly.
bool isPlainText(const QString& text, ReportFont font);

// The width of `text` in `font`.
qreal textWidth(const QString& text, ReportFont font);

// The first characters of `text` that fit in `width`, in `font`.
QString fittedText(const QString& text, ReportFont font, int width);

// The height `text` needs, wrapped at words into `width`, in `font`.
int wrappedHeight(const QString& text, ReportFont font, int width);

// The distance from the top of a line of `font` to its base line.
int ascentOf(ReportFont font);

} // namespace corvalle
