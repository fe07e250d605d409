#pragma once

#include "export/export_writer.h"
#include "export/staged_files.h"

// One line per location, nothing before or after: "ASCII" in fixed columns, or
// "Comma-Delimited" with quoted text fields.
namespace corvalle {

// The line of `r`: fixed columns at the fields' widths, cut at 1,024 characters, a line
// break inside a field written as a blank.
QString fixedColumnLine(const LocationRecord& r, bool siteInfo, bool rating);
// The same line in `line`, which keeps its memory from one line to the next.
void fillFixedColumnLine(QString& line, const LocationRecord& r, bool siteInfo, bool rating);
// The line of `r`: each text field quoted with its quotes doubled and its line breaks kept
// inside the quotes; the rating unquoted.
QString commaDelimitedLine(const LocationRecord& r, bool siteInfo, bool rating);

class TextWriter : public ExportWriter {
public:
    TextWriter(const ExportOptions& options, StagedFiles& files);

    bool start() override;
    bool add(const LocationRecord& r) override;
    bool finish() override { return true; }

private:
    const ExportOptions& options_;
    StagedFiles& files_;
    StagedFile* file_ = nullptr;
    QString line_;
};

} // namespace corvalle
