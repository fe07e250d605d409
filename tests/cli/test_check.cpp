#include <algorithm>
#include <csignal>
#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "cli/cli_app.h"
#include "data/store.h"
#include "support/cli_runner.h"
#include "support/http_test_server.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

QStringList sortedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

} // namespace

class TestCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolders> folders;
    std::unique_ptr<HttpTestServer> server;
    std::unique_ptr<RefusingPort> refusing;

    void add(const QString& address, const QStringList& options = {})
    {
        QCOMPARE(cli(QStringList{"add", address, "--category", "News"} + options).code, ExitDone);
    }
    // The location as stored now.
    LocationRecord stored(const QString& address)
    {
        DataStore store(folders->data());
        store.locations.open();
        LocationRecord probe;
        probe.location = address;
        return store.locations.find(LocationsTable::K_Location, probe).value_or(LocationRecord{});
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<HttpTestServer>();
        refusing = std::make_unique<RefusingPort>();
        server->route("/ok", HttpTestServer::page("<title>Fine</title>"));
        server->route("/gone",
                      HttpTestServer::page("<h1>404 Not Found</h1>", "HTTP/1.1 404 Not Found"));
        server->route("/moved", HttpTestServer::page("We moved.  Error 404."));
        server->route("/slow", HttpTestServer::slowPage("late"));
    }
    void cleanupTestCase()
    {
        refusing.reset();
        server.reset();
    }
    void init()
    {
        folders = std::make_unique<TestFolders>();
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
    }
    void cleanup() { folders.reset(); }

    void savesEachResultAndListsTheFailures()
    {
        for (const QString& address :
             {server->url("/ok"), server->url("/gone"), server->url("/moved"), refusing->url(),
              QStringLiteral("ftp://files.example/")})
            add(address);

        const CliRun run = cli({"check"});
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(sortedLines(run.out),
                 sortedLines(server->url("/gone") + "\tHTTP/1.1 404 Not Found\n" +
                             server->url("/moved") + "\t\"404\" in page\n" + refusing->url() +
                             "\trefused\n"));
        QVERIFY2(run.err.contains(QStringLiteral("checked 4 of 4")), qPrintable(run.err));
        QVERIFY(run.err.endsWith(QStringLiteral("4 checked, 1 passed, 3 failed, 0 unknown\n")));

        const LocationRecord ok = stored(server->url("/ok"));
        QCOMPARE(ok.validated, quint8(ValidationPassed));
        QCOMPARE(ok.lastValidated, today());
        QCOMPARE(ok.custom2.str(), QStringLiteral("HTTP/1.1 200 OK"));
        QCOMPARE(ok.siteInfo.str(), QStringLiteral("HTML: Fine"));
        QCOMPARE(stored(server->url("/gone")).validated, quint8(ValidationFailed));
        QCOMPARE(stored(refusing->url()).lastValidated, today());
        QCOMPARE(stored(QStringLiteral("ftp://files.example/")).lastValidated, 0);
    }

    void selectsByTheTestTypes_data()
    {
        QTest::addColumn<QStringList>("state");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("checked");
        const QStringList passedOn{"--validated", "passed", "--last-validated", "2026-03-14"};
        const QStringList before{"--before", "2026-03-14"};
        QTest::newRow("untested: never tested") << QStringList{} << QStringList{"--untested"} << 1;
        QTest::newRow("untested: passed") << passedOn << QStringList{"--untested"} << 0;
        QTest::newRow("before: tested on the day") << passedOn << before << 0;
        QTest::newRow("before: tested the day before")
            << QStringList{"--validated", "failed", "--last-validated", "2026-03-13"} << before
            << 1;
        QTest::newRow("before: never tested") << QStringList{} << before << 1;
        QTest::newRow("default: every one") << passedOn << QStringList{} << 1;
    }
    void selectsByTheTestTypes()
    {
        QFETCH(QStringList, state);
        QFETCH(QStringList, options);
        add(server->url("/ok"), state);
        const CliRun run = cli(QStringList{"check", "--format", "json"} + options);
        QCOMPARE(run.code, ExitDone);
        const QJsonObject summary = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QTEST(summary.value(QStringLiteral("checked")).toInt(), "checked");
        QCOMPARE(summary.value(QStringLiteral("failures")).toArray().size(), 0);
    }

    void refusesOptionsThatMakeNoSense_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("no jobs") << QStringList{"--jobs", "0"} << "--jobs takes a whole number";
        QTest::newRow("jobs not a number")
            << QStringList{"--jobs", "many"} << "--jobs takes a whole number";
        QTest::newRow("not a date")
            << QStringList{"--before", "2026-02-30"} << "--before takes a date as YYYY-MM-DD";
        QTest::newRow("two types") << QStringList{"--untested", "--before", "2026-01-01"}
                                   << "--untested and --before exclude each other";
        QTest::newRow("format") << QStringList{"--format", "xml"} << "--format takes tsv or json";
        QTest::newRow("an address") << QStringList{"http://a.example/"} << "check takes no address";
    }
    void refusesOptionsThatMakeNoSense()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const CliRun run = cli(QStringList{"check"} + options);
        QCOMPARE(run.code, ExitUsage);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void ctrlCStopsAndKeepsWhatWasSaved()
    {
        add(server->url("/ok"));
        add(server->url("/slow"));
        QProcess check;
        check.start(QStringLiteral(CORVALLE_CLI_PATH), {"check"});
        QVERIFY(check.waitForStarted());
        // The fast one is reported within the first second; the slow one is under way.
        QByteArray progress;
        QTRY_VERIFY_WITH_TIMEOUT(
            (progress += check.readAllStandardError()).contains("checked 1 of 2"), 20000);
        ::kill(static_cast<pid_t>(check.processId()), SIGINT);
        QVERIFY(check.waitForFinished(10000));
        QCOMPARE(check.exitStatus(), QProcess::NormalExit);
        QCOMPARE(check.exitCode(), ExitInterrupted);
        QVERIFY(check.readAllStandardError().contains("1 checked, 1 passed, 0 failed, 0 unknown"));
        QCOMPARE(stored(server->url("/ok")).validated, quint8(ValidationPassed));
        QCOMPARE(stored(server->url("/slow")).lastValidated, 0);
    }
};

QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
