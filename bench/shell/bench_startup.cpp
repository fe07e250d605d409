#include <QDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "data/events.h"
#include "data/store.h"
#include "locations/browse_corval.h"
#include "shell/frame.h"
#include "shell/window_starters.h"
#include "support/kept_store.h"
#include "support/sample_data.h"
#include "support/window_bench_main.h"

using namespace corvalle;

namespace {

// The folder of 100,000 generated locations (0), built once per run, or the kept million (1).
QString folderOfSize(int64_t million)
{
    if (million)
        return keptMillionFolder();
    static TemporaryStore filled;
    static const bool added = [] {
        std::vector<LocationRecord> records = sampleLocations(sampleSize);
        const bool ok = addAll(filled.store->locations, records);
        filled.store->closeAll();
        return ok;
    }();
    return added ? filled.folder.path() : QString();
}

// The folder of the run's collection, made the current one; empty, the run skipped, when it
// could not be stored.
QString enterCollection(benchmark::State& state)
{
    const QString folder = folderOfSize(state.range(0));
    if (folder.isEmpty())
        state.SkipWithError("the collection was not stored");
    else
        QDir::setCurrent(folder);
    return folder;
}

// From opening the data files of a full collection to the frame shown on the screen.
void BM_StartToShownFrame(benchmark::State& state)
{
    const QString folder = enterCollection(state);
    if (folder.isEmpty())
        return;

    for (auto _ : state) {
        DataStore store(folder);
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
    state.SetLabel(sizeLabel(state.range(0)));
}
BENCHMARK(BM_StartToShownFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the splash closing (the start-up browse asked for) to Browse Locations painted in
// the frame, the program's store opened as main() opens it.
void BM_SplashToBrowse(benchmark::State& state)
{
    const QString folder = enterCollection(state);
    if (folder.isEmpty())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<DataStore>(folder);
        DataStore::install(store.get());
        store->configuration.open();
        auto frame = std::make_unique<Main>();
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get())) {
            state.SkipWithError("the frame was not shown");
            break;
        }
        state.ResumeTiming();
        QEvent browse(StartupBrowseEvent);
        QCoreApplication::sendEvent(frame.get(), &browse);
        auto* window = frame->findChild<BrowseCORVAL*>();
        if (!window) {
            state.SkipWithError("Browse Locations did not open");
            break;
        }
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        frame->close();
        frame.reset();
        DataStore::install(nullptr);
        store.reset();
        state.ResumeTiming();
    }
    state.SetLabel(sizeLabel(state.range(0)));
}
BENCHMARK(BM_SplashToBrowse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char* argv[])
{
    registerWindowStarters();
    return runWindowBenchmarks(argc, argv);
}
