#include <memory>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/database.h"
#include "data/start_up_check.h"
#include "data/store.h"
#include "support/bench_main.h"

using namespace corvalle;

// What one guess at the password of a restricted data file costs someone who holds a copy of
// the file: the key derived from the guess and the file tried with it.
namespace {

struct RestrictedFile {
    QTemporaryDir folder;
    explicit RestrictedFile(const std::function<QString(Database&)>& keyOf)
    {
        DataStore store(folder.path());
        store.locations.open();
        store.database().rekey(keyOf(store.database()), nullptr);
    }
};

void guessAgainst(benchmark::State& state, const RestrictedFile& file,
                  const std::function<QString(Database&, const QString&)>& keyOf)
{
    int n = 0;
    for (auto _ : state) {
        Database database(file.folder.path(), QString());
        const QString guess = QStringLiteral("guess %1").arg(++n);
        database.setKey(keyOf(database, guess));
        QString error;
        if (database.attach(urlDataFile, &error) == NoError)
            state.SkipWithError("a wrong guess opened the file");
    }
}

// The key of now: Argon2id with the stored hash's costs over the file's salt.
void BM_GuessDerivedKey(benchmark::State& state)
{
    static const RestrictedFile file(
        [](Database& db) { return filePasswordKey(db, QStringLiteral("the password")); });
    guessAgainst(state, file,
                 [](Database& db, const QString& guess) { return filePasswordKey(db, guess); });
}
BENCHMARK(BM_GuessDerivedKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// The key before: the engine's own derivation over the text.
void BM_GuessEarlierKey(benchmark::State& state)
{
    static const RestrictedFile file(
        [](Database&) { return earlierPasswordKey(QStringLiteral("the password")); });
    guessAgainst(state, file,
                 [](Database&, const QString& guess) { return earlierPasswordKey(guess); });
}
BENCHMARK(BM_GuessEarlierKey)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
