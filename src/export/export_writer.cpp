/*
 * Picks the writer that fits the export type, so that the run itself needs no knowledge of
 * formats. The three HTML styles share one class and the two text formats another; each reads the
 * exact type from the options.
 */
#include "export/export_writer.h"

#include "export/bookmark_writer.h"
#include "export/html_writer.h"
#include "export/staged_files.h"
#include "export/text_writer.h"
#include "export/xbel_writer.h"

namespace corvalle {
namespace {

// An unknown type replaces the export file with an empty one.
class EmptyFileWriter : public ExportWriter {
public:
    EmptyFileWriter(const ExportOptions& options, StagedFiles& files)
        : options_(options)
        , files_(files)
    {
    }
    bool start() override
    {
        // The empty file is staged like any other, so the previous one is replaced only at the
        // commit.
        return files_.create(options_.fileName, false, FileStep::Opening) != nullptr;
    }
    // Accepts the record and drops it; the run still counts it as a location.
    bool add(const LocationRecord&) override { return true; }
    bool finish() override { return true; }

private:
    const ExportOptions& options_;
    StagedFiles& files_;
};

} // namespace

std::unique_ptr<ExportWriter> makeExportWriter(const ExportOptions& options, StagedFiles& files,
                                               CategoryPieceReader& pieces)
{
    switch (options.type) {
    case ExportType::Table:
    case ExportType::Simple:
    case ExportType::Frame:
        return std::make_unique<HtmlWriter>(options, files, pieces);
    case ExportType::Ascii:
    case ExportType::CommaDelimited:
        return std::make_unique<TextWriter>(options, files);
    case ExportType::Bookmarks:
        return std::make_unique<BookmarkWriter>(options, files);
    case ExportType::Xbel:
        return std::make_unique<XbelWriter>(options, files);
    // None has its own label instead of a default, so compilers that check enum switches can
    // report a type added later.
    case ExportType::None:
        break;
    }
    return std::make_unique<EmptyFileWriter>(options, files);
}

} // namespace corvalle
