#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

#include "capture/accessibility_bus.h"
#include "capture/capture_browser_addresses.h"
#include "capture/desktop_window_source.h"
#include "support/bench_main.h"
#include "support/browser_desktop.h"
#include "support/http_test_server.h"

using namespace corvalle;

namespace {

constexpr int paragraphs = 2000; // 6,000 to 12,000 objects in a browser's tree

QByteArray longPage(const QByteArray& title)
{
    QByteArray body = "<html><head><title>" + title + "</title></head><body>";
    for (int i = 0; i < paragraphs; ++i)
        body += "<p>Paragraph " + QByteArray::number(i) + " of a long page, with some words.</p>";
    return body + "</body></html>";
}

QList<CapturedAddress> capture()
{
    return captureBrowserAddresses(*makeDesktopWindowSource(), 0);
}

// Firefox and Chromium, each on a long page, once every browser shows its address; the
// problem when they cannot be started.
struct Browsers {
    HttpTestServer server;
    std::optional<BrowserDesktop> desktop;
    QString problem;

    Browsers()
    {
        problem = BrowserDesktop::missingTools();
        if (!problem.isEmpty()) {
            problem = "needs " + problem;
            return;
        }
        desktop.emplace();
        if (!(problem = desktop->error()).isEmpty())
            return;
        enableDesktopAccessibility();
        server.route("/firefox.html", HttpTestServer::page(longPage("Firefox Page")));
        server.route("/chromium.html", HttpTestServer::page(longPage("Chromium Page")));
        desktop->startFirefox({server.url("/firefox.html")});
        desktop->startChromium(server.url("/chromium.html"));
        const QDeadlineTimer deadline(90000);
        while (capture().size() < 2 && !deadline.hasExpired())
            QThread::msleep(500);
        if (capture().size() < 2)
            problem = "the browsers showed no address within 90 s";
    }
};

Browsers& browsers()
{
    static Browsers started;
    return started;
}

// A capture in this process, as the program's wizard takes it.
void BM_CaptureTwoBrowsers(benchmark::State& state)
{
    if (!browsers().problem.isEmpty()) {
        state.SkipWithError(browsers().problem.toStdString().c_str());
        return;
    }
    qsizetype found = 0;
    for (auto _ : state)
        found = capture().size();
    state.counters["addresses"] = double(found);
}
BENCHMARK(BM_CaptureTwoBrowsers)->Unit(benchmark::kMillisecond)->UseRealTime();

// corvalle-cli capture from its start to its end: the library connects to the bus and reads
// each browser's tree afresh.
void BM_CliCapture(benchmark::State& state)
{
    if (!browsers().problem.isEmpty()) {
        state.SkipWithError(browsers().problem.toStdString().c_str());
        return;
    }
    const QTemporaryDir data;
    for (auto _ : state) {
        QProcess cli;
        cli.start(QStringLiteral(CORVALLE_CLI),
                  {QStringLiteral("--data-dir"), data.path(), QStringLiteral("capture")});
        cli.waitForFinished(10000);
    }
}
BENCHMARK(BM_CliCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
