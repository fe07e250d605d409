#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "reports/fixed_reports.h"
#include "reports/report_painter.h"
#include "reports/report_preview.h"
#include "support/sample_data.h"
#include "support/window_bench_main.h"

using namespace corvalle;

namespace {

DataStore* filledStore()
{
    static TemporaryStore filled;
    static const bool added = [] {
        std::vector<LocationRecord> records = sampleLocations(sampleSize);
        return addAll(filled.store->locations, records);
    }();
    if (!added)
        return nullptr;
    // The preview keeps its placement in the data folder's POSITION.INI.
    QDir::setCurrent(filled.folder.path());
    DataStore::install(filled.store.get());
    return filled.store.get();
}

const FixedReport& byDescription()
{
    return *fixedReport(QStringLiteral("description"));
}

// The largest resident size of the process so far.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// "URLs by Description" read and laid out, every page kept.
void BM_LayoutWholeReport(benchmark::State& state)
{
    DataStore* store = filledStore();
    if (!store) {
        state.SkipWithError("the collection was not stored");
        return;
    }
    size_t pages = 0;
    for (auto _ : state)
        pages = startFixedReport(*store, byDescription())->runToEnd().size();
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_LayoutWholeReport)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the start of the report to its preview on the screen: every record read and laid
// out, then the preview window shown with its first page.
void BM_FirstPreviewPage(benchmark::State& state)
{
    DataStore* store = filledStore();
    if (!store) {
        state.SkipWithError("the collection was not stored");
        return;
    }
    for (auto _ : state) {
        const ReportPages pages = startFixedReport(*store, byDescription())->runToEnd();
        ReportPreview preview(pages, byDescription().title);
        preview.show();
        if (!QTest::qWaitForWindowExposed(&preview)) {
            state.SkipWithError("the preview was not shown");
            break;
        }
        state.PauseTiming();
        preview.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole report from the start to a written PDF file, and the memory it took.
void BM_WholeReportToPdf(benchmark::State& state)
{
    DataStore* store = filledStore();
    if (!store) {
        state.SkipWithError("the collection was not stored");
        return;
    }
    QTemporaryDir folder;
    qint64 bytes = 0;
    for (auto _ : state) {
        const ReportPages pages = startFixedReport(*store, byDescription())->runToEnd();
        QString error;
        const QString file = folder.filePath(QStringLiteral("report.pdf"));
        if (writeReportPdf(file, byDescription().title, pages, &error) != PaintOutcome::Painted) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        bytes = QFileInfo(file).size();
    }
    state.counters["pdf_MB"] = bytes / 1048576.0;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_WholeReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char* argv[])
{
    return runWindowBenchmarks(argc, argv);
}
