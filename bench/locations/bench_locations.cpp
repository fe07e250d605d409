#include <memory>
#include <random>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include "categories/category_list_view.h"
#include "data/window_positions.h"
#include "locations/browse_categories_and_url.h"
#include "locations/browse_corval.h"
#include "locations/location_list_model.h"
#include "locations/location_list_view.h"
#include "support/bench_main.h"
#include "support/kept_store.h"
#include "support/sample_data.h"

using namespace corvalle;

namespace {

constexpr int pageRows = 40; // the rows a list shows at once

// The folders of a 100,000-location table, built once per run, and of an empty one. Each
// measurement opens its own connection to them, so that it starts with cold caches as the
// program does.
const QString& filledFolder()
{
    static TemporaryStore filled;
    static const QString folder = [] {
        std::vector<LocationRecord> records = sampleLocations(sampleSize);
        addAll(filled.store->locations, records);
        filled.store.reset();
        return filled.folder.path();
    }();
    return folder;
}

const QString& emptyFolder()
{
    static TemporaryStore empty;
    static const QString folder = [] {
        empty.store.reset();
        return empty.folder.path();
    }();
    return folder;
}

// After a large bookmark import nearly every location sits in one of a few categories: the
// 100,000 locations in two categories of 50,000 ("Bookmarks" and "Imported").
const QStringList importedCategories = {QStringLiteral("Bookmarks"), QStringLiteral("Imported")};

const QString& importedFolder()
{
    static TemporaryStore imported;
    static const QString folder = [] {
        std::vector<LocationRecord> records = sampleLocations(sampleSize);
        for (size_t i = 0; i < records.size(); ++i)
            records[i].category = importedCategories[int(i % 2)];
        for (const QString& name : importedCategories) {
            CategoryRecord c;
            c.category = name;
            imported.store->categories.add(c);
        }
        addAll(imported.store->locations, records);
        imported.store.reset();
        return imported.folder.path();
    }();
    return folder;
}

// The 100,000 locations (0) or the kept million (1).
const QString& folderOfSize(int64_t million)
{
    static const QString kept = keptMillionFolder();
    return million ? kept : filledFolder();
}

// A store over `folder`, opened and installed as the program's.
struct OpenStore {
    DataStore store;
    explicit OpenStore(const QString& folder)
        : store(folder)
    {
        store.openAll();
        DataStore::install(&store);
    }
    ~OpenStore() { DataStore::install(nullptr); }
};

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap in use: unlike the resident size, it is not hidden by freed memory reused.
double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Reads what a view shows of `rows` rows from `first`: every column of each.
void showRows(const LocationListModel& model, int first, int rows = pageRows)
{
    const int end = std::min(first + rows, model.rowCount());
    for (int row = std::max(first, 0); row < end; ++row)
        for (int column = 0; column < LocationListModel::ColumnCount; ++column)
            benchmark::DoNotOptimize(model.index(row, column).data());
}

ListOrder tab(int index)
{
    return browseTabOrders(QStringLiteral("News")).at(size_t(index));
}

// The list of Browse Locations opened on a table just opened, and its first page shown.
void BM_OpenFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenStore>(filledFolder());
        state.ResumeTiming();
        LocationListModel model(open->store.locations);
        model.setOrder(tab(0));
        showRows(model, 0);
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFirstPage)->Unit(benchmark::kMillisecond);

// A page of rows anywhere in the list, as a dragged scroll thumb asks for them.
void BM_PageFetchJump(benchmark::State& state)
{
    OpenStore open(filledFolder());
    LocationListModel model(open.store.locations);
    model.setOrder(tab(int(state.range(0))));
    std::mt19937 random(11);
    for (auto _ : state)
        showRows(model, int(random() % sampleSize));
    state.SetLabel(tab(int(state.range(0))).range ? "Category tab" : "");
}
BENCHMARK(BM_PageFetchJump)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The next page, as scrolling down asks for it, from random places: in a tab's order (0-4)
// or in the Last Visit heading's (5), on 100,000 locations (second argument 0) or a million (1).
void BM_PageFetchScroll(benchmark::State& state)
{
    OpenStore open(folderOfSize(state.range(1)));
    LocationListModel model(open.store.locations);
    const bool heading = state.range(0) == 5;
    model.setOrder(tab(heading ? 0 : int(state.range(0))));
    if (heading)
        model.sort(LocationListModel::LastVisitColumn, Qt::DescendingOrder);
    std::mt19937 random(13);
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (row + 2 * pageRows >= model.rowCount() || random() % 16 == 0) {
            row = int(random() % (model.rowCount() - 2 * pageRows));
            showRows(model, row);
        }
        row += pageRows;
        state.ResumeTiming();
        showRows(model, row);
    }
    state.SetLabel(std::string(heading ? "Last Visit heading, " : "") + sizeLabel(state.range(1)));
}
BENCHMARK(BM_PageFetchScroll)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A click on a heading: the list read in the column's order and its first page shown.
// On 100,000 locations (second argument 0) or on the kept million (1).
void BM_HeadingSort(benchmark::State& state)
{
    const int column = int(state.range(0));
    OpenStore open(folderOfSize(state.range(1)));
    LocationListModel model(open.store.locations);
    model.setOrder(tab(0));
    state.SetLabel(model.headerData(column, Qt::Horizontal).toString().toStdString() + ", " +
                   sizeLabel(state.range(1)));
    bool descending = false;
    for (auto _ : state) {
        model.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        showRows(model, 0);
        descending = !descending;
    }
}
BENCHMARK(BM_HeadingSort)
    ->ArgsProduct({{LocationListModel::DescriptionColumn, LocationListModel::RatingColumn,
                    LocationListModel::CommentsColumn, LocationListModel::LastVisitColumn,
                    LocationListModel::UserNameColumn},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A typed character: the first row it begins, and the page around it shown.
void BM_Locator(benchmark::State& state)
{
    OpenStore open(filledFolder());
    LocationListModel model(open.store.locations);
    model.setOrder(tab(int(state.range(0))));
    const QString typed = QStringLiteral("abcdfghilmnoprstw0123456789");
    std::mt19937 random(17);
    for (auto _ : state) {
        const int row = model.locate(typed[int(random() % typed.size())]);
        showRows(model, row);
    }
}
BENCHMARK(BM_Locator)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The searchable text of every location read, as when the find field takes the focus or the
// list is read again while a find is in force.
// heap_held_MB is what the model holds more for it. On 100,000 locations (0) or a million (1).
void BM_FindPrepare(benchmark::State& state)
{
    OpenStore open(folderOfSize(state.range(0)));
    double heapHeld = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LocationListModel model(open.store.locations);
        model.setOrder(tab(0));
        const double heapBefore = heapMegabytes();
        state.ResumeTiming();
        model.prepareFind();
        state.PauseTiming();
        heapHeld = std::max(heapHeld, heapMegabytes() - heapBefore);
        state.ResumeTiming();
    }
    state.counters["heap_held_MB"] = heapHeld;
    state.SetLabel(sizeLabel(state.range(0)));
}
BENCHMARK(BM_FindPrepare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One keystroke in the find field: the list narrowed again and its first page shown. The
// words are typed and erased letter by letter (over and over: the mean gains from the finds
// the list keeps, slowest_ms is the slowest keystroke), in a tab's order (0-4) or in a heading's
// (5), on 100,000 locations (second argument 0) or a million (1).
void BM_FindKeystroke(benchmark::State& state)
{
    OpenStore open(folderOfSize(state.range(1)));
    LocationListModel model(open.store.locations);
    const bool heading = state.range(0) == 5;
    model.setOrder(tab(heading ? 0 : int(state.range(0))));
    if (heading)
        model.sort(LocationListModel::CommentsColumn, Qt::DescendingOrder);
    model.prepareFind();
    const QString words = QStringLiteral("weekly tips host12 ");
    std::vector<QString> typed;
    for (int i = 1; i <= words.size(); ++i)
        typed.push_back(words.left(i));
    for (int i = words.size() - 1; i >= 0; --i)
        typed.push_back(words.left(i));
    size_t next = 0;
    int64_t found = 0;
    double slowest = 0; // the first round finds nothing kept from an earlier one
    for (auto _ : state) {
        QElapsedTimer keystroke;
        keystroke.start();
        model.setFindText(typed[next]);
        showRows(model, 0);
        slowest = std::max(slowest, double(keystroke.nsecsElapsed()) / 1e6);
        found += model.rowCount();
        next = (next + 1) % typed.size();
    }
    state.counters["rows_found"] = double(found) / double(state.iterations());
    state.counters["slowest_ms"] = slowest;
    state.SetLabel(std::string(heading                          ? "Comments heading, "
                               : tab(int(state.range(0))).range ? "Category tab, "
                                                                : "") +
                   sizeLabel(state.range(1)));
}
BENCHMARK(BM_FindKeystroke)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Browse Locations opened and painted offscreen on a table just opened: empty (0), of
// 100,000 locations (1) or of a million (2). held_MB is what the process holds more once the window
// is up (the resident size, and the heap in use).
void BM_WindowOpenPaint(benchmark::State& state)
{
    const QString& folder = state.range(0) ? folderOfSize(state.range(0) - 1) : emptyFolder();
    double held = 0;
    double heapHeld = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenStore>(folder);
        const double before = residentMegabytes();
        const double heapBefore = heapMegabytes();
        state.ResumeTiming();
        auto window = std::make_unique<BrowseCORVAL>();
        window->show();
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        held = std::max(held, residentMegabytes() - before);
        heapHeld = std::max(heapHeld, heapMegabytes() - heapBefore);
        window->close();
        window.reset();
        open.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held;
    state.counters["heap_held_MB"] = heapHeld;
    state.SetLabel(state.range(0) ? sizeLabel(state.range(0) - 1) : "empty table");
}
BENCHMARK(BM_WindowOpenPaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Browse Locations by Category on the imported collection: the highlight moved from one
// category of 50,000 locations to the other, and the location list read and painted again.
// In the list's own order (0), in the order of the Rating heading (1) and of the Comments
// heading (2). With a second argument of 1, on the kept million: from a category of about
// 16,000 into one of 200,000.
void BM_CategorySwitch(benchmark::State& state)
{
    const bool million = state.range(1) != 0;
    OpenStore open(million ? keptMillionFolder() : importedFolder());
    BrowseCategoriesAndURL window;
    window.resize(1000, 600);
    window.show();
    CategoryListView* categories = window.categories();
    auto rowOf = [categories](const QString& name) {
        for (int row = 0; row < categories->topLevelItemCount(); ++row)
            if (categories->topLevelItem(row)->text(0) == name)
                return row;
        return -1;
    };
    const int rows[] = {
        rowOf(million ? categoryNames().front() : importedCategories[0]),
        rowOf(million ? QString::fromLatin1(largeCategory) : importedCategories[1])};
    categories->setCurrentItem(categories->topLevelItem(rows[1]));
    const int headings[] = {-1, LocationListModel::RatingColumn, LocationListModel::CommentsColumn};
    if (state.range(0))
        window.list()->orderByHeading(headings[state.range(0)], Qt::DescendingOrder);
    int next = 0;
    for (auto _ : state) {
        categories->setCurrentItem(categories->topLevelItem(rows[next]));
        benchmark::DoNotOptimize(window.list()->viewport()->grab());
        next = 1 - next;
    }
    state.counters["rows"] = window.list()->model()->rowCount();
    const char* labels[] = {"list order, ", "Rating heading, ", "Comments heading, "};
    state.SetLabel(labels[state.range(0)] + std::string(sizeLabel(million)));
    window.close();
}
BENCHMARK(BM_CategorySwitch)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Keep the user's CORVAL.INI and POSITION.INI out; paint without a display.
    const OwnConfigFolder config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PositionStore::open(config.filePath(QStringLiteral("POSITION.INI")));
    filledFolder();
    emptyFolder();
    importedFolder();

    return runBenchmarks(argc, argv);
}
