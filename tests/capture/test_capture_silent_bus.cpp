#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "capture/accessibility_bus.h"
#include "capture/desktop_window_source.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

// A bus that takes every connection and never says a word: what a hung bus daemon looks like.
class SilentBus {
public:
    explicit SilentBus(const QString& path)
        : socket_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(socket_, 16) == 0)
            accepting_ = std::thread([this] {
                for (int client; (client = ::accept(socket_, nullptr, nullptr)) >= 0;)
                    clients_.push_back(client);
            });
    }
    ~SilentBus()
    {
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        if (accepting_.joinable())
            accepting_.join();
        for (int client : clients_)
            ::close(client);
    }
    bool listening() const { return accepting_.joinable(); }

private:
    int socket_;
    std::thread accepting_;
    std::vector<int> clients_;
};

// What a call to a hung bus may cost at most: its half-second limits, with room for a loaded
// machine; the library's own default is 25 seconds, and some of its waits have none.
constexpr qint64 boundMs = 5000;

qint64 msTaken(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return timer.elapsed();
}

} // namespace

// Buses that accept connections and never answer: every call gives up, nothing waits for ever,
// and corvalle-cli capture says that it can read nothing.
class TestCaptureSilentBus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sessionBusThatNeverAnswers();
    void accessibilityBusThatNeverAnswers();

private:
    QTemporaryDir sockets_;
    std::unique_ptr<SilentBus> session_;
    std::unique_ptr<SilentBus> accessibility_;
};

void TestCaptureSilentBus::initTestCase()
{
    session_ = std::make_unique<SilentBus>(sockets_.filePath(QStringLiteral("session")));
    accessibility_ = std::make_unique<SilentBus>(sockets_.filePath(QStringLiteral("a11y")));
    QVERIFY(session_->listening() && accessibility_->listening());
    qunsetenv("DISPLAY");
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(sockets_.filePath(QStringLiteral("session"))));
}

void TestCaptureSilentBus::sessionBusThatNeverAnswers()
{
    QVERIFY(msTaken([] { QCOMPARE(accessibilityBusAddress(), QString()); }) < boundMs);
    QVERIFY(msTaken([] { QCOMPARE(desktopAccessibilitySwitch(), AccessibilitySwitch::NoBus); }) <
            boundMs);
    QVERIFY(msTaken([] { QVERIFY(!enableDesktopAccessibility()); }) < boundMs);

    TestFolders folders;
    const QString missing = folders.data() + QStringLiteral("/not-made");
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--data-dir"), missing, QStringLiteral("capture")},
          QStringList{QStringLiteral("--data-dir"), missing, QStringLiteral("capture"),
                      QStringLiteral("--enable-accessibility")}}) {
        CliRun run;
        QVERIFY(msTaken([&] { run = cli(arguments); }) < boundMs);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QLatin1String("no accessibility bus answers")),
                 qPrintable(run.err));
    }
    // Capture reads no table: it neither makes the data folder nor its file.
    QVERIFY(!QDir(missing).exists());

    // The program's start sets the silent bus aside for the run: the toolkit's own
    // connection, which has no time limit, then finds none at once.
    const QByteArray silent = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    QVERIFY(msTaken([] { QVERIFY(!setAsideSilentDesktopBuses()); }) < boundMs);
    QVERIFY(qgetenv("DBUS_SESSION_BUS_ADDRESS") != silent);
    QVERIFY(msTaken([] { QCOMPARE(desktopAccessibilitySwitch(), AccessibilitySwitch::NoBus); }) <
            boundMs);
    // Without a session bus named there is nothing to set aside.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(setAsideSilentDesktopBuses());
    QVERIFY(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
}

// The accessibility library's own start waits on its bus without a limit: it runs where the
// capture can leave it, and the desktop then shows nothing.
void TestCaptureSilentBus::accessibilityBusThatNeverAnswers()
{
    qputenv("AT_SPI_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(sockets_.filePath(QStringLiteral("a11y"))));
    for (int attempt = 0; attempt < 2; ++attempt)
        QVERIFY(msTaken([] {
                    const auto source = makeDesktopWindowSource();
                    QVERIFY(source);
                    QVERIFY(source->topWindows().isEmpty());
                }) < boundMs);
    // The program's start sets it aside for the run, as it does a silent session bus.
    const QByteArray silent = qgetenv("AT_SPI_BUS_ADDRESS");
    QVERIFY(msTaken([] { QVERIFY(!setAsideSilentDesktopBuses()); }) < boundMs);
    QVERIFY(qgetenv("AT_SPI_BUS_ADDRESS") != silent);
}

QTEST_GUILESS_MAIN(TestCaptureSilentBus)
#include "test_capture_silent_bus.moc"
