/*
 * Times importFavorites on a generated tree of shortcut files. The tree is written once per
 * process and only read from then on, while each iteration gets a new empty store, installed for
 * the import and destroyed after it. Making and removing that store happens with the clock
 * stopped.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "favorites/favorites_import.h"
#include "support/bench_main.h"
#include "support/sample_data.h"

using namespace corvalle;

namespace {

constexpr int topFolders = 25;
constexpr int subFolders = 20; // under each top folder: 500 folders in all
constexpr int perFolder = 20;  // 10,000 shortcuts

// A Favorites tree of 10,000 shortcuts in 500 folders, made once.
const QString& favoritesTree()
{
    static QTemporaryDir root;
    static const bool made = [] {
        // Runs on across folders, so each shortcut has an address of its own although the file
        // names repeat. Group 1/Topic 2/Site 3.url gets n = (1 * 20 + 2) * 20 + 3 = 443 and so
        // site443.example.
        int n = 0;
        for (int t = 0; t < topFolders; ++t)
            for (int s = 0; s < subFolders; ++s) {
                const QString folder =
                    root.path() + QStringLiteral("/Group %1/Topic %2").arg(t).arg(s);
                QDir().mkpath(folder);
                for (int i = 0; i < perFolder; ++i, ++n) {
                    QFile file(folder + QStringLiteral("/Site %1.url").arg(i));
                    file.open(QIODevice::WriteOnly);
                    file.write(QStringLiteral("[InternetShortcut]\r\nURL=http://site%1.example/"
                                              "page\r\n")
                                   .arg(n)
                                   .toUtf8());
                }
            }
        return true;
    }();
    (void)made;
    static const QString path = root.path();
    return path;
}

// The whole Favorites import into an empty store, by the best guess.
void BM_ImportFavorites(benchmark::State& state)
{
    // Called ahead of the loop, so writing the files is not timed.
    const QString& tree = favoritesTree();
    FavoritesImportOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<TemporaryStore>();
        DataStore::install(target->store.get());
        ImportRequest request;
        request.categories.method = CategoryMethod::MakeBestGuess;
        state.ResumeTiming();

        outcome = importFavorites(tree, request);

        state.PauseTiming();
        if (outcome.import.stored != topFolders * subFolders * perFolder)
            state.SkipWithError("not every shortcut was stored");
        // Uninstalled before target is reset, so the installed pointer does not outlive its store.
        DataStore::install(nullptr);
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * outcome.import.stored);
}
BENCHMARK(BM_ImportFavorites)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
