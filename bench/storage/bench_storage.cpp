/*
 * Times the locations table over generated records: storing them in one batch, finding one by its
 * address, and reading them all in stored or key order. The two reading benchmarks share the table
 * that filledStore() builds on first use, while the insert makes a new store for each iteration.
 * Each benchmark checks what it gets and reports an error through its state when records are
 * missing.
 */
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <QStringList>

#include <benchmark/benchmark.h>

#include "data/store.h"
#include "support/bench_main.h"
#include "support/sample_data.h"

using namespace corvalle;

namespace {

constexpr int tableSize = sampleSize;

// The full table, built once per process for the reading benchmarks.
TemporaryStore& filledStore()
{
    // Function statics: the first caller fills the table, before its timed loop starts, and later
    // callers get the same store.
    static TemporaryStore filled;
    static const bool added = [] {
        std::vector<LocationRecord> records = sampleLocations(tableSize);
        return addAll(filled.store->locations, records);
    }();
    Q_UNUSED(added);
    return filled;
}

void BM_BatchInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new store for each pass, so every insert starts with an empty locations table. Making
        // it and copying the records stays off the clock.
        auto target = std::make_unique<TemporaryStore>();
        std::vector<LocationRecord> records = sampleLocations(tableSize);
        state.ResumeTiming();

        const bool ok = addAll(target->store->locations, records);

        state.PauseTiming();
        if (!ok || target->store->locations.records() != tableSize)
            state.SkipWithError("the batch was not stored");
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * tableSize);
}
BENCHMARK(BM_BatchInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetByLocation(benchmark::State& state)
{
    LocationsTable& table = filledStore().store->locations;
    std::vector<LocationRecord> probes;
    std::mt19937 random(7);
    // The probes are drawn before the timed loop, so picking them is not measured. Only the
    // address is set in them, the field this lookup goes by.
    for (int i = 0; i < 10'000; ++i) {
        LocationRecord probe;
        probe.location = sampleLocations(tableSize)[random() % tableSize].location;
        probes.push_back(probe);
    }

    size_t next = 0;
    LocationRecord found;
    for (auto _ : state) {
        const ErrorCode code = table.get(LocationsTable::K_Location, probes[next], found);
        if (code != NoError) {
            state.SkipWithError("an existing address was not found");
            break;
        }
        benchmark::DoNotOptimize(found);
        next = (next + 1) % probes.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetByLocation)->Unit(benchmark::kMicrosecond);

// Reads the whole table in the order given by the argument: a key, or the stored order.
void BM_ReadAll(benchmark::State& state)
{
    const int key = static_cast<int>(state.range(0));
    LocationsTable& table = filledStore().store->locations;
    // storedOrder gets its own text and is never used to index keys. For a key, the part of its
    // label after the first colon is shown: "a:b" gives "b".
    state.SetLabel((key == storedOrder
                        ? QStringLiteral("stored order")
                        : table.layout().keys[key].label.section(QLatin1Char(':'), 1))
                       .toStdString());

    for (auto _ : state) {
        auto cursor = table.read(key);
        LocationRecord r;
        int count = 0;
        while (cursor.next(r)) {
            benchmark::DoNotOptimize(r);
            ++count;
        }
        if (count != tableSize) {
            state.SkipWithError("the read did not return every location");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * tableSize);
}
// DenseRange includes both of its ends, so K_Keyword is read too.
BENCHMARK(BM_ReadAll)
    ->Arg(storedOrder)
    ->DenseRange(LocationsTable::K_Location, LocationsTable::K_Keyword)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
