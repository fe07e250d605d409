#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <QByteArray>
#include <QDir>

#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include "support/random_collection.h"
#include "support/sample_data.h"

extern char** environ;

using namespace corvalle;

namespace {

const char* const orders[] = {"location",          "description", "category",
                              "category-location", "rating",      "keyword"};

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Runs the command line tool with `arguments`, its output to /dev/null, and waits for it.
ChildRun runTool(const std::vector<QByteArray>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(CORVALLE_CLI)};
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, CORVALLE_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.peakMegabytes = usage.ru_maxrss / 1024.0;
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// A data folder in the cache folder holding the import of the cached export of `count` random
// bookmarks into an empty store, made by the command line tool when missing (so that this
// process stays small: a child's peak memory counts its parent's until it starts the tool).
QByteArray cachedRandomStore(int count)
{
    const QString folder = cachedPath(QStringLiteral("random-store-%1").arg(count));
    if (isComplete(folder))
        return folder.toLocal8Bit();
    const QByteArray bookmarks = cachedRandomBookmarkFile(count).toLocal8Bit();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const ChildRun import = runTool({"--data-dir", folder.toLocal8Bit(), "import", bookmarks,
                                     "--type", "html", "--method", "guess"});
    return import.ok && markComplete(folder) ? folder.toLocal8Bit() : QByteArray();
}

// `corvalle-cli list --order ORDER` of a store of random locations (kept in the cache folder),
// the whole command with its output thrown away.
void BM_ListRandomStore(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const char* order = orders[state.range(1)];
    const QByteArray folder = cachedRandomStore(count);
    if (folder.isEmpty()) {
        state.SkipWithError("the store could not be made");
        return;
    }
    ChildRun run;
    for (auto _ : state) {
        run = runTool({"--data-dir", folder, "list", "--order", order});
        if (!run.ok)
            state.SkipWithError("the list failed");
        state.SetIterationTime(run.seconds);
    }
    state.SetLabel(order);
    state.counters["peak_RSS_MB"] = run.peakMegabytes;
}
BENCHMARK(BM_ListRandomStore)
    ->ArgsProduct({{sampleSize, millionSize}, {0, 1, 2, 3, 4, 5}})
    ->ArgNames({"rows", "order"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
