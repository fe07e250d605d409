#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

namespace corvalle {
class HotKeyGrabber;
class HotKeys;
class Splash;
class SyncScheduler;
class TrayIcon;
} // namespace corvalle

// The application frame: the MDI area every window of the program opens in, with the menus,
// the toolbar and the status bar that start them.
namespace corvalle {

class Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    QMdiArea* mdiArea() const { return area_; }

    // The start-up password check, the last step of the frame's opening: false when the
    // password was wrong or cancelled, and the program is to end.
    bool passesStartupCheck();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addOwnCommands();
    void buildStatusBar();
    void runCommand(const QString& command);
    void refreshStatusClock();
    // Tells the location lists to read again when another process has changed the files.
    void noticeOtherProcesses();
    void listWindows();
    void arrangeMinimised();
    // Closes every child window; false when one stays open.
    bool closeChildWindows();
    void closeSplash();
    void startSynchronizing();

    QMdiArea* area_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QLabel* dateZone_ = nullptr;
    QLabel* timeZone_ = nullptr;
    QTimer clock_;
    QHash<QString, std::function<void()>> ownCommands_;
    bool shown_ = false;
    TrayIcon* tray_ = nullptr;
    std::unique_ptr<HotKeyGrabber> hotKeyGrabber_;
    std::unique_ptr<HotKeys> hotKeys_;
    QPointer<Splash> splash_;
    // The synchronisation with the shared bookmark file, from the start-up browse on.
    SyncScheduler* sync_ = nullptr;
    bool closing_ = false;
    bool followingReplacedFile_ = false; // asking for the password of a file replaced
};

} // namespace corvalle
