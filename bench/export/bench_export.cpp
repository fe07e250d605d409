/*
 * Times runExport over one filled store for several output types, next to a plain cursor read of
 * the same table that serves as the yardstick. Both benchmarks take the store from filledStore,
 * which fills it on the first call and hands out the same one afterwards. The output type and
 * order travel as integer benchmark arguments and are cast back to their enums inside the loop's
 * setup.
 */
#include <QDir>

#include <benchmark/benchmark.h>

#include "export/export_run.h"
#include "support/bench_main.h"
#include "support/sample_data.h"

using namespace corvalle;

namespace {

// 100,000 locations, stored once per process; every export writes into its folder.
TemporaryStore& filledStore()
{
    static TemporaryStore filled;
    // Initialised after filled, which the lambda uses, and only on the first call.
    static const bool added = [] {
        std::vector<LocationRecord> records = sampleLocations(sampleSize);
        return addAll(filled.store->locations, records);
    }();
    Q_UNUSED(added);
    return filled;
}

// The reference: one full read of the same rows in the order the export reads them.
void BM_OrderedRead(benchmark::State& state)
{
    // Fetched before the loop, so that filling the store is not timed.
    LocationsTable& table = filledStore().store->locations;
    for (auto _ : state) {
        auto cursor = table.read(static_cast<int>(state.range(0)));
        LocationRecord r;
        qint64 rows = 0;
        while (cursor.next(r))
            ++rows;
        // Using the count keeps the compiler from dropping the read.
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * sampleSize);
}
BENCHMARK(BM_OrderedRead)
    ->Arg(LocationsTable::K_CategoryLocation)
    ->Arg(LocationsTable::K_Description)
    ->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state)
{
    TemporaryStore& filled = filledStore();
    ExportOptions options;
    options.type = static_cast<ExportType>(state.range(0));
    options.order = static_cast<ExportOrder>(state.range(1));
    options.siteInfo = options.rating = true;
    options.fileName = QDir(filled.folder.path()).filePath(QStringLiteral("export.out"));
    for (auto _ : state) {
        const ExportResult result = runExport(*filled.store, options);
        // A short export would pass for a fast one, so the count is compared too.
        if (!result.written || result.locations != sampleSize)
            state.SkipWithError("the export did not write every location");
    }
    state.SetLabel(exportTypeText(options.type).toStdString() +
                   (options.order == ExportOrder::Description ? ", by description" : ""));
    // Items are locations, as in BM_OrderedRead, so the two rates can be compared directly.
    state.SetItemsProcessed(state.iterations() * sampleSize);
}

constexpr int byLocation = static_cast<int>(ExportOrder::Location);
constexpr int byDescription = static_cast<int>(ExportOrder::Description);

BENCHMARK(BM_Export)
    ->Args({static_cast<int>(ExportType::Table), byLocation})
    ->Args({static_cast<int>(ExportType::Simple), byLocation})
    ->Args({static_cast<int>(ExportType::Frame), byLocation})
    ->Args({static_cast<int>(ExportType::Ascii), byLocation})
    ->Args({static_cast<int>(ExportType::CommaDelimited), byLocation})
    ->Args({static_cast<int>(ExportType::Bookmarks), byLocation})
    ->Args({static_cast<int>(ExportType::Table), byDescription})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
