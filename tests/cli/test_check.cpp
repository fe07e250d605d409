/*
 * Runs the check command against a local HTTP server and a port that refuses connections, and
 * compares its output, its exit code and the results saved in the store. The server and its pages
 * are set up once for all tests, while init() gives each test new folders holding only the
 * category News. A test fills them with add(), runs the check and reads records back with
 * stored(). Tests that need a signal or two checks at once start the real program as a separate
 * process.
 */
#include <algorithm>
#include <csignal>
#include <memory>

#include <unistd.h>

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

// Sorted on both sides of a comparison, so that the order in which failures are written does not
// matter.
QStringList sortedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// Makes a file or folder read-only for as long as it lives: by its permissions, or, for the
// superuser whom permissions do not stop, by the file system's immutable flag.
class ReadOnlyPath {
public:
    // The permissions are read before the body changes them, since the destructor has to put them
    // back. made() is false if chattr cannot be run or the change is refused, which lets the
    // caller skip its test.
    explicit ReadOnlyPath(const QString& path)
        : path_(path)
        , permissions_(QFile::permissions(path))
    {
        // The owner keeps read and execute: without execute a folder could not be entered, and
        // opening the store would fail instead of writing to it.
        if (::geteuid() == 0)
            made_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        else
            made_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    // The path has to become writable again before its folder can be removed. A guard local to a
    // test ends before cleanup() resets the folders, which gives that order.
    ~ReadOnlyPath()
    {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        else
            QFile::setPermissions(path_, permissions_);
    }
    // A copy's destructor would lift the protection while the first guard still relied on it.
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    bool made() const { return made_; }

private:
    QString path_;
    QFile::Permissions permissions_;
    bool made_ = false;
};

} // namespace

class TestCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolders> folders;
    std::unique_ptr<HttpTestServer> server;
    std::unique_ptr<RefusingPort> refusing;

    // A failed QCOMPARE returns from this helper only; the test is marked as failed but runs on.
    void add(const QString& address, const QStringList& options = {})
    {
        QCOMPARE(cli(QStringList{"add", address, "--category", "News"} + options).code, ExitDone);
    }
    // The location as stored now.
    LocationRecord stored(const QString& address)
    {
        // Opens the store anew on each call, so the answer comes from the files and not from an
        // earlier reading. An address that is not found gives a default LocationRecord.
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
        // Fails by its text alone: the status is the default one, as for /ok, and the page says
        // 404.
        server->route("/moved", HttpTestServer::page("We moved.  Error 404."));
        server->route("/slow", HttpTestServer::slowPage("late"));
        // The status line carries the raw bytes ESC and BEL, which a terminal would take as a
        // command to change its title.
        server->route("/title", HttpTestServer::page("404", "HTTP/1.1 404 \x1b]0;owned\x07"));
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
        // Five locations go in but four are checked: the ftp address is not selected, and its date
        // is still 0 at the end.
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

    void serversStatusLineReachesTheTerminalEscaped()
    {
        add(server->url("/title"));
        const CliRun run = cli({"check"});
        QCOMPARE(run.out, server->url("/title") + "\tHTTP/1.1 404 \\x1B]0;owned\\x07\n");
    }

    void selectsByTheTestTypes_data()
    {
        QTest::addColumn<QStringList>("state");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("checked");
        // The date is the same as the one given to --before, to test the limit: a location tested
        // on 2026-03-14 is left out, one tested on 2026-03-13 is checked, and one never tested is
        // checked too.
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
        // Compares with the column "checked" of the current row, which is why that column has no
        // QFETCH.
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
        // Well formed, but February has no 30th day, so the form alone is not enough.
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
        // No --data-dir is given; the program works on the default folder, the same one that
        // stored() reads below.
        check.start(QStringLiteral(CORVALLE_CLI_PATH), {"check"});
        QVERIFY(check.waitForStarted());
        // The fast one is reported within the first second; the slow one is under way.
        QByteArray progress;
        // The text may arrive in several pieces, so each try adds what has come since to progress
        // and searches the whole.
        QTRY_VERIFY_WITH_TIMEOUT(
            (progress += check.readAllStandardError()).contains("checked 1 of 2"), 20000);
        ::kill(static_cast<pid_t>(check.processId()), SIGINT);
        QVERIFY(check.waitForFinished(10000));
        // A program killed by the signal would give CrashExit; NormalExit shows that it caught
        // SIGINT and ended by itself.
        QCOMPARE(check.exitStatus(), QProcess::NormalExit);
        QCOMPARE(check.exitCode(), ExitInterrupted);
        QVERIFY(check.readAllStandardError().contains("1 checked, 1 passed, 0 failed, 0 unknown"));
        QCOMPARE(stored(server->url("/ok")).validated, quint8(ValidationPassed));
        QCOMPARE(stored(server->url("/slow")).lastValidated, 0);
    }

    void twoChecksAndAddsAtOnceLoseNothing()
    {
        // Pages that take a moment, so that the two checks overlap each other and the adds.
        constexpr int count = 300;
        {
            // Closed at the end of the block, before the checks start. flush() is tested first, so
            // that a failed write shows here and not as a wrong count later.
            DataStore store(folders->data());
            QVERIFY(store.locations.open() == NoError);
            QVERIFY(store.locations.stream());
            for (int i = 0; i < count; ++i) {
                const QByteArray path = "/page/" + QByteArray::number(i);
                HttpTestServer::Route page = HttpTestServer::page("<p>page</p>");
                // Over 300 pages the delays add up to 9 seconds for each check, divided by the
                // transfers it runs at once.
                page.delayMs = 30;
                server->route(path, page);
                LocationRecord r;
                r.location = server->url(path);
                r.category = QStringLiteral("News");
                QCOMPARE(store.locations.add(r), NoError);
            }
            QVERIFY(store.locations.flush());
        }

        QProcess first, second;
        for (QProcess* check : {&first, &second}) {
            check->start(QStringLiteral(CORVALLE_CLI_PATH), {"check", "--format", "json"});
            QVERIFY(check->waitForStarted());
        }
        int added = 0;
        // Adds go on one after another until both checks have ended, so writes from three
        // processes meet in the store.
        while (first.state() != QProcess::NotRunning || second.state() != QProcess::NotRunning) {
            // Not an http address, so that a check that starts late does not select it.
            QProcess add;
            add.start(
                QStringLiteral(CORVALLE_CLI_PATH),
                {"add", "ftp://added.example/" + QString::number(added), "--category", "News"});
            QVERIFY(add.waitForFinished(30000));
            QVERIFY2(add.exitCode() == ExitDone, add.readAllStandardError().constData());
            ++added;
            QCoreApplication::processEvents(); // notices the checks' ends
        }
        // With no add made, the run would have shown nothing about adding during a check.
        QVERIFY(added > 0);
        for (QProcess* check : {&first, &second}) {
            QCOMPARE(check->exitStatus(), QProcess::NormalExit);
            QCOMPARE(check->exitCode(), int(ExitDone));
            const QJsonObject summary =
                QJsonDocument::fromJson(check->readAllStandardOutput()).object();
            // Each check reports all 300: the two do not share the pages between them.
            QCOMPARE(summary.value(QStringLiteral("checked")).toInt(), count);
            QCOMPARE(summary.value(QStringLiteral("saveFailed")).toBool(), false);
        }

        DataStore store(folders->data());
        QVERIFY(store.locations.open() == NoError);
        auto cursor = store.locations.read(storedOrder);
        LocationRecord r;
        int tested = 0;
        while (cursor.next(r)) {
            if (r.location.str().startsWith(QLatin1String("ftp://added.")))
                continue;
            QCOMPARE(r.validated, quint8(ValidationPassed));
            QCOMPARE(r.lastValidated, today());
            ++tested;
        }
        QCOMPARE(tested, count);
        // 300 plus the adds exactly: a smaller number would mean a lost record, a larger one a
        // record stored twice.
        QCOMPARE(store.locations.records(), qint64(count + added));
    }

    void storeThatCannotBeWrittenIsRefusedBeforeAnyTransfer_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::newRow("data file") << "URLDATA.TPS";
        QTest::newRow("data folder") << "";
    }
    void storeThatCannotBeWrittenIsRefusedBeforeAnyTransfer()
    {
        QFETCH(QString, readOnly);
        // Has to come before the guard, which would stop this write too.
        add(server->url("/ok"));
        const QString path = readOnly.isEmpty() ? folders->data() : folders->dataFile(readOnly);
        ReadOnlyPath guard(path);
        if (!guard.made())
            QSKIP("this system cannot make a path read-only for this user");

        const CliRun run = cli({"check"});
        QCOMPARE(run.code, ExitUsage);
        QVERIFY2(run.err.startsWith(
                     QStringLiteral("corvalle-cli: the results cannot be saved, so nothing was "
                                    "checked: ")),
                 qPrintable(run.err));
        // One line of error output: the refusal without any progress, hence no transfer was begun.
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(stored(server->url("/ok")).lastValidated, 0);
    }
};

QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
