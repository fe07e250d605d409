#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <QMap>
#include <QString>
#include <QStringList>

#include "categories/assign_category.h"
#include "import/scan_find.h"

// The import of one file into the locations: every address its scanner finds is given a
// category and a keyword and stored, the file streamed so that progress goes by bytes read.
namespace corvalle {

// Rows stored in one transaction before it is committed and the next begins.
inline constexpr int importBatchRows = 10000;
// A file import's transactions end after a few seconds of work (import_file.cpp); each commit
// writes again every index page its rows touched (at a million rows, most of the address
// index), so the rows bound only a run far faster than any seen.
inline constexpr int fileImportBatchRows = 1000000;

struct ImportRequest {
    QString fileName;
    // "HTML Document", "Comma-delimited file" or "Any ASCII text file": only the first
    // letter counts.
    QString type;
    // The category method with the selected category and the question for each location.
    // Its stopRequested is set by importFile() from the hooks below.
    CategoryAssignment categories;
    int batchRows = fileImportBatchRows; // rows per transaction at most
};

struct ImportHooks {
    // The bytes read so far of `total` (0 when the size is unknown), after every line.
    std::function<void(qint64 done, qint64 total)> progress;
    // Cancel: looked at after every line and before every question; the run ends keeping
    // what it stored.
    std::function<bool()> cancelRequested;
};

struct ImportOutcome {
    enum Status { Completed, Stopped, Refused };
    Status status = Completed;
    int stored = 0;
    int alreadyStored = 0; // addresses refused as stored already
    // Records refused because their category does not exist: the count for each category.
    QMap<QString, int> missingCategories;
    // Rows refused for a rating outside 0 to 10: their addresses.
    QStringList ratingsOutOfRange;

    bool anyRefused() const { return !missingCategories.isEmpty() || !ratingsOutOfRange.isEmpty(); }
};

// Runs the import. Refused when nothing could be imported, its message shown: the file
// cannot be opened or is a folder, the type is unknown, or "Selected Category" names no
// category that exists. A file that stops being readable, or turns out to be binary data,
// ends the run with what was stored and a message saying so. The completion message is
// left to the caller.
ImportOutcome importFile(const ImportRequest& request, const ImportHooks& hooks = {});

class ImportRun;

// The run over finds read beforehand (a browser's bookmarks, a Favorites tree), handed over
// a piece at a time: every store() commits what it stored, so that a window that stores a
// few finds a tick holds no transaction between its ticks. `request.fileName` names where
// the finds came from and its type is not used.
class FindsImport {
public:
    // Refused (isReady() false, its message shown) only when the tables cannot be opened or
    // the selected category does not exist. Progress counts finds stored of `total`.
    explicit FindsImport(const ImportRequest& request, const ImportHooks& hooks = {},
                         qint64 total = 0);
    ~FindsImport();
    FindsImport(const FindsImport&) = delete;
    FindsImport& operator=(const FindsImport&) = delete;

    bool isReady() const { return run_ != nullptr; }
    // Stores the finds in turn, committing every `request.batchRows` rows and at the end;
    // false once the run has stopped (a cancel, or the user stopped it at a question) or was
    // refused, when further finds are passed over.
    bool store(std::span<const ScanFind> finds);
    ImportOutcome outcome() const;

private:
    const ImportRequest request_;
    const ImportHooks hooks_;
    std::unique_ptr<ImportRun> run_;
};

// All the finds at once through a FindsImport.
ImportOutcome importFinds(const ImportRequest& request, const std::vector<ScanFind>& finds,
                          const ImportHooks& hooks = {});

// "12 URL(s) imported.", and when addresses were stored already a second sentence saying
// how many.
QString completionMessage(const ImportOutcome& outcome);

// The records the run refused, gathered: each missing category with the count of its records,
// and the rows whose rating is outside 0 to 10. Blank when none was refused.
QString refusalMessage(const ImportOutcome& outcome);

// What the import windows show at the end: the completion message, then the refusals.
QString importReport(const ImportOutcome& outcome);

} // namespace corvalle
