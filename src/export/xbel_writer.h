#pragma once

#include "export/export_writer.h"
#include "export/staged_files.h"
#include "import/xbel.h"

// "XBEL file": the bookmark exchange file that browsers' bookmark sync keeps, one folder per
// category (locations without a category at the top level), each location a bookmark titled
// with its description. The file is written at the end, from the locations gathered.
namespace corvalle {

class XbelWriter : public ExportWriter {
public:
    XbelWriter(const ExportOptions& options, StagedFiles& files);

    bool start() override;
    bool add(const LocationRecord& r) override;
    bool finish() override;

private:
    const ExportOptions& options_;
    StagedFiles& files_;
    StagedFile* file_ = nullptr;
    XbelDocument document_;
};

} // namespace corvalle
