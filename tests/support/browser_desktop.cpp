/*
 * Builds a private desktop for tests that need real browsers: an X server, a session bus and the
 * accessibility bus, brought up in that order by the constructor. Its later steps depend on the
 * earlier ones through DISPLAY and DBUS_SESSION_BUS_ADDRESS, which start() passes on with the rest
 * of the environment. Whatever start() launches is kept in processes_, and the destructor stops it
 * in reverse order. A failed step leaves its reason in error_ and skips the rest.
 */
#include "support/browser_desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "capture/accessibility_bus.h"

namespace {

const QString busLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

// First-run pages and prompts would stand in front of the page under test.
const QByteArray firefoxPreferences = R"(user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
)";

// start() makes its child the leader of a new session, so the child's id is also its group's id,
// and a negative id signals the whole group. The group gets up to 3 seconds to end by itself
// before it is killed.
void stopGroup(QProcess& process)
{
    const qint64 group = process.processId();
    // The id is 0 when the process is not running. Going on would signal group 0, which is the
    // test's own.
    if (group <= 0)
        return;
    ::kill(pid_t(-group), SIGTERM);
    if (!process.waitForFinished(3000)) {
        ::kill(pid_t(-group), SIGKILL);
        process.waitForFinished(3000);
    }
    ::kill(pid_t(-group), SIGKILL); // helpers the leader left behind
}

} // namespace

// Names what is absent, separated by commas; an empty text means that everything was found. The
// bus launcher is looked up by its full path because it does not lie in the search path.
QString BrowserDesktop::missingTools()
{
    QStringList missing;
    for (const char* program : {"Xvfb", "dbus-daemon", "firefox-esr", "chromium"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing << QString::fromLatin1(program);
    if (!QFileInfo(busLauncher).isExecutable())
        missing << busLauncher;
    return missing.join(QStringLiteral(", "));
}

BrowserDesktop::BrowserDesktop()
    : previousDisplay_(qgetenv("DISPLAY"))
    , previousBus_(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
{
    qunsetenv("AT_SPI_BUS_ADDRESS"); // the desktop the tests run on is not this one

    QProcess* x =
        start(QStringLiteral("Xvfb"),
              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
               QStringLiteral("tcp")},
              true);
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output, so "99" becomes DISPLAY ":99" below.
    const QString display = firstLine(*x, 10000);
    if (display.isEmpty()) {
        error_ = QStringLiteral("Xvfb did not start");
        return;
    }
    qputenv("DISPLAY", ":" + display.toLatin1());

    QProcess* bus = start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")},
                          true);
    // The bus prints its address as one line, which everything started from here on needs in order
    // to find it.
    const QString address = firstLine(*bus, 10000);
    if (address.isEmpty()) {
        error_ = QStringLiteral("the session bus did not start");
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    start(busLauncher, {QStringLiteral("--launch-immediately")}, false);
    const QDeadlineTimer deadline(10000);
    // The launcher's output is not read, so its readiness shows only in the address: asked for
    // every 100 ms, for about 10 seconds at most.
    while (corvalle::accessibilityBusAddress().isEmpty() && !deadline.hasExpired())
        QThread::msleep(100);
    if (corvalle::accessibilityBusAddress().isEmpty())
        error_ = QStringLiteral("the accessibility bus did not start");
}

BrowserDesktop::~BrowserDesktop()
{
    // Browsers first, the X server last.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it)
        stopGroup(**it);
    qputenv("DISPLAY", previousDisplay_);
    qputenv("DBUS_SESSION_BUS_ADDRESS", previousBus_);
}

void BrowserDesktop::startFirefox(const QStringList& urls)
{
    const QString home = freshFolder();
    const QString profile = home + QStringLiteral("/profile");
    QDir().mkpath(profile);
    QFile prefs(profile + QStringLiteral("/user.js"));
    if (prefs.open(QIODevice::WriteOnly))
        prefs.write(firefoxPreferences);
    // Closed before the start, so that the preferences are complete on disk when Firefox reads
    // them.
    prefs.close();
    start(QStringLiteral("firefox-esr"),
          QStringList{QStringLiteral("--no-remote"), QStringLiteral("--profile"), profile} + urls,
          false, home);
}

void BrowserDesktop::startChromium(const QString& url)
{
    const QString home = freshFolder();
    QStringList arguments{QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--password-store=basic"),
                          QStringLiteral("--user-data-dir=") + home + QStringLiteral("/profile")};
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox"); // its sandbox refuses to run as root
    arguments << url;
    start(QStringLiteral("chromium"), arguments, false, home);
}

// False means that openbox is not installed. True means that it was launched, not that it is
// already managing windows.
bool BrowserDesktop::startWindowManager()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        return false;
    start(openbox, {}, false, freshFolder());
    return true;
}

// The program is made to use X11, whatever platform the tests run on, so that it appears on the
// private display. The second variable turns its accessibility on without waiting for the desktop
// to ask.
void BrowserDesktop::startQtWindow(const QString& program, const QStringList& arguments)
{
    start(program, arguments, false, freshFolder(),
          {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
           {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}});
}

// Takes the environment as it is at the time of the call, so DISPLAY and the bus address must be
// set before. The returned pointer stays owned by processes_ and is valid until this object is
// destroyed.
QProcess* BrowserDesktop::start(const QString& program, const QStringList& arguments,
                                bool readOutput, const QString& home,
                                const QList<QPair<QString, QString>>& variables)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The accessibility bus keeps its switch in the desktop's settings: the user's stay as
    // they are.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    if (!home.isEmpty())
        environment.insert(QStringLiteral("HOME"), home);
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    process->setProcessEnvironment(environment);
    // Output that will be read stays on a pipe for firstLine. The rest is thrown away, as QProcess
    // would otherwise collect it in memory.
    if (!readOutput)
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so that stopping it stops the helpers it starts too.
    process->setChildProcessModifier([] { ::setsid(); });
    process->start(program, arguments);
    process->waitForStarted(10000);
    processes_.push_back(std::move(process));
    return processes_.back().get();
}

// Gives the line without its line end, or an empty text when nothing came in time, which the
// constructor takes as a failed start.
QString BrowserDesktop::firstLine(QProcess& process, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // At least 1 ms is passed, because the deadline can run out between the check and the call.
    while (!process.canReadLine() && !deadline.hasExpired())
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Counts up before use, so the folders are home1, home2 and so on, and programs do not share
// settings or profiles.
QString BrowserDesktop::freshFolder()
{
    const QString folder = root_.path() + QStringLiteral("/home%1").arg(++folders_);
    QDir().mkpath(folder);
    return folder;
}
