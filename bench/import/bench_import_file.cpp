/*
 * Times a browser bookmark export going into a store, and the store's plain batch insert of the
 * same rows as a yardstick. The two import benchmarks install a fresh temporary store as the
 * program's, run importFile on a request, and check the outcome's counts before taking the store
 * down. The third gets its rows from importedRows, which repeats the scan and the guesses outside
 * the timing, and hands them straight to addAll. Stores are made and destroyed while the timer is
 * paused.
 */
#include <QFile>

#include <benchmark/benchmark.h>

#include "bookmark_file.h"
#include "categories/guess_keyword.h"
#include "import/file_scan.h"
#include "import/import_file.h"
#include "support/bench_main.h"
#include "support/random_collection.h"
#include "support/sample_data.h"

using namespace corvalle;

namespace {

// The locations the import stores from the export, as the store's own batch takes them.
std::vector<LocationRecord> importedRows()
{
    std::vector<LocationRecord> rows;
    QFile file(bookmarkFile());
    file.open(QIODevice::ReadOnly);
    FileScan scan(file, ImportKind::Html);
    // Runs inside scanNextLine and fills rows by reference, so nothing is collected until the loop
    // below drives the scan.
    const ScanHandlers handlers{[&rows](const ScanFind& find) {
                                    LocationRecord r;
                                    r.location = find.address;
                                    r.description = find.description;
                                    r.siteInfo = find.siteInfo;
                                    r.category = bestGuessCategory(find.heading);
                                    // Guessed from the description, which must therefore be set
                                    // first.
                                    r.keyword = guessKeyword(r.description);
                                    r.originalFilename = bookmarkFile();
                                    rows.push_back(r);
                                },
                                {}};
    while (scan.scanNextLine(handlers)) {
    }
    return rows;
}

// The whole import of the export into an empty store, by the best guess.
void BM_ImportBookmarkFile(benchmark::State& state)
{
    // The first call of bookmarkFile in the process writes the export, so asking for the size here
    // also keeps that writing out of the timed loop.
    const qint64 size = QFile(bookmarkFile()).size();
    ImportOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<TemporaryStore>();
        // The request names no store: the import reaches this one through the installed pointer,
        // which must be set before importFile runs.
        DataStore::install(target->store.get());
        ImportRequest request;
        request.fileName = bookmarkFile();
        request.type = QStringLiteral("HTML Document");
        request.categories.method = CategoryMethod::MakeBestGuess;
        state.ResumeTiming();

        outcome = importFile(request);

        state.PauseTiming();
        if (outcome.stored != sampleSize)
            state.SkipWithError("not every bookmark was stored");
        // The installed pointer does not own the store, so it is cleared before the store is
        // destroyed; the other order would leave it dangling.
        DataStore::install(nullptr);
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations() * outcome.stored);
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_RSS_MB"] = peakMegabytes();
}
BENCHMARK(BM_ImportBookmarkFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole import of an export of random bookmarks in 10,000 folders (kept in the cache
// folder) into an empty store: the time, the peak memory and the bytes written to storage.
void BM_ImportRandomBookmarks(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString fileName = cachedRandomBookmarkFile(count);
    ImportOutcome outcome;
    qint64 written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<TemporaryStore>();
        DataStore::install(target->store.get());
        ImportRequest request;
        request.fileName = fileName;
        request.type = QStringLiteral("HTML Document");
        request.categories.method = CategoryMethod::MakeBestGuess;
        // Read after the store is opened and again right after the import, so the difference
        // leaves out what creating and removing the store writes.
        const qint64 writtenBefore = bytesWritten();
        state.ResumeTiming();

        outcome = importFile(request);

        state.PauseTiming();
        written += bytesWritten() - writtenBefore;
        // Random bookmarks may repeat an address, so both counts must add up: of 100,000, 99,990
        // stored and 10 already stored pass.
        if (outcome.stored + outcome.alreadyStored != count)
            state.SkipWithError("not every bookmark was stored or counted as stored");
        DataStore::install(nullptr);
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * outcome.stored);
    state.counters["stored"] = outcome.stored;
    state.counters["skipped"] = outcome.alreadyStored;
    state.counters["file_MB"] = QFile(fileName).size() / 1e6;
    state.counters["written_MB"] = written / 1e6 / state.iterations();
    // The peak never falls during the process, so it also covers benchmarks that ran earlier.
    state.counters["peak_RSS_MB"] = peakMegabytes();
}
BENCHMARK(BM_ImportRandomBookmarks)
    ->Arg(sampleSize)
    ->Arg(millionSize)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The store's own batch insert of the same rows, for the ratio.
void BM_BatchInsertImportedRows(benchmark::State& state)
{
    const std::vector<LocationRecord> rows = importedRows();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<TemporaryStore>();
        // Each round inserts its own copy, made off the clock, and rows stays as scanned.
        std::vector<LocationRecord> records = rows;
        state.ResumeTiming();

        const bool ok = addAll(target->store->locations, records);

        state.PauseTiming();
        if (!ok)
            state.SkipWithError("the batch was not stored");
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}
BENCHMARK(BM_BatchInsertImportedRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
