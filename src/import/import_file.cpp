#include "import/import_file.h"

#include <optional>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "categories/guess_keyword.h"
#include "data/dates.h"
#include "data/deferred_keys.h"
#include "data/messages.h"
#include "data/prompter.h"
#include "data/regular_file.h"
#include "data/store.h"
#include "import/file_scan.h"
#include "import/xbel.h"

namespace corvalle {
namespace {

// The writes of one run in transactions that end after the request's batchRows rows or a few
// seconds of work, whichever comes first: each commit rewrites every index page its rows
// touched, so few commits are fast, while the time bounds how long another process waits for
// the files (well inside the wait for a busy file). No transaction stays open while the user is
// asked something.
constexpr int batchMilliseconds = 3000;

// Inputs at least this large, going into an empty store, build the indexes of the keys that
// are not unique at the end (DeferredKeys): about 10,000 bookmarks of a browser's export.
constexpr qint64 deferKeysFromBytes = 2 << 20;
constexpr qint64 deferKeysFromFinds = 10'000;

class ImportBatch {
public:
    ImportBatch(LocationsTable& table, int rows)
        : table_(table)
        , batchRows_(rows)
    {
    }
    ~ImportBatch() { end(); }

    void begin()
    {
        if (!open_)
            open_ = table_.stream();
        started_.start();
    }
    // False when the batch could not be committed: its rows are not stored.
    bool end()
    {
        bool committed = true;
        if (open_ && !table_.flush()) {
            committed = false;
            failure_ = table_.database().lastErrorText();
            lostRows_ += rows_;
            table_.database().rollback();
        }
        open_ = false;
        rows_ = 0;
        return committed;
    }
    bool rowWritten()
    {
        if (++rows_ >= batchRows_ || started_.hasExpired(batchMilliseconds)) {
            if (!end())
                return false;
            begin();
        }
        return true;
    }
    // The rows of the batches that could not be committed, and why.
    int lostRows() const { return lostRows_; }
    const QString& failure() const { return failure_; }

private:
    LocationsTable& table_;
    const int batchRows_;
    bool open_ = false;
    int rows_ = 0;
    int lostRows_ = 0;
    QString failure_;
    QElapsedTimer started_;
};

// "Selected Category" must name a category that exists (a blank one too, when it exists);
// asked once here rather than refused for every find.
bool selectedCategoryUsable(const CategoryAssignment& how)
{
    if (how.method != CategoryMethod::SelectedCategory ||
        DataStore::current().categories.exists(how.selectedCategory))
        return true;
    if (how.selectedCategory.trimmed().isEmpty())
        Prompter::current().show(QStringLiteral("You must choose a Category to Import."),
                                 QStringLiteral("Information Required"));
    else
        reportCategoryNotInFile();
    return false;
}

} // namespace

// One run: the finds of the file stored in turn.
class ImportRun {
public:
    ImportRun(const ImportRequest& request, const ImportHooks& hooks, qint64 totalFinds = 0)
        : request_(request)
        , hooks_(hooks)
        , locations_(DataStore::current().locations)
        , batch_(locations_, request.batchRows)
        , totalFinds_(totalFinds)
    {
        how_ = request.categories;
        how_.stopRequested = hooks.cancelRequested;
        if (how_.ask) {
            how_.ask = [this](const LocationRecord& location, const QString& proposal) {
                endBatch();
                const CategoryAnswer answer = request_.categories.ask(location, proposal);
                batch_.begin();
                return answer;
            };
        }
    }

    ImportOutcome run(QFile& file, ImportKind kind)
    {
        FileScan scan(file, kind);
        const qint64 total = file.size();
        const ScanHandlers handlers{[this](const ScanFind& find) { store(find); },
                                    [this](const QString& siteInfo) { describe(siteInfo); }};
        if (total >= deferKeysFromBytes)
            deferKeysIfEmpty();
        batch_.begin();
        while (!stopped_ && scan.scanNextLine(handlers)) {
            if (hooks_.progress)
                hooks_.progress(scan.bytesRead(), total);
            if (hooks_.cancelRequested && hooks_.cancelRequested())
                stopped_ = true;
        }
        endBatch();
        deferredKeys_.finish();

        if (scan.readFailed())
            Prompter::current().show(
                QStringLiteral("The file %1 could not be read to its end (%2). What was read "
                               "has been imported.")
                    .arg(request_.fileName, scan.errorString()),
                QStringLiteral("File Access Error"), PromptIcon::Warning);
        else if (scan.stoppedAtBinaryData())
            Prompter::current().show(
                QStringLiteral("The file %1 holds binary data, not text: the import stopped "
                               "there.")
                    .arg(request_.fileName),
                QStringLiteral("Import"), PromptIcon::Warning);
        outcome_.status = stopped_ ? ImportOutcome::Stopped : ImportOutcome::Completed;
        return outcome_;
    }

    // Finds read beforehand, a piece at a time: progress goes by finds handled.
    bool run(std::span<const ScanFind> finds)
    {
        if (findsDone_ == 0 && totalFinds_ >= deferKeysFromFinds)
            deferKeysIfEmpty();
        batch_.begin();
        for (const ScanFind& find : finds) {
            if (stopped_)
                break;
            store(find);
            if (hooks_.progress)
                hooks_.progress(++findsDone_, totalFinds_);
            if (hooks_.cancelRequested && hooks_.cancelRequested())
                stopped_ = true;
        }
        endBatch();
        return !stopped_;
    }

    ImportOutcome outcome() const
    {
        ImportOutcome outcome = outcome_;
        outcome.status = stopped_ ? ImportOutcome::Stopped : ImportOutcome::Completed;
        return outcome;
    }

private:
    // A large input into an empty store goes in without the indexes of the keys its rows
    // reach in no order; they are built once at the end of the run.
    // The category key stays: other processes look categories up through it meanwhile (every
    // open checks the spelling of each category's locations), and the rows reach it folder by
    // folder.
    void deferKeysIfEmpty()
    {
        if (locations_.records() == 0)
            deferredKeys_.start(locations_, locations_.filePath(),
                                {LocationsTable::K_Description, LocationsTable::K_CategoryLocation,
                                 LocationsTable::K_Rating, LocationsTable::K_Keyword});
    }

    void store(const ScanFind& find)
    {
        lastStored_.reset();
        if (stopped_)
            return;
        if (find.ratingOutOfRange) {
            outcome_.ratingsOutOfRange << find.address;
            return;
        }
        LocationRecord location;
        location.location = find.address;
        location.description = find.description;
        location.siteInfo = find.siteInfo;
        location.rating = find.rating;
        if (assignCategory(how_, find.heading, location, &knownCategories_) ==
            AssignResult::StopRun) {
            stopped_ = true;
            return;
        }
        // The browser's own keyword, when the user gave one, wins; then the first of the
        // bookmark's tags (where a bookmark export writes the keyword); then the guess.
        location.keyword = find.shortcut;
        if (location.keyword.isBlank())
            location.keyword = find.tags.section(QLatin1Char(','), 0, 0).trimmed();
        if (location.keyword.isBlank())
            location.keyword = guessKeyword(location.description);
        if (find.lastVisit > 0)
            location.lastVisit = dayOfDate(QDateTime::fromSecsSinceEpoch(find.lastVisit).date());
        if (location.location.str().startsWith(QLatin1Char('#')))
            return; // a place inside the page it came from
        location.originalFilename =
            find.originalFilename.isEmpty() ? request_.fileName : find.originalFilename;
        if (!categoryUsable(location))
            return;
        const ErrorCode code = locations_.add(location);
        if (code == DuplicateKeyError)
            ++outcome_.alreadyStored;
        if (code != NoError)
            return;
        ++outcome_.stored;
        lastStored_ = location;
        if (!batch_.rowWritten())
            reportLostRows();
    }

    void endBatch()
    {
        if (!batch_.end())
            reportLostRows();
    }

    // A batch that could not be committed (the file kept busy by another process past the
    // wait, the disk full) stops the run: its rows are not counted as stored.
    void reportLostRows()
    {
        stopped_ = true;
        outcome_.stored -= batch_.lostRows() - lostReported_;
        lostReported_ = batch_.lostRows();
        Prompter::current().show(
            QStringLiteral("The import stopped: %1 URL(s) could not be stored (%2). The URL(s) "
                           "imported before them are kept.")
                .arg(batch_.lostRows())
                .arg(batch_.failure()),
            QStringLiteral("File Access Error"), PromptIcon::Warning);
    }

    // The rule that a location's category exists, looked up once a run for each category.
    bool categoryUsable(const LocationRecord& location)
    {
        if (knownCategories_.contains(location.category))
            return true;
        if (!locations_.validate(location))
            return false;
        knownCategories_.add(location.category);
        return true;
    }

    // A bookmark file's "<DD>": the description of the bookmark just before it, when that one
    // was stored. It is its site information, and its comments, where a bookmark export
    // takes the "<DD>" text from.
    void describe(const QString& description)
    {
        if (!lastStored_)
            return;
        lastStored_->siteInfo = description;
        lastStored_->comments = description;
        static const std::vector<int> fields{
            locationsLayout().fieldIndex(QStringLiteral("URL:SiteInfo")),
            locationsLayout().fieldIndex(QStringLiteral("URL:Comments"))};
        locations_.putFields(*lastStored_, fields);
        lastStored_.reset();
    }

    const ImportRequest& request_;
    const ImportHooks& hooks_;
    CategoryAssignment how_;
    LocationsTable& locations_;
    DeferredKeys deferredKeys_; // before the batch: when the run ends, built after its commit
    ImportBatch batch_;
    ImportOutcome outcome_;
    std::optional<LocationRecord> lastStored_; // by the last find, when it was stored
    KnownCategories knownCategories_;
    const qint64 totalFinds_;
    qint64 findsDone_ = 0;
    int lostReported_ = 0;
    bool stopped_ = false;
};

namespace {

// The tables open and the selected category usable; false with the message shown.
bool readyToImport(const CategoryAssignment& how)
{
    DataStore& store = DataStore::current();
    return store.categories.open() == NoError && store.locations.open() == NoError &&
           selectedCategoryUsable(how);
}

const ImportOutcome refused{ImportOutcome::Refused, 0, 0, {}, {}};

} // namespace

ImportOutcome importFile(const ImportRequest& request, const ImportHooks& hooks)
{
    const std::optional<ImportKind> kind = importKindOf(request.type);
    if (!kind) {
        Prompter::current().show(QStringLiteral("Unknown import type."), QStringLiteral("Error"),
                                 PromptIcon::Error);
        return refused;
    }
    if (!readyToImport(request.categories))
        return refused;

    // Read-only: a wrong name is an error, never a new empty file; a folder, a named pipe or
    // a device is refused before it is opened (a missing file is told by the open).
    QFile file(request.fileName);
    if (const QString why = notARegularFile(request.fileName);
        !why.isEmpty() && QFileInfo::exists(request.fileName)) {
        reportFileAccess(request.fileName, why);
        return refused;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reportFileAccess(request.fileName, file.errorString());
        return refused;
    }
    if (*kind == ImportKind::Xbel) {
        QString problem;
        const std::optional<std::vector<ScanFind>> finds = readXbelFinds(file, &problem);
        if (!finds) {
            if (problem.endsWith(QLatin1Char('.'))) // the message ends the sentence itself
                problem.chop(1);
            reportFileAccess(request.fileName, problem);
            return refused;
        }
        return importFinds(request, *finds, hooks);
    }
    return ImportRun(request, hooks).run(file, *kind);
}

FindsImport::FindsImport(const ImportRequest& request, const ImportHooks& hooks, qint64 total)
    : request_(request)
    , hooks_(hooks)
{
    if (readyToImport(request_.categories))
        run_ = std::make_unique<ImportRun>(request_, hooks_, total);
}

FindsImport::~FindsImport() = default;

bool FindsImport::store(std::span<const ScanFind> finds)
{
    return run_ && run_->run(finds);
}

ImportOutcome FindsImport::outcome() const
{
    return run_ ? run_->outcome() : refused;
}

ImportOutcome importFinds(const ImportRequest& request, const std::vector<ScanFind>& finds,
                          const ImportHooks& hooks)
{
    FindsImport import(request, hooks, static_cast<qint64>(finds.size()));
    import.store(finds);
    return import.outcome();
}

QString completionMessage(const ImportOutcome& outcome)
{
    QString text = QString::number(outcome.stored) + QStringLiteral(" URL(s) imported.");
    if (outcome.alreadyStored > 0)
        text +=
            QStringLiteral(" %1 URL(s) already stored were skipped.").arg(outcome.alreadyStored);
    return text;
}

QString refusalMessage(const ImportOutcome& outcome)
{
    // Addresses named at most; the count says how many there were.
    constexpr qsizetype namedAddresses = 10;
    QStringList lines;
    if (!outcome.missingCategories.isEmpty()) {
        int records = 0;
        for (const int count : outcome.missingCategories)
            records += count;
        lines << QStringLiteral("%1 record(s) were refused because their category is not in "
                                "the Categories file:")
                     .arg(records);
        for (auto it = outcome.missingCategories.cbegin(); it != outcome.missingCategories.cend();
             ++it)
            lines << QStringLiteral("    %1: %2 record(s)")
                         .arg(it.key().isEmpty() ? QStringLiteral("(no category)") : it.key())
                         .arg(it.value());
    }
    if (!outcome.ratingsOutOfRange.isEmpty()) {
        const QStringList& rows = outcome.ratingsOutOfRange;
        lines << QStringLiteral("%1 row(s) were refused because their rating is outside 0 to 10:")
                     .arg(rows.size());
        for (qsizetype i = 0; i < qMin(rows.size(), namedAddresses); ++i)
            lines << QStringLiteral("    ") + rows[i];
        if (rows.size() > namedAddresses)
            lines << QStringLiteral("    and %1 more").arg(rows.size() - namedAddresses);
    }
    return lines.join(u'\n');
}

QString importReport(const ImportOutcome& outcome)
{
    const QString refusals = refusalMessage(outcome);
    return refusals.isEmpty() ? completionMessage(outcome)
                              : completionMessage(outcome) + QStringLiteral("\n\n") + refusals;
}

} // namespace corvalle
