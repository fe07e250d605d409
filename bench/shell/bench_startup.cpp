#include <QDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "data/store.h"
#include "shell/frame.h"
#include "support/sample_data.h"
#include "support/window_bench_main.h"

using namespace corvalle;

namespace {

// From opening the data files of a full collection to the frame shown on the screen.
void BM_StartToShownFrame(benchmark::State& state)
{
    static TemporaryStore filled;
    static const bool added = [] {
        std::vector<LocationRecord> records = sampleLocations(sampleSize);
        return addAll(filled.store->locations, records);
    }();
    if (!added) {
        state.SkipWithError("the collection was not stored");
        return;
    }
    filled.store->closeAll();
    QDir::setCurrent(filled.folder.path());

    for (auto _ : state) {
        DataStore store(filled.folder.path());
        DataStore::install(&store);
        if (!store.openAll()) {
            state.SkipWithError("the data files did not open");
            break;
        }
        Main frame;
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame)) {
            state.SkipWithError("the frame was not shown");
            break;
        }
        state.PauseTiming();
        frame.close();
        DataStore::install(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char* argv[])
{
    return runWindowBenchmarks(argc, argv);
}
