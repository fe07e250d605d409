/*
 * Starts an X server on a display it picks itself, then a window manager and a tray as its
 * clients, and stops them in reverse order. The constructor checks the tools, learns the display
 * number through a pipe and sets DISPLAY before any client starts; if a step fails, whyNot_ holds
 * the reason. started_ keeps the process ids in starting order for the destructor.
 */
#include "support/xvfb_desktop.h"

#include <csignal>
#include <cstdlib>
#include <utility>

#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The number Xvfb writes to its display descriptor, or blank after `timeoutMs`.
QByteArray readDisplayNumber(int fd, int timeoutMs)
{
    QByteArray number;
    pollfd ready{fd, POLLIN, 0};
    // The time limit applies to each byte, not to the whole line. Only a line with its newline
    // counts: "12\n" gives "12", while "12" followed by end of file gives blank.
    while (!number.endsWith('\n') && poll(&ready, 1, timeoutMs) > 0) {
        char c;
        if (read(fd, &c, 1) != 1)
            break;
        number.append(c);
    }
    return number.endsWith('\n') ? number.trimmed() : QByteArray();
}

} // namespace

XvfbDesktop::XvfbDesktop()
{
    for (const char* tool : {"Xvfb", "openbox", "trayer", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            whyNot_ = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return;
        }
    }
    int fds[2];
    if (pipe(fds) != 0) {
        whyNot_ = QStringLiteral("no pipe for Xvfb");
        return;
    }
    // The server picks a free display and tells its number through the pipe.
    const QByteArray fd = QByteArray::number(fds[1]);
    start({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    // With this copy closed, Xvfb holds the write end, so if it exits early the read meets end of
    // file instead of waiting out the ten seconds.
    close(fds[1]);
    const QByteArray number = readDisplayNumber(fds[0], 10000);
    close(fds[0]);
    if (number.isEmpty()) {
        whyNot_ = QStringLiteral("Xvfb did not start");
        return;
    }
    display_ = ':' + number;
    // Must come before the clients start, as they inherit this environment; number 12 gives ":12".
    setenv("DISPLAY", display_.constData(), 1);
    start({"openbox"});
    startTray();
}

XvfbDesktop::~XvfbDesktop()
{
    // The server last: its clients end by themselves when it goes.
    while (!started_.isEmpty())
        stop(started_.last());
}

void XvfbDesktop::startTray()
{
    // Zero means no tray, so a second call while one runs does nothing.
    if (tray_ == 0)
        tray_ = start({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                       "--width", "120", "--height", "24"});
}

void XvfbDesktop::stopTray()
{
    // Clears tray_ as well, so that startTray() can start a new one.
    if (tray_ != 0)
        stop(std::exchange(tray_, 0));
}

void XvfbDesktop::stop(pid_t pid)
{
    // Waits without a time limit until the process has ended, then drops the id so the destructor
    // does not signal it again.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    started_.removeOne(pid);
}

int XvfbDesktop::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    // A program that crashed gives -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

pid_t XvfbDesktop::start(const QList<QByteArray>& command)
{
    QList<char*> argv;
    for (const QByteArray& word : command)
        argv.append(const_cast<char*>(word.constData()));
    // The list must end in a null pointer; the others borrow the bytes of `command`, which
    // outlives the spawn.
    argv.append(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Only standard output and error are redirected, so the display pipe stays open in Xvfb.
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv.first(), &quiet, nullptr, argv.data(), environ) == 0)
        started_.append(pid);
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}
