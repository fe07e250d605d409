#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A private desktop for checking the capture against real browsers: an X server, a session
// bus and the accessibility bus, made this process's own (DISPLAY and
// DBUS_SESSION_BUS_ADDRESS), and browsers started on it (after the accessibility switch is
// turned on, or they show nothing). Everything started is stopped when
// the object goes.
class BrowserDesktop {
public:
    // The programs this needs that are not installed, named; empty when all are.
    static QString missingTools();

    BrowserDesktop();
    ~BrowserDesktop();
    BrowserDesktop(const BrowserDesktop&) = delete;
    BrowserDesktop& operator=(const BrowserDesktop&) = delete;

    // Why the desktop could not be started; empty when it runs.
    QString error() const { return error_; }

    // Each browser runs in a fresh home and profile of its own; Firefox opens one tab per
    // address, the first one selected.
    void startFirefox(const QStringList& urls);
    void startChromium(const QString& url);
    // A window manager, which minimises and activates windows; false when none is installed.
    bool startWindowManager();
    // A Qt program, with its accessibility bridge on.
    void startQtWindow(const QString& program, const QStringList& arguments);

private:
    // The program in a process group of its own; its output is read only when `readOutput`.
    QProcess* start(const QString& program, const QStringList& arguments, bool readOutput,
                    const QString& home = {}, const QList<QPair<QString, QString>>& variables = {});
    // The first line the program writes, within `timeoutMs`; empty when none comes.
    static QString firstLine(QProcess& process, int timeoutMs);
    QString freshFolder();

    QString error_;
    QTemporaryDir root_;
    int folders_ = 0;
    QByteArray previousDisplay_;
    QByteArray previousBus_;
    std::vector<std::unique_ptr<QProcess>> processes_; // each the leader of its process group
};
