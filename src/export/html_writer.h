#pragma once

#include <optional>

#include <QStringList>

#include "export/category_pieces.h"
#include "export/export_writer.h"
#include "export/frame_names.h"
#include "export/staged_files.h"

// The web page in the styles "HTML - Table", "HTML - Simple" and "HTML - Frame". The frame
// style writes the table page as the page for browsers without frames, and beside it one
// page per category, a contents page and a banner.
namespace corvalle {

class HtmlWriter : public ExportWriter {
public:
    HtmlWriter(const ExportOptions& options, StagedFiles& files, CategoryPieceReader& pieces);

    bool start() override;
    bool add(const LocationRecord& r) override;
    bool finish() override;

private:
    bool write(StagedFile* file, const QString& line) { return files_.write(file, line); }
    bool toMain(const QString& line) { return write(main_, line); }
    bool toPage(const QString& line) { return !frame_ || write(page_, line); }
    // To the main file and, in the frame style, to the current page too.
    bool toBoth(const QString& line) { return toMain(line) && toPage(line); }
    bool piece(const QString& html, bool alsoToPage);

    bool startSection(const QString& category);
    // The simple style ends its last section without the rule that parts two sections.
    bool endSection(bool last);
    bool writeLines(StagedFile* file, const QStringList& lines);
    // Closes the current frame page, writing its end first when `withEnd`.
    bool closePage(bool withEnd);
    bool openNextPage();
    bool pageTitle(const QString& category);
    bool writeContents();
    bool writeIndex();
    bool writeFooter();

    const ExportOptions& options_;
    StagedFiles& files_;
    CategoryPieceReader& pieces_;
    const bool simple_;
    const bool frame_;
    const bool sections_; // the order by location forms a section per category

    StagedFile* main_ = nullptr;
    StagedFile* page_ = nullptr;
    std::optional<FrameNames> names_;
    QString pageTitle_;      // "_Before All"'s "Replace Title", blank when none
    QStringList beforeAll_;  // its other pieces
    QString previous_;       // the category written last
    CategoryPieces current_; // its pieces
    bool sectionOpen_ = false;
    int section_ = 0;
    int pages_ = 0;
    QStringList index_;
    QStringList contents_;
};

} // namespace corvalle
