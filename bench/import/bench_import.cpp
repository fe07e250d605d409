#include <QBuffer>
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

// The shapes of one 4 MB line that cost the readers most, each through the file scan of its
// kind: a text address followed by closing brackets, "href=x" with no capital letter to find
// (every case-blind search once had to look to the end of the line for one), short rows each
// of which leaves a quote open, the clipboard scanner over the same "href" text, and anchors
// each followed by text, whose site information runs to the end of the line.
enum class LongShape {
    TrailingBrackets,
    LowerCaseHrefs,
    OpenQuote,
    ClipboardHrefs,
    TextAfterAnchors
};

QByteArray longShape(LongShape shape)
{
    constexpr qsizetype size = 4 * 1024 * 1024;
    QByteArray text;
    switch (shape) {
    case LongShape::TrailingBrackets:
        text = "see http://a.example/(x)" + QByteArray(size, ')');
        break;
    case LongShape::LowerCaseHrefs:
    case LongShape::ClipboardHrefs:
        text = QByteArray("href=x ").repeated(size / 7);
        break;
    case LongShape::TextAfterAnchors: // the site information of each runs to the line's end
        text = QByteArray("<a href=\"http://h.example/\">H</a> &amp; some &x words after it ")
                   .repeated(size / 56);
        break;
    case LongShape::OpenQuote:
        // Each line closes the quote the line before left open and opens another.
        text = "\"cat\",\"http://a.example/\",\"" + QByteArray("x\",y,\"z\n").repeated(size / 8);
        break;
    }
    return text;
}

void BM_ScanLongShape(benchmark::State& state)
{
    const auto shape = static_cast<LongShape>(state.range(0));
    const QByteArray bytes = longShape(shape);
    const ImportKind kind = shape == LongShape::TrailingBrackets ? ImportKind::Text
                            : shape == LongShape::OpenQuote      ? ImportKind::CommaDelimited
                                                                 : ImportKind::Html;
    const QString text = QString::fromLatin1(bytes);
    for (auto _ : state) {
        int finds = 0;
        const FindHandler count = [&finds](const ScanFind&) { ++finds; };
        if (shape == LongShape::ClipboardHrefs) {
            scanClipboardText(text, count);
        } else {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            FileScan scan(buffer, kind);
            while (scan.scanNextLine({count, {}})) {
            }
        }
        benchmark::DoNotOptimize(finds);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ScanLongShape)
    ->ArgName("shape")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
