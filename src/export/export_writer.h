#pragma once

#include <memory>

#include "data/records.h"
#include "export/export_options.h"

// One export format: the start of its files, one step per location read, and the end,
// which is written also after Cancel.
namespace corvalle {

class CategoryPieceReader;
class StagedFiles;

class ExportWriter {
public:
    virtual ~ExportWriter() = default;
    // Each is false once a file could not be made or written (the failure is in the files).
    virtual bool start() = 0;
    virtual bool add(const LocationRecord& r) = 0;
    virtual bool finish() = 0;
};

// The writer of `options.type`, writing into `files`; one that writes only an empty main
// file for ExportType::None.
std::unique_ptr<ExportWriter> makeExportWriter(const ExportOptions& options, StagedFiles& files,
                                               CategoryPieceReader& pieces);

} // namespace corvalle
