#include <atomic>
#include <cstring>
#include <iostream>
#include <memory>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/store.h"
#include "linkcheck/batch_check.h"
#include "loopback_site.h"
#include "support/bench_main.h"

using namespace corvalle;

namespace {

constexpr int locationCount = 1000;
constexpr int pageDelayMs = 100;

// A data folder of `locationCount` locations on the site's four hosts, and its own config
// folder (CORVALLE_CONFIG_DIR), both removed with it.
class BenchData {
public:
    explicit BenchData(const LoopbackSite& site)
    {
        qputenv("CORVALLE_CONFIG_DIR", config_.path().toLocal8Bit());
        DataStore store(data_.path());
        store.openAll();
        CategoryRecord category;
        category.category = QStringLiteral("Bench");
        store.categories.add(category);
        store.locations.stream();
        for (const QString& address : site.addresses(locationCount)) {
            LocationRecord r;
            r.location = address;
            r.category = category.category;
            store.locations.add(r);
        }
        store.locations.flush();
    }

    QString data() const { return data_.path(); }
    QString config() const { return config_.path(); }

private:
    QTemporaryDir data_;
    QTemporaryDir config_;
};

// corvalle-cli check's work with the defaults: 16 transfers, 4 to a host.
void BM_BatchCheck(benchmark::State& state)
{
    const LoopbackSite site(pageDelayMs);
    const BenchData bench(site);
    DataStore store(bench.data());
    store.openAll();
    const std::atomic<bool> stop{false};
    BatchSummary summary;
    for (auto _ : state)
        summary = runBatchCheck(store.locations, BatchOptions{}, stop);
    state.counters["checked"] = summary.checked;
    state.counters["failed"] = summary.failed;
    state.counters["locations/s"] =
        benchmark::Counter(summary.checked, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BatchCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// For the comparison script: serves the site with its index page and a data folder of the
// same addresses, prints "PORT DATA-FOLDER CONFIG-FOLDER", and runs until stdin closes.
int serve()
{
    LoopbackSite site(pageDelayMs);
    site.publishIndex(site.addresses(locationCount));
    const BenchData bench(site);
    std::cout << site.port() << ' ' << bench.data().toStdString() << ' '
              << bench.config().toStdString() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The link test's steps wait for their page in an event loop.
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return serve();
    return runBenchmarks(argc, argv);
}
