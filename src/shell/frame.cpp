#include "shell/frame.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QSessionManager>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include "backup/backup_and_restore.h"
#include "data/body_in_frame.h"
#include "data/browse_registry.h"
#include "data/dates.h"
#include "data/events.h"
#include "data/settings.h"
#include "data/shell.h"
#include "data/start_up_check.h"
#include "data/store.h"
#include "reports/report_windows.h"
#include "shell/desktop_hot_key_grabber.h"
#include "shell/help_window.h"
#include "shell/hot_keys.h"
#include "shell/splash.h"
#include "shell/status_date.h"
#include "shell/tray_icon.h"
#include "sync/sync_scheduler.h"
#include "widgets/command_table.h"
#include "widgets/get_password.h"
#include "widgets/shared_printer.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

const QString procedure = QStringLiteral("Main");
// Brings the frame back from wherever it is.
const QString restoreHotKey = QStringLiteral("WinU");

// Clipboard commands act on the focused control as its own keys would.
void sendStandardKey(QKeySequence::StandardKey key)
{
    QWidget* focus = QApplication::focusWidget();
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (!focus || bindings.isEmpty())
        return;
    const QKeyCombination combination = bindings.first()[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &press);
}

} // namespace

Main::Main(QWidget* parent)
    : QMainWindow(parent)
{
    // Made here, once every member has its value: adding children sends this frame events,
    // which event() handles before the tray icon exists.
    area_ = new QMdiArea(this);
    // A window closed gives the activation back to the one the user came from, not to the
    // first one opened; the Window menu still lists them in the order they were opened.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    readBodyInFrame();

    setWindowTitle(QStringLiteral("Corvalle"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setCentralWidget(area_);
    resize(800, 600); // until a place has been saved
    addOwnCommands();
    const CommandRunner run = [this](const QString& command) { runCommand(command); };
    windowMenu_ = buildMenus(menuBar(), run).value(QStringLiteral("&Window"));
    connect(windowMenu_, &QMenu::aboutToShow, this, &Main::listWindows);
    QToolBar* toolBar = addToolBar(QStringLiteral("Toolbar"));
    toolBar->setMovable(false);
    buildToolBar(toolBar, run);
    buildStatusBar();

    loadSettings();
    tray_ = new TrayIcon(this, run);
    hotKeyGrabber_ = makeDesktopGrabber([this](int id, const QString& detail) {
        hotKeys_->pressed(id, detail);
        QCoreApplication::postEvent(this, new QEvent(HotKeyPressedEvent));
    });
    hotKeys_ = std::make_unique<HotKeys>(*hotKeyGrabber_);
    hotKeys_->addHotKey(restoreHotKey);
    hotKeys_->activate();

    // Nothing is asked when the session ends, so log-off is never refused; the place is
    // saved because the process may end without the frame being closed.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { savePosition(this, procedure); });
    new WindowPositionKeeper(this, procedure);
    // Read only here: a change in Options counts from the next start.
    tray_->setMinimiseToTray(StartupSettings::current().noTray != 1);

    // Forms and lookups are windows of their own, without a status bar: their controls'
    // status texts show in the frame's.
    qApp->installEventFilter(this);

    connect(&clock_, &QTimer::timeout, this, &Main::refreshStatusClock);
    connect(&clock_, &QTimer::timeout, this, &Main::noticeOtherProcesses);
    clock_.start(1000);
    refreshStatusClock();
}

Main::~Main() = default;

void Main::addOwnCommands()
{
    using namespace frame_command;
    ownCommands_ = {
        {backupAndRestore,
         [this] {
             BackupAndRestore window([this] { return closeChildWindows(); }, this);
             window.exec();
             if (window.endsProgram())
                 close();
         }},
        {printSetup,
         [this] {
             QPageSetupDialog dialog(&sharedPrinter(), this);
             if (dialog.exec() == QDialog::Accepted)
                 notePaperChosenInPrintSetup();
         }},
        {exitProgram, [this] { close(); }},
        {tile, [this] { area_->tileSubWindows(); }},
        {cascade, [this] { area_->cascadeSubWindows(); }},
        {arrangeIcons, [this] { arrangeMinimised(); }},
        {helpContents, [this] { showHelp(area_, HelpPage::Contents); }},
        {helpIndex, [this] { showHelp(area_, HelpPage::Index); }},
        {homePage, [] { Shell::current().open(homePageAddress()); }},
        {supportMail, [] { Shell::current().open(supportAddress()); }},
        {copy, [] { sendStandardKey(QKeySequence::Copy); }},
        {paste, [] { sendStandardKey(QKeySequence::Paste); }},
        {cut, [] { sendStandardKey(QKeySequence::Cut); }},
    };
}

void Main::buildStatusBar()
{
    // Zone 1 is the status bar's message (menu and toolbar messages), zone 2 is left free.
    dateZone_ = new QLabel;
    dateZone_->setObjectName(QStringLiteral("dateZone"));
    timeZone_ = new QLabel;
    timeZone_->setObjectName(QStringLiteral("timeZone"));
    statusBar()->addPermanentWidget(new QLabel);
    statusBar()->addPermanentWidget(dateZone_);
    statusBar()->addPermanentWidget(timeZone_);
}

void Main::runCommand(const QString& command)
{
    if (const auto own = ownCommands_.constFind(command); own != ownCommands_.cend())
        (*own)();
    else
        startWindow(command, area_);
    // A command chosen while the splash shows closes it; the start-up browse still opens.
    closeSplash();
}

void Main::closeSplash()
{
    const QPointer<Splash> splash = std::exchange(splash_, nullptr);
    if (splash)
        splash->close();
}

void Main::refreshStatusClock()
{
    dateZone_->setText(statusDateText(today()));
    timeZone_->setText(formatClock(clockNow()));
}

void Main::noticeOtherProcesses()
{
    // The clock ticks on while the password is asked for.
    if (followingReplacedFile_)
        return;
    Database& database = DataStore::current().database();
    followingReplacedFile_ = true;
    const ReplacedFile replaced =
        followReplacedFile(database, [this] { return GetPassword::ask(this); });
    followingReplacedFile_ = false;
    if (replaced == ReplacedFile::Refused) {
        close(); // a wrong or cancelled password ends the program, as at start
        return;
    }
    if (replaced == ReplacedFile::Reopened) {
        loadSettings();
        DataStore::current().configuration.open();
        RefreshThreads::current().notifyAll();
        return;
    }
    if (database.othersCommitted())
        RefreshThreads::current().notifyAll();
}

void Main::listWindows()
{
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    QAction* first = windowMenu_->actions().value(0);
    const QMdiSubWindow* active = area_->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden())
            continue;
        ++number;
        // The first nine get their number as access letter; a title's own "&" stays text.
        const QString mark = number < 10 ? QStringLiteral("&") : QString();
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* action =
            new QAction(mark + QString::number(number) + QLatin1Char(' ') + title, windowMenu_);
        action->setCheckable(true);
        action->setChecked(sub == active);
        connect(action, &QAction::triggered, sub, [this, sub] { area_->setActiveSubWindow(sub); });
        windowMenu_->insertAction(first, action);
        windowListActions_.append(action);
    }
    if (number > 0) {
        auto* separator = new QAction(windowMenu_);
        separator->setSeparator(true);
        windowMenu_->insertAction(first, separator);
        windowListActions_.append(separator);
    }
}

void Main::arrangeMinimised()
{
    // Minimised windows in rows along the bottom of the area, filled from the left.
    const QRect viewport = area_->viewport()->rect();
    int x = 0;
    int bottom = viewport.height();
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized() || sub->isHidden())
            continue;
        if (x > 0 && x + sub->width() > viewport.width()) {
            x = 0;
            bottom -= sub->height();
        }
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

bool Main::event(QEvent* event)
{
    if (tray_ && tray_->handleFrameEvent(event))
        return true;
    if (event->type() == HotKeyPressedEvent) {
        if (hotKeys_->takePressed().id == parseKey(restoreHotKey))
            tray_->restore();
        return true;
    }
    if (event->type() == StartupBrowseEvent) {
        // The splash has gone; the frame may be closing already.
        splash_ = nullptr;
        if (closing_)
            return true;
        const bool byCategory =
            StartupSettings::current().startupBrowse == QLatin1String("Category");
        startWindow(byCategory ? QStringLiteral("BrowseCategoriesAndURL")
                               : QStringLiteral("BrowseCORVAL"),
                    area_);
        startSynchronizing();
        return true;
    }
    return QMainWindow::event(event);
}

void Main::startSynchronizing()
{
    if (sync_)
        return;
    sync_ = new SyncScheduler(DataStore::current(), this);
    connect(sync_, &SyncScheduler::finished, this,
            [this](const QString& summary) { statusBar()->showMessage(summary); });
    sync_->start();
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() != this) {
        if (event->type() == QEvent::StatusTip)
            statusBar()->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        else if (event->type() == QEvent::FocusIn && !widget->statusTip().isEmpty())
            statusBar()->showMessage(widget->statusTip());
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        splash_ = new Splash(this);
        splash_->show();
    }
}

void Main::closeEvent(QCloseEvent* event)
{
    // The position keeper has saved the frame's place before this runs.
    if (!closeChildWindows()) {
        // A child window refused to close (it may hold unsaved work): the frame stays.
        event->ignore();
        return;
    }
    event->accept();
    closing_ = true;
    closeSplash();
    hotKeys_->kill();
    tray_->removeIcon();
    QCoreApplication::quit();
}

bool Main::closeChildWindows()
{
    // Reports read the tables in windows of their own beside the area.
    const bool reportsClosed = closeReportWindows(this);
    area_->closeAllSubWindows();
    const QList<QMdiSubWindow*> children = area_->subWindowList();
    return reportsClosed && std::none_of(children.begin(), children.end(),
                                         [](const QMdiSubWindow* sub) { return !sub->isHidden(); });
}

bool Main::passesStartupCheck()
{
    return corvalle::passesStartupCheck(DataStore::current().database(), StartupSettings::current(),
                                        [this] { return GetPassword::ask(this); });
}

} // namespace corvalle
