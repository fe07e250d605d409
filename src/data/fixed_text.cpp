/*
 * Cuts, pads, searches and compares text by the rules of fixed-width fields, counting widths in
 * code points but search positions in UTF-16 units.
 */
#include "data/fixed_text.h"

namespace corvalle {

QString cutToWidth(const QString& value, int width)
{
    if (width <= 0)
        return {};
    // A character takes at least one unit, so a value with no more units than `width` already
    // fits.
    if (value.size() <= width)
        return value;
    // Count code points so that a surrogate pair is never split.
    int units = 0;
    // With width 2 and an emoji between two letters, `units` goes to 1, then 3, and the pair stays
    // whole.
    for (int chars = 0; chars < width && units < value.size(); ++chars)
        units += (value.at(units).isHighSurrogate() && units + 1 < value.size()) ? 2 : 1;
    return value.left(units);
}

QString clipped(const QString& value)
{
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == QLatin1Char(' '))
        --end;
    return end == value.size() ? value : value.left(end);
}

QString padded(const QString& value, int width)
{
    const QString cut = cutToWidth(value, width);
    int chars = 0;
    // Low surrogates are skipped so that a pair counts once, as in cutToWidth().
    for (const QChar c : cut)
        chars += c.isLowSurrogate() ? 0 : 1;
    return chars >= width ? cut : cut + QString(width - chars, QLatin1Char(' '));
}

int positionOf(const QString& needle, const QString& haystack, int start, Qt::CaseSensitivity cs)
{
    if (start < 1 || needle.isEmpty())
        return 0;
    const qsizetype at = haystack.indexOf(needle, start - 1, cs);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

bool sameText(const QString& a, const QString& b, Qt::CaseSensitivity cs)
{
    return clipped(a).compare(clipped(b), cs) == 0;
}

} // namespace corvalle
