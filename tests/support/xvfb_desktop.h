#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A desktop of its own for tests of the program's desktop integration: a virtual X server
// with a window manager (openbox) and a notification area (trayer). Started before the
// application object exists, so it starts its programs without Qt.
class XvfbDesktop {
public:
    XvfbDesktop();
    ~XvfbDesktop();
    XvfbDesktop(const XvfbDesktop&) = delete;
    XvfbDesktop& operator=(const XvfbDesktop&) = delete;

    // Why the desktop is missing (a tool not installed, a server that did not start), or
    // blank when it runs.
    QString whyNot() const { return whyNot_; }
    // ":N", for DISPLAY.
    QByteArray display() const { return display_; }

    // Runs `program` with `arguments` on the desktop and waits for it; its exit code.
    int run(const QString& program, const QStringList& arguments) const;

    // Ends the notification area, as when the desktop's panel goes away, and starts it again.
    void stopTray();
    void startTray();

private:
    pid_t start(const QList<QByteArray>& command);
    void stop(pid_t pid);

    QString whyNot_;
    QByteArray display_;
    QList<pid_t> started_; // the server first
    pid_t tray_ = 0;
};
