#include <QTest>

#include "capture/accessibility_bus.h"
#include "capture/capture_browser_addresses.h"
#include "capture/desktop_window_source.h"

using namespace corvalle;

namespace {

// One top-level window of a scripted desktop: its title and the texts of the windows in it.
struct ScriptedWindow {
    QString title;
    QStringList inner;
    bool hidden = false;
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

    QList<SourceWindow> topWindows() override
    {
        QList<SourceWindow> windows;
        for (qsizetype i = 0; i < desktop_.size(); ++i)
            windows.append({desktop_[i].title, std::uint64_t(i + 1), QStringLiteral("Frame"),
                            desktop_[i].hidden});
        return windows;
    }
    QList<SourceWindow> childWindows(std::uint64_t topHandle) override
    {
        opened.append(topHandle);
        QList<SourceWindow> windows;
        for (const QString& text : desktop_[qsizetype(topHandle) - 1].inner)
            windows.append({text, 100 * topHandle + windows.size(), QStringLiteral("Entry")});
        return windows;
    }

    QList<std::uint64_t> opened;

private:
    Desktop desktop_;
};

// "address | title" per entry, so that a failed comparison shows the lists.
QStringList lines(const Addresses& addresses)
{
    QStringList out;
    for (const CapturedAddress& a : addresses)
        out.append(a.url + QStringLiteral(" | ") + a.title);
    return out;
}

const QString longAddress = QStringLiteral("http://example.com/") + QString(300, QLatin1Char('a'));

} // namespace

Q_DECLARE_METATYPE(Desktop)
Q_DECLARE_METATYPE(Addresses)

class TestCaptureRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void capture_data();
    void capture();
    void skippedWindowsAreNotOpened();
    void noDesktopShowsNoWindows();
};

void TestCaptureRule::capture_data()
{
    QTest::addColumn<Desktop>("desktop");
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
    QTest::newRow("titles are read up to 254 characters, addresses whole")
        << Desktop{{QString(300, QLatin1Char('T')), {longAddress}}} << 0
        << Addresses{{longAddress, QString(254, QLatin1Char('T'))}};
    QTest::newRow("no windows") << Desktop{} << 0 << Addresses{};
}

void TestCaptureRule::capture()
{
    QFETCH(Desktop, desktop);
    QFETCH(int, ownHandle);
    QFETCH(Addresses, expected);

    ScriptedSource source(desktop);
    QCOMPARE(lines(captureBrowserAddresses(source, std::uint64_t(ownHandle))), lines(expected));
}

// Nothing inside the caller's own window or the program's frame is read: asking the program
// itself for its windows while it waits for the answer would hang it.
void TestCaptureRule::skippedWindowsAreNotOpened()
{
    ScriptedSource source(Desktop{{"Corvalle", {}}, {"Browser", {}}, {"Own", {}}});
    captureBrowserAddresses(source, 3);
    QCOMPARE(source.opened, QList<std::uint64_t>{2});
}

// Without a session bus and an X display there is nothing to ask, and nothing waits for one.
void TestCaptureRule::noDesktopShowsNoWindows()
{
    for (const char* variable : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "DISPLAY"})
        qunsetenv(variable);
    QCOMPARE(accessibilityBusAddress(), QString());
    QVERIFY(!enableDesktopAccessibility());
    const auto source = makeDesktopWindowSource();
    QVERIFY(source);
    QVERIFY(source->topWindows().isEmpty());
    QVERIFY(captureBrowserAddresses(*source, 0).isEmpty());
}

QTEST_GUILESS_MAIN(TestCaptureRule)
#include "test_capture_rule.moc"
