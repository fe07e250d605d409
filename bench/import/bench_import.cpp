#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bookmark_file.h"
#include "import/file_scan.h"
#include "import/import_line_reader.h"
#include "import/scan_clipboard_text.h"
#include "support/bench_main.h"
#include "support/sample_data.h"

using namespace corvalle;

namespace {

// A 64 MB file that is one line (a page on one line, junk without line ends): the reader
// hands it over in pieces, so the memory the scan takes stays that of one piece. Runs first,
// before the bookmark file is made, so that the peak it reports is its own.
void BM_ScanOneLongLine(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("long.html"));
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        const QByteArray block =
            QByteArray("<a href=\"http://a.example/\">A</a> ") + QByteArray(1024 * 1024 - 34, 'x');
        for (int i = 0; i < 64; ++i)
            file.write(block);
    }
    const double before = peakMegabytes();
    for (auto _ : state) {
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        FileScan scan(file, ImportKind::Html);
        int finds = 0;
        while (scan.scanNextLine({[&finds](const ScanFind&) { ++finds; }, {}})) {
        }
        benchmark::DoNotOptimize(finds);
    }
    state.SetBytesProcessed(state.iterations() * 64 * 1024 * 1024);
    state.counters["peak_RSS_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_ScanOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every line of the export through the HTML scanner, as an import reads it.
void BM_ScanBookmarkFile(benchmark::State& state)
{
    const qint64 size = QFile(bookmarkFile()).size();
    qint64 finds = 0;
    for (auto _ : state) {
        QFile file(bookmarkFile());
        file.open(QIODevice::ReadOnly);
        FileScan scan(file, ImportKind::Html);
        qint64 found = 0;
        QString lastHeading;
        const ScanHandlers handlers{[&](const ScanFind& find) {
                                        ++found;
                                        lastHeading = find.heading;
                                    },
                                    {}};
        while (scan.scanNextLine(handlers)) {
        }
        finds = found;
        benchmark::DoNotOptimize(lastHeading);
    }
    if (finds != sampleSize)
        state.SkipWithError("not every bookmark was found");
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations() * finds);
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_RSS_MB"] = peakMegabytes();
}
BENCHMARK(BM_ScanBookmarkFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// The line reader alone: reading, line ends and the per-line encoding choice.
void BM_ReadLines(benchmark::State& state)
{
    const qint64 size = QFile(bookmarkFile()).size();
    for (auto _ : state) {
        QFile file(bookmarkFile());
        file.open(QIODevice::ReadOnly);
        ImportLineReader reader(file);
        qint64 chars = 0;
        for (QString line; reader.readLine(line);)
            chars += line.size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// A clipboard text of 2,000 characters holding ten addresses, as the monitor scans it.
void BM_ScanClipboardText(benchmark::State& state)
{
    QString text;
    for (int i = 0; text.size() < 2000; ++i)
        text += QStringLiteral("Have a look at https://host%1.example/page/%1 which has the "
                               "notes we talked about, and more besides. ")
                    .arg(i);
    text.truncate(2000);
    int finds = 0;
    for (auto _ : state) {
        finds = 0;
        scanClipboardText(text, [&finds](const ScanFind&) { ++finds; });
    }
    benchmark::DoNotOptimize(finds);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScanClipboardText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
