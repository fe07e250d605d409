/*
 * Runs the capture over scripted desktops and compares the addresses it offers with the expected
 * ones. Each row of capture_data builds a Desktop, ScriptedSource serves it window by window, and
 * lines() flattens the expected and the actual result into text for one comparison. The source
 * also records which windows were opened, so a second test can check what the capture left alone.
 * The last two tests use the real system: running processes, and a session with no bus or display.
 * Qt runs the slots in declaration order, so the environment variables removed at the end are
 * still there for the earlier tests.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "capture/accessibility_bus.h"
#include "capture/capture_browser_addresses.h"
#include "capture/desktop_window_source.h"
#include "capture/own_processes.h"

using namespace corvalle;

namespace {

// A page a scripted window holds: its exact address, and whether its selected tab shows it.
struct ScriptedDocument {
    // May be empty or hold something like about:blank; the rows below expect different results for
    // the two.
    QString address;
    bool selected = false;
};

// One top-level window of a scripted desktop: its title, the texts of the fields in it, its
// pages and the process showing it.
struct ScriptedWindow {
    QString title;
    // Handed out as "Entry" children, ahead of the documents.
    QStringList inner = {};
    bool hidden = false;
    QList<ScriptedDocument> documents = {};
    // 0 when a row names no process; isOwnProcess is expected to answer false for it.
    qint64 processId = 0;
};
using Desktop = QList<ScriptedWindow>;
using Addresses = QList<CapturedAddress>;

// The desktop as the script says, handles counting from 1; records which windows were opened.
class ScriptedSource final : public WindowSource {
public:
    explicit ScriptedSource(Desktop desktop)
        : desktop_(std::move(desktop))
    {
    }

    // A handle is the index plus one, so 0 names no window and a row with ownHandle 0 leaves out
    // none by its handle.
    QList<SourceWindow> topWindows() override
    {
        QList<SourceWindow> windows;
        for (qsizetype i = 0; i < desktop_.size(); ++i)
            windows.append({desktop_[i].title, std::uint64_t(i + 1), QStringLiteral("Frame"),
                            desktop_[i].hidden, desktop_[i].processId});
        return windows;
    }
    // Takes only handles that topWindows gave: the index is the handle less one, so 0 or a number
    // past the end would reach outside the list.
    QList<SourceWindow> childWindows(std::uint64_t topHandle) override
    {
        // Recorded before the children are built, so that opening a window with nothing in it
        // counts too.
        opened.append(topHandle);
        QList<SourceWindow> windows;
        const ScriptedWindow& top = desktop_[qsizetype(topHandle) - 1];
        // Child handles go on from 100 times the parent's: window 2 with one text and two pages
        // gives 200, 201 and 202. They stay distinct while a window has at most 100 children.
        for (const QString& text : top.inner)
            windows.append({text, 100 * topHandle + windows.size(), QStringLiteral("Entry")});
        // The false and the 0 fill the hidden and process fields, which only top windows use here.
        for (const ScriptedDocument& document : top.documents)
            windows.append({document.address, 100 * topHandle + windows.size(),
                            QStringLiteral("Document"), false, 0, InnerKind::Document,
                            document.selected});
        return windows;
    }

    // Top handles in the order they were opened, a repeat included.
    QList<std::uint64_t> opened;

private:
    Desktop desktop_;
};

// "address | title" per entry, so that a failed comparison shows the lists.
QStringList lines(const Addresses& addresses)
{
    // Keeps the order of the entries, so comparing two results checks their sorting as well as
    // their contents.
    QStringList out;
    for (const CapturedAddress& a : addresses)
        out.append(a.url + QStringLiteral(" | ") + a.title);
    return out;
}

// 19 characters and 300 more make 319, well past the 254 at which titles are cut.
const QString longAddress = QStringLiteral("http://example.com/") + QString(300, QLatin1Char('a'));

} // namespace

// Test data columns carry their values as meta types. The macro specialises a Qt template, so it
// has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Desktop)
Q_DECLARE_METATYPE(Addresses)

class TestCaptureRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with capture() by the _data ending and runs capture() once for each row.
    void capture_data();
    void capture();
    void skippedWindowsAreNotOpened();
    void ownProgramsAreKnownByTheirProcess();
    void noDesktopShowsNoWindows();
};

void TestCaptureRule::capture_data()
{
    QTest::addColumn<Desktop>("desktop");
    // Handle of the caller's window, counted from 1 in the order of the row's windows; 0 for none.
    QTest::addColumn<int>("ownHandle");
    QTest::addColumn<Addresses>("expected");

    QTest::newRow("one browser window")
        << Desktop{{"Example - Browser", {"Search", "http://example.com/"}}} << 0
        << Addresses{{"http://example.com/", "Example - Browser"}};
    QTest::newRow("markers anywhere, ordered by address")
        << Desktop{{"Mail", {"see www.b.example", "ftp.a.example"}}, {"News", {"xhttpx"}}} << 0
        << Addresses{{"ftp.a.example", "Mail"}, {"see www.b.example", "Mail"}, {"xhttpx", "News"}};
    QTest::newRow("capital markers are no address")
        << Desktop{{"Browser", {"HTTP://EXAMPLE.COM/", "WWW.EXAMPLE.COM", "FTP.EXAMPLE.COM"}}} << 0
        << Addresses{};
    QTest::newRow("same address: the first title stays")
        << Desktop{{"First", {"http://same.example/"}}, {"Second", {"http://same.example/"}}} << 0
        << Addresses{{"http://same.example/", "First"}};
    // The first title equals the address and is replaced by "Second"; that one is a real title, so
    // "Third" does not replace it.
    QTest::newRow("same address: a title that is the address gives way")
        << Desktop{{"http://same.example/", {"http://same.example/"}},
                   {"Second", {"http://same.example/"}},
                   {"Third", {"http://same.example/"}}}
        << 0 << Addresses{{"http://same.example/", "Second"}};
    QTest::newRow("the same address twice in one window")
        << Desktop{{"Browser", {"http://same.example/", "http://same.example/"}}} << 0
        << Addresses{{"http://same.example/", "Browser"}};
    QTest::newRow("own window skipped")
        << Desktop{{"Own", {"http://own.example/"}}, {"Other", {"http://other.example/"}}} << 1
        << Addresses{{"http://other.example/", "Other"}};
    // Only the exact title counts: a longer one or a small first letter makes it another window.
    QTest::newRow("a window titled Corvalle is skipped, its look-alikes are not")
        << Desktop{{"Corvalle", {"http://frame.example/"}},
                   {"Corvalle - Browse", {"http://browse.example/"}},
                   {"corvalle", {"http://lower.example/"}}}
        << 0
        << Addresses{{"http://browse.example/", "Corvalle - Browse"},
                     {"http://lower.example/", "corvalle"}};
    QTest::newRow("hidden windows are examined")
        << Desktop{{"Hidden", {"http://hidden.example/"}, true}} << 0
        << Addresses{{"http://hidden.example/", "Hidden"}};
    // 300 letters of title come back as 254, while the 319 characters of the address come back
    // complete.
    QTest::newRow("titles are read up to 254 characters, addresses whole")
        << Desktop{{QString(300, QLatin1Char('T')), {longAddress}}} << 0
        << Addresses{{longAddress, QString(254, QLatin1Char('T'))}};
    QTest::newRow("no windows") << Desktop{} << 0 << Addresses{};

    // A browser window: its address bar's text and its tabs' pages.
    const QString first = QStringLiteral("http://127.0.0.1:18321/first.html");
    const QString second = QStringLiteral("http://127.0.0.1:18321/search?q=ftp+client+download");
    // The page's address without its scheme. The "ftp" in its query still makes it pass as an
    // address, so it would be offered if nothing held it back.
    const QString bar = QStringLiteral("127.0.0.1:18321/search?q=ftp+client+download");
    QTest::newRow("minimised window with tabs: the selected tab's page")
        << Desktop{{"Search \u2014 Browser", {}, true, {{first, false}, {second, true}}}} << 0
        << Addresses{{second, "Search \u2014 Browser"}};
    // The bar text alone would pass, as the row with no selected page shows; the selected page's
    // address replaces it.
    QTest::newRow("the bar text beside the page's exact address is not offered")
        << Desktop{{"Search - Browser", {bar}, false, {{second, true}}}} << 0
        << Addresses{{second, "Search - Browser"}};
    QTest::newRow("a www host in the bar beside the exact address")
        << Desktop{{"W - Browser",
                    {"www.example.com/a"},
                    false,
                    {{"https://www.example.com/a", true}}}}
        << 0 << Addresses{{"https://www.example.com/a", "W - Browser"}};
    QTest::newRow("no page known as the selected tab's: the bar text, never the first page")
        << Desktop{{"Search - Browser", {bar}, true, {{first, false}, {second, false}}}} << 0
        << Addresses{{bar, "Search - Browser"}};
    // An empty address counts as no page known, so the bar is used.
    QTest::newRow("a selected page without an address: the bar text")
        << Desktop{{"New Tab - Browser", {"http://typed.example/"}, false, {{"", true}}}} << 0
        << Addresses{{"http://typed.example/", "New Tab - Browser"}};
    // Unlike the empty address above, this one is known and has no marker: it yields nothing and
    // also keeps the bar text out.
    QTest::newRow("a selected page that is no address offers nothing")
        << Desktop{{"Blank - Browser", {"http://bar.example/"}, false, {{"about:blank", true}}}}
        << 0 << Addresses{};

    // This system's own windows, whatever their titles; another program's are read (a
    // process id above any the kernel gives, which no running corvalle-cli can hold).
    const qint64 own = QCoreApplication::applicationPid();
    const qint64 other = 2'147'483'647;
    // The first and the last window share a title and differ in their process, so the title cannot
    // be what decides.
    QTest::newRow("own windows by process, whatever their titles")
        << Desktop{{"New Location",
                    {"http://typed.in.wizard/", "www.site.password"},
                    false,
                    {},
                    own},
                   {"Corvalle - [Browse Locations]", {"http://list.example/"}, false, {}, own},
                   {"New Location", {"http://other.example/"}, false, {}, other}}
        << 0 << Addresses{{"http://other.example/", "New Location"}};
}

void TestCaptureRule::capture()
{
    QFETCH(Desktop, desktop);
    QFETCH(int, ownHandle);
    QFETCH(Addresses, expected);

    // Built anew for each row, so handles start from 1 again and nothing opened carries over.
    ScriptedSource source(desktop);
    QCOMPARE(lines(captureBrowserAddresses(source, std::uint64_t(ownHandle))), lines(expected));
}

// Nothing inside the caller's own window or the program's frame is read: asking the program
// itself for its windows while it waits for the answer would hang it.
void TestCaptureRule::skippedWindowsAreNotOpened()
{
    // Handle 1 is left out by its title and handle 3 as the caller's own, which leaves 2.
    ScriptedSource source(Desktop{{"Corvalle", {}}, {"Browser", {}}, {"Own", {}}});
    captureBrowserAddresses(source, 3);
    QCOMPARE(source.opened, QList<std::uint64_t>{2});
}

// The program and corvalle-cli are known by what their processes run, wherever installed;
// another program is not ours, and neither is a process that does not exist.
void TestCaptureRule::ownProgramsAreKnownByTheirProcess()
{
    // Empty if the system has no such program; the first copy below then fails and ends the test.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QTemporaryDir folder;
    QStringList programs{sleep};
    for (const char* name : {"corvalle", "corvalle-cli"}) {
        // The copies differ from the original only in name and folder, so the name is what must
        // tell them apart.
        programs << folder.filePath(QLatin1String(name));
        QVERIFY(QFile::copy(sleep, programs.last()));
    }
    for (const QString& program : programs) {
        QProcess process;
        // Thirty seconds outlast the check, so the process is still alive when it is looked up.
        process.start(program, {QStringLiteral("30")});
        QVERIFY(process.waitForStarted());
        // Expected false for the original and true for both copies.
        QCOMPARE(isOwnProcess(process.processId()), program != sleep);
        process.kill();
        // kill() only sends the signal; this waits until the process has really ended, before its
        // QProcess goes.
        process.waitForFinished();
    }
    // The test program counts as our own although it has neither of the two names.
    QVERIFY(isOwnProcess(QCoreApplication::applicationPid()));
    QVERIFY(!isOwnProcess(0));
    QVERIFY(!isOwnProcess(-1));
}

// Without a session bus and an X display there is nothing to ask, and nothing waits for one.
void TestCaptureRule::noDesktopShowsNoWindows()
{
    // A D-Bus client may look for the user's bus under XDG_RUNTIME_DIR when no address is set, so
    // removing the address alone would not be enough.
    for (const char* variable : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "DISPLAY"})
        qunsetenv(variable);
    QCOMPARE(accessibilityBusAddress(), QString());
    QVERIFY(!enableDesktopAccessibility());
    // Still an object and not null: with no desktop it reports an empty list.
    const auto source = makeDesktopWindowSource();
    QVERIFY(source);
    QVERIFY(source->topWindows().isEmpty());
    QVERIFY(captureBrowserAddresses(*source, 0).isEmpty());
}

QTEST_GUILESS_MAIN(TestCaptureRule)
#include "test_capture_rule.moc"
