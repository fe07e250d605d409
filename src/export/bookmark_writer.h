#pragma once

#include "export/export_writer.h"
#include "export/staged_files.h"

// "Bookmark file": the bookmark file format browsers import and export, one folder per
// category in category order (locations without a category at the top level), each
// location a link titled with its description, its comments as the link's note and its
// keyword as its tag.
namespace corvalle {

class BookmarkWriter : public ExportWriter {
public:
    BookmarkWriter(const ExportOptions& options, StagedFiles& files);

    bool start() override;
    bool add(const LocationRecord& r) override;
    bool finish() override;

private:
    bool write(const QString& line) { return files_.write(file_, line); }

    const ExportOptions& options_;
    StagedFiles& files_;
    StagedFile* file_ = nullptr;
    QString folder_; // the category of the open folder, blank at the top level
    bool folderOpen_ = false;
};

} // namespace corvalle
