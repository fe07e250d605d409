/*
 * Times a sync between a store of 100,000 records and a bookmarks file after both have changed,
 * once through a shared folder and once over WebDAV. Each benchmark sets up its transport and
 * passes it to runRounds with the path where the server's file can be edited directly on disk.
 * runRounds syncs once untimed to give both sides a common state, then in each iteration edits the
 * file and the store with the clock paused and times only the sync. The round number goes into the
 * added addresses, so that each round adds new ones.
 */
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include "data/prompter.h"
#include "import/xbel.h"
#include "support/bench_main.h"
#include "support/sample_data.h"
#include "support/webdav_server.h"
#include "sync/folder_transport.h"
#include "sync/synchronize.h"
#include "sync/webdav_transport.h"

using namespace corvalle;

namespace {

// Divisible by four, so that the shares below come out whole: 50 new titles, 25 deletions and 25
// additions.
constexpr int changesEachSide = 100;

// The server's side changes as another machine's would: a quarter of the changes are new
// bookmarks, a quarter deletions, half new titles.
void changeServerFile(const QString& path, int round)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString problem;
    std::optional<XbelDocument> document = readXbel(file.readAll(), &problem);
    // An open QFile refuses a second open, which the write at the end needs.
    file.close();
    if (!document)
        return;
    auto& bookmarks = document->bookmarks;
    // The stride of 997 spreads the edits over the list and the round shifts them by one: in round
    // 1 the first three fall on entries 1, 998 and 1995. The remainder keeps the index in range
    // and needs a list that is not empty.
    for (int i = 0; i < changesEachSide / 2; ++i)
        bookmarks[size_t(i * 997 + round) % bookmarks.size()].title += QStringLiteral(" (there)");
    // The size is read again for each deletion because the list has shrunk by one; a remainder of
    // the old size could point past its end.
    for (int i = 0; i < changesEachSide / 4; ++i)
        bookmarks.erase(bookmarks.begin() + qsizetype(size_t(i * 1009 + round) % bookmarks.size()));
    for (int i = 0; i < changesEachSide / 4; ++i)
        bookmarks.push_back({document->takeId(),
                             QStringLiteral("https://there-%1-%2.example/").arg(round).arg(i),
                             QStringLiteral("Added there"),
                             {QStringLiteral("Shared")}});
    // Opening for writing alone empties the file, so no tail of the old text remains after a
    // shorter new one.
    file.open(QIODevice::WriteOnly);
    file.write(writeXbel(*document));
}

// The store's side changes the same way, through its table manager.
void changeStore(DataStore& store, int round)
{
    LocationsTable& table = store.locations;
    // The records are copied out before anything changes, since the edits below alter the
    // descriptions this loop reads by.
    std::vector<LocationRecord> some;
    auto cursor = table.read(LocationsTable::K_Description);
    for (LocationRecord r; cursor.next(r) && some.size() < size_t(changesEachSide * 3 / 4);)
        some.push_back(r);
    // One transaction takes in all 100 edits, instead of a commit after each.
    store.database().begin();
    for (int i = 0; i < changesEachSide / 2; ++i) {
        some[size_t(i)].description = some[size_t(i)].description.clippedText() + " (here)";
        table.put(some[size_t(i)]);
    }
    // Records 50 to 74 go, so none of the 50 retitled above is deleted again.
    for (int i = changesEachSide / 2; i < changesEachSide * 3 / 4; ++i)
        table.remove(some[size_t(i)]);
    for (int i = 0; i < changesEachSide / 4; ++i) {
        LocationRecord r;
        r.location = QStringLiteral("https://here-%1-%2.example/").arg(round).arg(i);
        r.description = QStringLiteral("Added here");
        r.category = categoryNames().first();
        table.add(r);
    }
    store.database().commit();
}

// 100,000 locations synchronised once with the server; then each round changes 100 on each
// side and times the sync that brings them together.
void runRounds(benchmark::State& state, SyncTransport& transport, const QString& serverFile)
{
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    TemporaryStore filled;
    DataStore::install(filled.store.get());
    // A copy, because addAll takes its records by non-const reference and the sample is shared by
    // the whole process.
    std::vector<LocationRecord> records = sampleLocations(sampleSize);
    addAll(filled.store->locations, records);
    if (!synchronize(*filled.store, transport).done) {
        state.SkipWithError("the first sync failed");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        changeServerFile(serverFile, round);
        changeStore(*filled.store, round);
        state.ResumeTiming();
        const SyncOutcome outcome = synchronize(*filled.store, transport);
        if (!outcome.done)
            state.SkipWithError(outcome.problem.toStdString().c_str());
    }
    DataStore::install(nullptr);
    // A round counts as the whole collection, not as its 200 changes, so the rate is in records
    // kept in step per second.
    state.SetItemsProcessed(state.iterations() * sampleSize);
}

void BM_SyncFolder(benchmark::State& state)
{
    QTemporaryDir shared;
    FolderTransport transport(shared.path(), QStringLiteral("bookmarks.xbel"));
    runRounds(state, transport, shared.filePath(QStringLiteral("bookmarks.xbel")));
}
// A fixed count keeps the library from rerunning the costly set-up to find a number of iterations
// of its own.
BENCHMARK(BM_SyncFolder)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SyncWebDav(benchmark::State& state)
{
    if (!WebDavServer::missing().isEmpty()) {
        state.SkipWithError(WebDavServer::missing().toStdString().c_str());
        return;
    }
    WebDavServer server(QStringLiteral("bench"), QStringLiteral("bench"));
    WebDavTransport transport(WebDavAccount{server.url(), QStringLiteral("bookmarks.xbel"),
                                            QStringLiteral("bench"), QStringLiteral("bench"),
                                            false});
    // The edits go to the server's folder on disk, so they make no requests of their own.
    runRounds(state, transport, QDir(server.folder()).filePath(QStringLiteral("bookmarks.xbel")));
}
BENCHMARK(BM_SyncWebDav)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runStoreBenchmarks(argc, argv);
}
