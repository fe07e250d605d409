/*
 * Forms the names of a framed export's files from the export file's name. The constructor settles
 * a base and lengthens it for as long as couldName() finds that a frame file could take the export
 * file's own name.
 */
#include "export/frame_names.h"

#include <QDir>

namespace corvalle {
namespace {

constexpr int stemWidth = 7;

} // namespace

FrameNames::FrameNames(const QString& exportFileName)
{
    const QString name = QDir::fromNativeSeparators(exportFileName);
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.indexOf(QLatin1Char('.'), slash + 1);
    base_ = dot < 0 ? name : name.left(dot);
    const qsizetype stem = base_.size() - (slash + 1);
    // "links.html" has the stem "links", 5 characters, and gives the base "links_", the first page
    // "links_m.htm" and page 1 "links_1.htm".
    if (stem > stemWidth)
        base_.chop(1);
    else if (stem < stemWidth)
        base_ += QLatin1Char('_');
    // "abcdefgm.htm" is cut to "abcdefg", whose first page would be "abcdefgm.htm" again, so the
    // base becomes "abcdefg_".
    while (couldName(name))
        base_ += QLatin1Char('_');
}

QString FrameNames::page(int pages) const
{
    const QString stem = pages >= 10 ? base_.left(base_.size() - 1) : base_;
    return stem + QString::number(pages) + QLatin1String(".htm");
}

bool FrameNames::couldName(const QString& fileName) const
{
    if (fileName == firstPage() || fileName == contents() || fileName == banner())
        return true;
    if (!fileName.endsWith(QLatin1String(".htm")))
        return false;
    // A numbered page: the base (or, from page 10 on, the base less one character) and a
    // number.
    for (const QString& stem : {base_, base_.left(base_.size() - 1)}) {
        if (!fileName.startsWith(stem))
            continue;
        bool ok = false;
        const QString digits = fileName.mid(stem.size(), fileName.size() - stem.size() - 4);
        const int number = digits.toInt(&ok);
        // Forming the name again rules out "abcdefg01.htm", which reads as 1 although page 1 is
        // "abcdefg1.htm".
        if (ok && number >= 1 && page(number) == fileName)
            return true;
    }
    return false;
}

} // namespace corvalle
