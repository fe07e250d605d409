/*
 * Gathers the locations in memory as bookmarks and writes them out in one go in finish(). start()
 * has to come first: it creates the staged file that finish() writes to.
 */
#include "export/xbel_writer.h"

#include "export/staged_files.h"

namespace corvalle {

XbelWriter::XbelWriter(const ExportOptions& options, StagedFiles& files)
    : options_(options)
    , files_(files)
{
}

bool XbelWriter::start()
{
    file_ = files_.create(options_.fileName, false, FileStep::Opening);
    return file_ != nullptr;
}

bool XbelWriter::add(const LocationRecord& r)
{
    const QString category = r.category.clippedText();
    document_.bookmarks.push_back({document_.takeId(), r.location.clippedText(),
                                   r.description.clippedText(),
                                   category.isEmpty() ? QStringList() : QStringList{category}});
    return true;
}

bool XbelWriter::finish()
{
    const QString text = QString::fromUtf8(writeXbel(document_));
    // The text goes out line by line; the empty piece after a final line break is skipped, as are
    // blank lines.
    for (QStringView line : QStringTokenizer(text, u'\n', Qt::SkipEmptyParts))
        if (!files_.write(file_, line.toString()))
            return false;
    return true;
}

} // namespace corvalle
