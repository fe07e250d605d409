/*
 * Checks the tray icon together with a real frame: its menu, the events its clicks send,
 * minimising into the tray, and the notification area going and coming back. The desktop is
 * replaced by areaShown, which a probe reads, and by signals and events that the tests send
 * themselves. Nearly every test starts with openFrame, which stores NoTray, builds the frame,
 * clicks the splash away and clears started. What a test finds in that list afterwards is
 * therefore its own doing.
 */
#include <memory>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include "data/events.h"
#include "data/settings.h"
#include "data/shell.h"
#include "data/window_positions.h"
#include "shell/frame.h"
#include "shell/tray_icon.h"
#include "support/splash_click.h"
#include "support/stand_in_windows.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"

using namespace corvalle;

namespace {

QStringList started;
// Says whether there is a notification area. Set before openFrame it decides how the frame starts;
// changed later it plays the area going away or returning.
bool areaShown = true;

// Records the tray's events as they reach the frame.
class EventRecorder : public QObject {
public:
    // Returning false lets the event go on to the frame, so recording does not change what the
    // frame does with it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const int type = event->type();
        if ((type >= 1089 && type <= 1093) || type == HotKeyPressedEvent)
            types.append(type);
        return false;
    }
    QList<int> types;
};

// Hidden sub-windows are left out, so the list is empty both when the windows are gone and when
// they are merely hidden.
QStringList titlesOf(QMdiArea* area)
{
    QStringList titles;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isHidden())
            titles.append(sub->windowTitle());
    }
    return titles;
}

// Needs the exact text, including "&" and the dots, and gives null when no item has it.
QAction* itemOf(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestTrayIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void iconTipAndMenu();
    void activationsReachTheFrame_data();
    void activationsReachTheFrame();
    void minimising_data();
    void minimising();
    void noTrayIsReadOnlyAtStart();
    void restoreIsGreyedWhileTheFrameShows_data();
    void restoreIsGreyedWhileTheFrameShows();
    void doubleClickBringsTheFrameBack();
    void otherClicksDoNothing();
    void addNewUrlShowsTheFrameAndTheWizard();
    void helpOpensTheContents();
    void exitEndsTheProgramAndTakesTheIcon();
    void iconIsAddedAgainWhenTheAreaReturns();
    void theAreaGoingAwayShowsAHiddenFrame_data();
    void theAreaGoingAwayShowsAHiddenFrame();

private:
    // Opens the frame with NoTray stored as `noTray` and waits for its start-up browse.
    bool openFrame(int noTray = 0);

    std::unique_ptr<StoreFixture> world_;
    ScriptedShell shell_;
    // Declared after world_ and shell_, so it is also destroyed before them if cleanup did not do
    // it.
    std::unique_ptr<Main> frame_;
    // Not owned: openFrame finds it among the frame's children, and it is valid only as long as
    // frame_ lives.
    TrayIcon* tray_ = nullptr;
};

void TestTrayIcon::initTestCase()
{
    registerStandInWindows(started, {"BrowseCORVAL", "Wizard:NewURL"});
    // The lambda reads the flag whenever it is called, so a test can change the answer while the
    // frame is running.
    setNotificationAreaProbe([] { return areaShown; });
}

void TestTrayIcon::init()
{
    world_ = std::make_unique<StoreFixture>();
    PositionStore::open(world_->folders.dataFile(QStringLiteral("POSITION.INI")));
    Shell::install(&shell_);
    started.clear();
    areaShown = true;
}

void TestTrayIcon::cleanup()
{
    // The frame goes first, while the installed shell and the stores still exist.
    frame_.reset();
    Shell::install(nullptr);
    world_.reset();
}

// Stores the setting before the frame is built, because the tray takes NoTray at the start and
// ignores later changes. Gives false as soon as one step fails, so callers wrap it in QVERIFY.
bool TestTrayIcon::openFrame(int noTray)
{
    if (!putSetting(QString::number(noTray), QStringLiteral("NoTray")))
        return false;
    frame_ = std::make_unique<Main>();
    tray_ = frame_->findChild<TrayIcon*>();
    frame_->show();
    // The order matters: the browse starts only after the splash has gone, so the click has to
    // come before the wait for BrowseCORVAL.
    if (!tray_ || !QTest::qWaitForWindowExposed(frame_.get()) || !clickSplash() ||
        !QTest::qWaitFor([] { return started == QStringList{"BrowseCORVAL"}; }))
        return false;
    // Forgets the start-up browse, so that tests can compare the list with just what they started.
    started.clear();
    return true;
}

void TestTrayIcon::iconTipAndMenu()
{
    QVERIFY(openFrame());
    QSystemTrayIcon* icon = tray_->icon();
    QCOMPARE(icon->toolTip(), QStringLiteral("Corvalle"));
    QVERIFY(!icon->icon().pixmap(16).isNull());
    QVERIFY(icon->isVisible());

    QStringList items;
    // Separators become "-", so a single comparison covers the items, their order and their
    // grouping.
    for (QAction* action : tray_->menu()->actions()) {
        if (action->isSeparator()) {
            items.append(QStringLiteral("-"));
            continue;
        }
        QVERIFY2(!action->icon().pixmap(16).isNull(), qPrintable(action->text()));
        items.append(action->text());
    }
    QCOMPARE(items, (QStringList{"Add New URL...", "-", "Restore", "-", "Help", "-", "E&xit"}));
}

void TestTrayIcon::activationsReachTheFrame_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("event");

    QTest::newRow("left click") << int(QSystemTrayIcon::Trigger) << 1089;
    QTest::newRow("right click") << int(QSystemTrayIcon::Context) << 1090;
    QTest::newRow("double-click") << int(QSystemTrayIcon::DoubleClick) << 1091;
    // 0 stands for no event: the recorder's list has to stay empty.
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << 0;
}

void TestTrayIcon::activationsReachTheFrame()
{
    QFETCH(int, reason);
    QFETCH(int, event);

    QVERIFY(openFrame());
    EventRecorder recorder;
    frame_->installEventFilter(&recorder);
    // Emitted by hand in place of a real click, which would need a desktop with a tray.
    Q_EMIT tray_->icon()->activated(static_cast<QSystemTrayIcon::ActivationReason>(reason));
    QTest::qWait(20);
    QCOMPARE(recorder.types, event ? QList<int>{event} : QList<int>{});
    // The right click opens the menu, which would otherwise stay up after the test. Hiding it does
    // nothing in the other rows.
    tray_->menu()->hide();
}

void TestTrayIcon::minimising_data()
{
    QTest::addColumn<int>("noTray");
    QTest::addColumn<bool>("area");
    QTest::addColumn<bool>("hidden");

    QTest::newRow("into the tray") << 0 << true << true;
    QTest::newRow("no notification area") << 0 << false << false;
    QTest::newRow("NoTray") << 1 << true << false;
    QTest::newRow("NoTray, no area") << 1 << false << false;
    // Only the value 1 keeps the frame out of the tray; 2 behaves like 0.
    QTest::newRow("other NoTray value") << 2 << true << true;
}

void TestTrayIcon::minimising()
{
    QFETCH(int, noTray);
    QFETCH(bool, area);
    QFETCH(bool, hidden);

    areaShown = area;
    QVERIFY(openFrame(noTray));
    // This answer follows the setting alone. With NoTray 0 and no area it is still true, although
    // the frame then stays in the taskbar.
    QCOMPARE(tray_->minimisesToTray(), noTray != 1);
    frame_->showMinimized();
    QTest::qWait(50);
    QCOMPARE(frame_->isHidden(), hidden);
    // Hidden and minimised are separate states: a frame that went into the tray is both.
    QCOMPARE(frame_->isMinimized(), true);
    // The icon depends on the area and not on NoTray, so it also shows in the "NoTray" row.
    QCOMPARE(tray_->icon()->isVisible(), area);

    // Has to work from the tray and from the taskbar alike, so it runs in all five rows.
    tray_->restore();
    QVERIFY(frame_->isVisible());
    QVERIFY(!frame_->isMinimized());
    QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
}

void TestTrayIcon::noTrayIsReadOnlyAtStart()
{
    QVERIFY(openFrame(0));
    QVERIFY(putSetting(QStringLiteral("1"), QStringLiteral("NoTray")));
    // Loads the new value into the settings. The frame must still hide, because it goes by the 0
    // it was built with.
    loadSettings();
    frame_->showMinimized();
    QTRY_VERIFY(frame_->isHidden());
}

void TestTrayIcon::restoreIsGreyedWhileTheFrameShows_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("shown") << "shown" << false;
    QTest::newRow("maximised") << "maximised" << false;
    QTest::newRow("hidden in the tray") << "hidden" << true;
    QTest::newRow("minimised") << "minimised" << true;
}

void TestTrayIcon::restoreIsGreyedWhileTheFrameShows()
{
    QFETCH(QString, state);
    QFETCH(bool, enabled);

    // "minimised" needs NoTray 1: with 0 the same showMinimized() call would hide the frame and
    // give the "hidden" state instead.
    QVERIFY(openFrame(state == QLatin1String("minimised") ? 1 : 0));
    if (state == QLatin1String("maximised"))
        frame_->showMaximized();
    else if (state != QLatin1String("shown"))
        frame_->showMinimized();
    QTest::qWait(50);
    // Makes sure the wanted state was reached before the menu is judged by it.
    QCOMPARE(frame_->isHidden(), state == QLatin1String("hidden"));

    // A right click on the icon.
    QCoreApplication::postEvent(frame_.get(), new QEvent(TrayIconRightUpEvent));
    QMenu* menu = tray_->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction* restore = itemOf(menu, "Restore");
    QCOMPARE(restore->isEnabled(), enabled);
    QVERIFY(itemOf(menu, "Add New URL...")->isEnabled());
    menu->hide();

    if (enabled) {
        restore->trigger();
        QVERIFY(frame_->isVisible());
        QVERIFY(!frame_->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
    }
}

void TestTrayIcon::doubleClickBringsTheFrameBack()
{
    QVERIFY(openFrame());
    // Maximised before it is minimised, so that coming back to the normal size would be noticed.
    frame_->showMaximized();
    frame_->showMinimized();
    QTRY_VERIFY(frame_->isHidden());
    QCoreApplication::postEvent(frame_.get(), new QEvent(TrayIconLeftDoubleClickEvent));
    QTRY_VERIFY(frame_->isVisible());
    QVERIFY(!frame_->isMinimized());
    QVERIFY(frame_->isMaximized()); // as it was before
    QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
}

void TestTrayIcon::otherClicksDoNothing()
{
    QVERIFY(openFrame());
    frame_->showMinimized();
    QTRY_VERIFY(frame_->isHidden());
    for (const QEvent::Type type : {TrayIconLeftUpEvent, TrayIconRightDoubleClickEvent})
        QCoreApplication::postEvent(frame_.get(), new QEvent(type));
    // Long enough for both posted events to be delivered; nothing is expected to change.
    QTest::qWait(50);
    QVERIFY(frame_->isHidden());
    QVERIFY(!tray_->menu()->isVisible());
    QVERIFY(started.isEmpty());
}

void TestTrayIcon::addNewUrlShowsTheFrameAndTheWizard()
{
    QVERIFY(openFrame());
    frame_->showMinimized();
    QTRY_VERIFY(frame_->isHidden());
    itemOf(tray_->menu(), "Add New URL...")->trigger();
    // Checked without waiting: the frame is shown and the wizard started within trigger().
    QVERIFY(frame_->isVisible());
    QCOMPARE(started, QStringList{"Wizard:NewURL"});
    // BrowseCORVAL is still open from the start, although openFrame removed it from started.
    QCOMPARE(titlesOf(frame_->mdiArea()), (QStringList{"BrowseCORVAL", "Wizard:NewURL"}));
    QCOMPARE(frame_->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Wizard:NewURL"));
}

void TestTrayIcon::helpOpensTheContents()
{
    QVERIFY(openFrame());
    itemOf(tray_->menu(), "Help")->trigger();
    QCOMPARE(frame_->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Corvalle Help"));
}

void TestTrayIcon::exitEndsTheProgramAndTakesTheIcon()
{
    QVERIFY(openFrame());
    frame_->showMinimized();
    QTRY_VERIFY(frame_->isHidden());
    itemOf(tray_->menu(), "E&xit")->trigger();
    QVERIFY(!tray_->icon()->isVisible());
    // The frame object itself still exists, as the test owns it; its windows and the icon are what
    // has to be gone.
    QVERIFY(titlesOf(frame_->mdiArea()).isEmpty());
    // Gone for good: the desktop's clicks no longer bring it back.
    QCoreApplication::postEvent(frame_.get(), new QEvent(TrayIconLeftDoubleClickEvent));
    QTest::qWait(50);
    QVERIFY(frame_->isHidden());
}

void TestTrayIcon::iconIsAddedAgainWhenTheAreaReturns()
{
    // Comes after init has set the flag to true and before the frame is built, so the frame starts
    // without an area.
    areaShown = false;
    QVERIFY(openFrame());
    EventRecorder recorder;
    frame_->installEventFilter(&recorder);
    QTest::qWait(1200);
    QVERIFY(recorder.types.isEmpty());
    QVERIFY(!tray_->icon()->isVisible());
    areaShown = true;
    QTRY_COMPARE(recorder.types, QList<int>{TrayIconAreaCreatedEvent});
    QVERIFY(tray_->icon()->isVisible());
    // The event must come once when the area returns and not again while it stays.
    QTest::qWait(1200);
    QCOMPARE(recorder.types, QList<int>{TrayIconAreaCreatedEvent});
}

void TestTrayIcon::theAreaGoingAwayShowsAHiddenFrame_data()
{
    QTest::addColumn<int>("noTray");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<bool>("shownAfter");
    QTest::addColumn<bool>("minimisedAfter");

    QTest::newRow("hidden in the tray") << 0 << true << true << false;
    QTest::newRow("shown") << 0 << false << true << false;
    // Qt counts a minimised window as visible, so both expected values are true here: the frame
    // stays in the taskbar and is not brought up.
    QTest::newRow("minimised in the taskbar") << 1 << true << true << true;
}

void TestTrayIcon::theAreaGoingAwayShowsAHiddenFrame()
{
    QFETCH(int, noTray);
    QFETCH(bool, minimised);
    QFETCH(bool, shownAfter);
    QFETCH(bool, minimisedAfter);

    QVERIFY(openFrame(noTray));
    if (minimised)
        frame_->showMinimized();
    QTest::qWait(50);
    areaShown = false;
    QTRY_VERIFY_WITH_TIMEOUT(frame_->isVisible() == shownAfter, 3000);
    // In two of the rows the condition above is true from the outset, so this wait gives the frame
    // time to notice the loss before its state is compared.
    QTest::qWait(1200);
    QCOMPARE(frame_->isVisible(), shownAfter);
    QCOMPARE(frame_->isMinimized(), minimisedAfter);
    if (shownAfter && !minimisedAfter)
        QVERIFY(QTest::qWaitForWindowActive(frame_.get()));

    // Minimised now, it stays in reach.
    frame_->showMinimized();
    QTest::qWait(50);
    // With the area gone the frame may not hide, even with NoTray 0, since there would be no icon
    // to bring it back with.
    QVERIFY(!frame_->isHidden());
}

QTEST_MAIN(TestTrayIcon)
#include "test_tray_icon.moc"
