#pragma once

#include <functional>
#include <optional>

#include "reports/report_pager.h"

// One report being made: records are read and laid out a few at a time, so that a progress
// window can show how far it is and stop it, and the pages laid out so far stay at hand.
namespace corvalle {

class ReportRun {
public:
    // The detail band of the next record, or nothing at the end of the records.
    using NextBand = std::function<std::optional<ReportBand>()>;

    ReportRun(ReportBands bands, qint64 total, NextBand next);

    // Lays out up to `records` more records; false once the records are at their end.
    bool step(int records);
    bool atEnd() const { return atEnd_; }

    qint64 recordsRead() const { return read_; }
    // How far the reading is, 0 to 100.
    int percent() const;
    // Whether a page has been started.
    bool hasPages() const { return pager_.hasPages(); }

    // The pages laid out so far (all of them once the run is at its end).
    ReportPages finish() { return pager_.finish(); }
    // Reads and lays out every remaining record and hands over the pages.
    ReportPages runToEnd();

private:
    ReportPager pager_;
    qint64 total_;
    NextBand next_;
    qint64 read_ = 0;
    bool atEnd_ = false;
};

// `text` with every tab, line break and other control character printed as a blank (a
// carriage return and line feed together as one), so that a value stays on its line and
// inside its column; with `keepLineBreaks` a text block keeps its line feeds.
QString printableText(const QString& text, bool keepLineBreaks = false);

// A line of text in a band: `text` made printable and cut to what fits in `width`.
ReportItem fittedItem(const QString& text, ReportFont font, const QRect& rect,
                      quint16 align = Qt::AlignLeft);
// A text that is not cut (a caption, a title).
ReportItem textItem(const QString& text, ReportFont font, const QRect& rect,
                    quint16 align = Qt::AlignLeft);
ReportItem greyBandItem(const QRect& rect);
// A rule from (x, y), `width` long across or `height` long down.
ReportItem ruleAcross(int x, int y, int width);
ReportItem ruleDown(int x, int y, int height);

} // namespace corvalle
