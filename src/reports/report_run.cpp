/*
 * Pulls bands one at a time from a callback into a pager, in steps small enough for a caller to
 * stay responsive or all at once with runToEnd. The functions after it build the items that bands
 * are made of.
 */
#include "reports/report_run.h"

#include <algorithm>

#include "reports/report_fonts.h"

namespace corvalle {

ReportRun::ReportRun(ReportBands bands, qint64 total, NextBand next)
    : pager_(std::move(bands))
    , total_(total)
    , next_(std::move(next))
{
}

// The end is known only once next_() returns nothing: with exactly 64 bands, step(64) still
// returns true and the next call false. After that next_() is not called again.
bool ReportRun::step(int records)
{
    for (int i = 0; i < records && !atEnd_; ++i) {
        std::optional<ReportBand> band = next_();
        if (!band) {
            atEnd_ = true;
            break;
        }
        ++read_;
        pager_.add(*band);
    }
    return !atEnd_;
}

int ReportRun::percent() const
{
    if (atEnd_)
        return 100;
    if (total_ <= 0)
        return 0;
    // 30 read of 200 gives 15. More bands than `total_` announced stay at 100.
    return int(std::min<qint64>(100, read_ * 100 / total_));
}

ReportPages ReportRun::runToEnd()
{
    while (step(512)) {
    }
    return finish();
}

// With "a\r\nb" the result is "a b", or "a\nb" when line breaks are kept. Tabs and a lone carriage
// return become blanks.
QString printableText(const QString& text, bool keepLineBreaks)
{
    const auto isControl = [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line ||
               category == QChar::Separator_Paragraph;
    };
    if (std::none_of(text.begin(), text.end(), isControl))
        return text; // nearly every value: no copy
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            continue; // the line feed that follows stands for both
        if (keepLineBreaks && c == QLatin1Char('\n'))
            out += c;
        else
            out += isControl(c) ? QChar(QLatin1Char(' ')) : c;
    }
    return out;
}

ReportItem fittedItem(const QString& text, ReportFont font, const QRect& rect, quint16 align)
{
    // Control characters are replaced first, so that the width is measured on the text that will
    // be painted.
    return textItem(fittedText(printableText(text), font, rect.width()), font, rect, align);
}

ReportItem textItem(const QString& text, ReportFont font, const QRect& rect, quint16 align)
{
    ReportItem item;
    item.font = font;
    item.align = align;
    item.rect = rect;
    item.text = text;
    return item;
}

ReportItem greyBandItem(const QRect& rect)
{
    ReportItem item;
    item.kind = ReportItem::GreyBand;
    item.rect = rect;
    return item;
}

ReportItem ruleAcross(int x, int y, int width)
{
    ReportItem item;
    item.kind = ReportItem::Rule;
    // The height is 0; paintReportPage takes a width above 0 as a rule running across.
    item.rect = QRect(x, y, width, 0);
    return item;
}

ReportItem ruleDown(int x, int y, int height)
{
    ReportItem item;
    item.kind = ReportItem::Rule;
    // The width of 0 is what makes paintReportPage draw down the left edge.
    item.rect = QRect(x, y, 0, height);
    return item;
}

} // namespace corvalle
