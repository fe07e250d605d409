#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/store.h"

using namespace corvalle;

namespace {

constexpr int tableSize = 100'000;

const QStringList& categoryNames()
{
    static const QStringList names = [] {
        const QStringList subjects{
            QStringLiteral("News"),      QStringLiteral("Sport"),       QStringLiteral("Travel"),
            QStringLiteral("Music"),     QStringLiteral("Science"),     QStringLiteral("Finance"),
            QStringLiteral("Cooking"),   QStringLiteral("Software"),    QStringLiteral("Hardware"),
            QStringLiteral("Gardening"), QStringLiteral("History"),     QStringLiteral("Health"),
            QStringLiteral("Movies"),    QStringLiteral("Books"),       QStringLiteral("Shopping"),
            QStringLiteral("Weather"),   QStringLiteral("Education"),   QStringLiteral("Games"),
            QStringLiteral("Art"),       QStringLiteral("Photography"), QStringLiteral("Cars"),
            QStringLiteral("Pets"),      QStringLiteral("Family"),      QStringLiteral("Work"),
            QStringLiteral("Reference")};
        QStringList out;
        for (const QString& subject : subjects) {
            out << subject;
            out << subject + QStringLiteral(" Archive");
        }
        return out;
    }();
    return names;
}

// A reproducible set of locations with unique addresses, stored in an order unrelated to
// any key, so every ordered read walks its index rather than the stored order.
std::vector<LocationRecord> generateLocations(int count)
{
    static const QStringList words{
        QStringLiteral("daily"),     QStringLiteral("guide"),    QStringLiteral("review"),
        QStringLiteral("forum"),     QStringLiteral("official"), QStringLiteral("local"),
        QStringLiteral("free"),      QStringLiteral("tutorial"), QStringLiteral("Best"),
        QStringLiteral("archive"),   QStringLiteral("blog"),     QStringLiteral("Weekly"),
        QStringLiteral("community"), QStringLiteral("store"),    QStringLiteral("reference"),
        QStringLiteral("club"),      QStringLiteral("Notes"),    QStringLiteral("report"),
        QStringLiteral("world"),     QStringLiteral("home"),     QStringLiteral("tips"),
        QStringLiteral("Online"),    QStringLiteral("library"),  QStringLiteral("magazine"),
        QStringLiteral("journal"),   QStringLiteral("index"),    QStringLiteral("portal"),
        QStringLiteral("tools"),     QStringLiteral("classic"),  QStringLiteral("modern")};
    static const QStringList keywords{QString(),
                                      QStringLiteral("work"),
                                      QStringLiteral("read later"),
                                      QStringLiteral("ref"),
                                      QStringLiteral("todo"),
                                      QStringLiteral("favourite"),
                                      QStringLiteral("daily"),
                                      QStringLiteral("old"),
                                      QStringLiteral("shared"),
                                      QStringLiteral("tools"),
                                      QStringLiteral("fun")};

    std::mt19937 random(20240611);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };

    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);

    std::vector<LocationRecord> records(count);
    for (int i = 0; i < count; ++i) {
        LocationRecord& r = records[i];
        r.location = QStringLiteral("https://host%1.example/path/%2").arg(pick(1000)).arg(order[i]);
        QStringList description;
        for (int w = 0, n = 2 + pick(4); w < n; ++w)
            description << words[pick(words.size())];
        if (pick(3) == 0)
            description << QString::number(pick(500));
        r.description = description.join(QLatin1Char(' '));
        r.category = categoryNames()[pick(categoryNames().size())];
        r.rating = static_cast<Rating>(pick(11));
        r.keyword = keywords[pick(keywords.size())];
        r.lastVisit = 70'000 + pick(3000);
    }
    return records;
}

const std::vector<LocationRecord>& sampleLocations()
{
    static const std::vector<LocationRecord> records = generateLocations(tableSize);
    return records;
}

// A data store in its own temporary folder, its tables open and the categories in place.
struct TemporaryStore {
    QTemporaryDir folder;
    std::unique_ptr<DataStore> store;

    TemporaryStore()
        : store(std::make_unique<DataStore>(folder.path()))
    {
        store->openAll();
        store->categories.stream();
        for (const QString& name : categoryNames()) {
            CategoryRecord c;
            c.category = name;
            store->categories.add(c);
        }
        store->categories.flush();
    }
};

// Adds every record in one batch; false when one failed.
bool addAll(LocationsTable& table, std::vector<LocationRecord>& records)
{
    bool ok = table.stream();
    for (LocationRecord& r : records)
        ok = ok && table.add(r) == NoError;
    return table.flush() && ok;
}

// The full table, built once per process for the reading benchmarks.
TemporaryStore& filledStore()
{
    static TemporaryStore filled;
    static const bool added = [] {
        std::vector<LocationRecord> records = sampleLocations();
        return addAll(filled.store->locations, records);
    }();
    Q_UNUSED(added);
    return filled;
}

void BM_BatchInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<TemporaryStore>();
        std::vector<LocationRecord> records = sampleLocations();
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
    for (int i = 0; i < 10'000; ++i) {
        LocationRecord probe;
        probe.location = sampleLocations()[random() % tableSize].location;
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
BENCHMARK(BM_ReadAll)
    ->Arg(storedOrder)
    ->DenseRange(LocationsTable::K_Location, LocationsTable::K_Keyword)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The owner password comes from CORVAL.INI in the config folder: keep the user's out.
    QTemporaryDir config;
    qputenv("CORVALLE_CONFIG_DIR", config.path().toLocal8Bit());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
