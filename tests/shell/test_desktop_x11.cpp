// The tray icon and the global hot key on a real X desktop: a virtual server with a window
// manager and a notification area. Skipped, saying why, where those tools are missing.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include "data/settings.h"
#include "data/window_positions.h"
#include "shell/frame.h"
#include "shell/tray_icon.h"
#include "support/splash_click.h"
#include "support/stand_in_windows.h"
#include "support/store_fixture.h"
#include "support/xvfb_desktop.h"
#include "widgets/command_table.h"

// Xlib's macros clash with Qt's names: its header comes last.
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace corvalle;

namespace {

QStringList started;

// The icon Qt embeds in the notification area, when it shows.
bool iconEmbedded()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") == 0 &&
            window->isVisible())
            return true;
    }
    return false;
}

// The position of the top-level window holding `window` (the window manager's frame around
// it) in the stacking order of the root's children, bottom first; -1 when not found.
int stackingPlace(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    while (XQueryTree(display, window, &root, &parent, &children, &count) && parent != root) {
        XFree(children);
        window = parent;
    }
    XFree(children);
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return -1;
    int place = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == window)
            place = int(i);
    }
    XFree(children);
    return place;
}

// Whether `upper` shows above `lower` on the desktop.
bool stackedAbove(const QByteArray& display, WId upper, WId lower)
{
    Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    const bool above = stackingPlace(connection, upper) > stackingPlace(connection, lower);
    XCloseDisplay(connection);
    return above;
}

// Where `window` shows on the desktop (its top left in root coordinates), as the X server has
// it.
QPoint placeOnDesktop(const QByteArray& display, WId window)
{
    Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(connection, window, DefaultRootWindow(connection), 0, 0, &x, &y, &child);
    XCloseDisplay(connection);
    return {x, y};
}

// Whether the desktop's keyboard focus is in `window`: where the window manager put it.
bool hasInputFocus(const QByteArray& display, WId window)
{
    Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection, &focus, &revert);
    XCloseDisplay(connection);
    return focus == window;
}

} // namespace

class TestDesktopX11 : public QObject {
    Q_OBJECT
public:
    explicit TestDesktopX11(XvfbDesktop& desktop)
        : desktop_(desktop)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void minimisingHidesInTheTrayAndTheHotKeyBringsItBack_data();
    void minimisingHidesInTheTrayAndTheHotKeyBringsItBack();
    void withNoTrayTheFrameMinimisesAndTheHotKeyRestoresIt();
    void aKeyHeldByAnotherClientLeavesTheProgramWithoutIt();
    void theIconAnswersTheMouse();
    void theFrameComesBackWhereTheUserLeftIt_data();
    void theFrameComesBackWhereTheUserLeftIt();

private:
    bool openFrame(int noTray);
    bool minimise();
    // Drags the frame by its title bar until its inside's top left is at `place`.
    bool dragFrameTo(const QPoint& place);
    bool pressKeys(const QString& keys) const;
    // Clicks `button` `clicks` times in the middle of `area` (global coordinates).
    bool clickAt(const QRect& area, int button = 1, int clicks = 1) const;
    bool clickAt(const QWidget* window) const;

    XvfbDesktop& desktop_;
    std::unique_ptr<StoreFixture> world_;
    std::unique_ptr<Main> frame_;
};

void TestDesktopX11::initTestCase()
{
    if (!desktop_.whyNot().isEmpty())
        QSKIP(qPrintable(QStringLiteral("no X desktop for these tests: ") + desktop_.whyNot()));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000),
             "trayer gives no notification area");
    registerStandInWindows(started, {"BrowseCORVAL"});
}

void TestDesktopX11::init()
{
    world_ = std::make_unique<StoreFixture>();
    PositionStore::open(world_->folders.dataFile(QStringLiteral("POSITION.INI")));
    started.clear();
}

void TestDesktopX11::cleanup()
{
    if (frame_)
        frame_->close();
    frame_.reset();
    world_.reset();
}

bool TestDesktopX11::openFrame(int noTray)
{
    if (!putSetting(QString::number(noTray), QStringLiteral("NoTray")))
        return false;
    frame_ = std::make_unique<Main>();
    frame_->show();
    // The splash shows over the frame: a click on it reaches it and closes it.
    Splash* splash = shownSplash();
    return QTest::qWaitForWindowExposed(frame_.get()) && splash &&
           QTest::qWaitForWindowExposed(splash) && QTest::qWaitForWindowActive(frame_.get()) &&
           stackedAbove(desktop_.display(), splash->winId(), frame_->winId()) && clickAt(splash) &&
           QTest::qWaitFor([] { return !started.isEmpty(); }) &&
           QTest::qWaitForWindowActive(frame_.get()) &&
           QTest::qWaitFor([] { return iconEmbedded(); });
}

// Minimises the frame as its title bar's button does: a request to the window manager.
bool TestDesktopX11::minimise()
{
    return desktop_.run(QStringLiteral("xdotool"),
                        {QStringLiteral("windowminimize"), QString::number(frame_->winId())}) == 0;
}

bool TestDesktopX11::dragFrameTo(const QPoint& place)
{
    const QRect outside = frame_->frameGeometry();
    const QPoint grip(outside.center().x(), (outside.top() + frame_->geometry().top()) / 2);
    const QPoint end = grip + (place - frame_->geometry().topLeft());
    const QPoint between = (grip + end) / 2;
    const auto text = [](int n) { return QString::number(n); };
    return desktop_.run(QStringLiteral("xdotool"), {"mousemove",
                                                    text(grip.x()),
                                                    text(grip.y()),
                                                    "sleep",
                                                    "0.2",
                                                    "mousedown",
                                                    "1",
                                                    "sleep",
                                                    "0.2",
                                                    "mousemove",
                                                    text(between.x()),
                                                    text(between.y()),
                                                    "sleep",
                                                    "0.2",
                                                    "mousemove",
                                                    text(end.x()),
                                                    text(end.y()),
                                                    "sleep",
                                                    "0.2",
                                                    "mouseup",
                                                    "1"}) == 0;
}

bool TestDesktopX11::clickAt(const QRect& area, int button, int clicks) const
{
    const QPoint centre = area.center();
    return desktop_.run(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QString::number(centre.x()),
                         QString::number(centre.y()), QStringLiteral("click"),
                         QStringLiteral("--repeat"), QString::number(clicks),
                         QString::number(button)}) == 0;
}

bool TestDesktopX11::clickAt(const QWidget* window) const
{
    return clickAt(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

bool TestDesktopX11::pressKeys(const QString& keys) const
{
    return desktop_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

void TestDesktopX11::minimisingHidesInTheTrayAndTheHotKeyBringsItBack_data()
{
    QTest::addColumn<QString>("lock");

    QTest::newRow("no lock key on") << QString();
    QTest::newRow("NumLock on") << "Num_Lock";
    QTest::newRow("CapsLock on") << "Caps_Lock";
}

void TestDesktopX11::minimisingHidesInTheTrayAndTheHotKeyBringsItBack()
{
    QFETCH(QString, lock);

    QVERIFY(openFrame(0));
    QVERIFY(minimise());
    QTRY_VERIFY(frame_->isHidden());
    QVERIFY(iconEmbedded());

    if (!lock.isEmpty())
        QVERIFY(pressKeys(lock));
    QVERIFY(pressKeys(QStringLiteral("super+u")));
    QTRY_VERIFY(frame_->isVisible() && !frame_->isMinimized());
    QTRY_VERIFY(hasInputFocus(desktop_.display(), frame_->winId()));
    if (!lock.isEmpty())
        QVERIFY(pressKeys(lock)); // off again
}

void TestDesktopX11::withNoTrayTheFrameMinimisesAndTheHotKeyRestoresIt()
{
    QVERIFY(openFrame(1));
    QVERIFY(minimise());
    QTRY_VERIFY(frame_->isMinimized());
    QTest::qWait(200);
    QVERIFY(!frame_->isHidden());
    QVERIFY(iconEmbedded());

    QVERIFY(pressKeys(QStringLiteral("super+u")));
    QTRY_VERIFY(!frame_->isMinimized());
    QTRY_VERIFY(hasInputFocus(desktop_.display(), frame_->winId()));
}

void TestDesktopX11::aKeyHeldByAnotherClientLeavesTheProgramWithoutIt()
{
    // Another program holds Super+U before the frame opens.
    Display* other = XOpenDisplay(desktop_.display().constData());
    QVERIFY(other);
    const KeyCode u = XKeysymToKeycode(other, XK_u);
    XGrabKey(other, u, Mod4Mask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    QVERIFY(openFrame(0));
    QVERIFY(world_->prompter.shown.isEmpty());
    QVERIFY(minimise());
    QTRY_VERIFY(frame_->isHidden());
    QVERIFY(pressKeys(QStringLiteral("super+u")));
    QTest::qWait(500);
    QVERIFY(frame_->isHidden());
    QVERIFY(world_->prompter.shown.isEmpty());

    // The program goes on as before: the icon still brings it back.
    Q_EMIT frame_->findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(frame_->isVisible());
    XCloseDisplay(other);
}

void TestDesktopX11::theIconAnswersTheMouse()
{
    QVERIFY(openFrame(0));
    auto* icon = frame_->findChild<QSystemTrayIcon*>();
    QVERIFY(icon->geometry().isValid());

    // A right click offers the menu, with Restore greyed while the frame shows.
    QVERIFY(clickAt(icon->geometry(), 3));
    auto* menu = frame_->findChild<TrayIcon*>()->menu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!menu->actions().at(2)->isEnabled());
    menu->hide();

    // A double-click brings the hidden frame back.
    QVERIFY(minimise());
    QTRY_VERIFY(frame_->isHidden());
    QVERIFY(clickAt(icon->geometry(), 1, 2));
    QTRY_VERIFY(frame_->isVisible() && !frame_->isMinimized());
    QTRY_VERIFY(hasInputFocus(desktop_.display(), frame_->winId()));
}

void TestDesktopX11::theFrameComesBackWhereTheUserLeftIt_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Super+U") << "hot key";
    QTest::newRow("double-click on the icon") << "icon";
    QTest::newRow("the notification area goes away") << "area gone";
}

void TestDesktopX11::theFrameComesBackWhereTheUserLeftIt()
{
    QFETCH(QString, how);

    QVERIFY(openFrame(0));
    // The title bar is where the window manager's decoration shows.
    QTRY_VERIFY(frame_->frameGeometry().top() < frame_->geometry().top());
    const QPoint opened = placeOnDesktop(desktop_.display(), frame_->winId());
    QVERIFY(dragFrameTo(QPoint(300, 200)));
    // The window manager may let the frame snap a few pixels off the pointer's way.
    QTRY_VERIFY(
        (placeOnDesktop(desktop_.display(), frame_->winId()) - QPoint(300, 200)).manhattanLength() <
        20);
    QTRY_COMPARE(frame_->geometry().topLeft(), placeOnDesktop(desktop_.display(), frame_->winId()));
    const QPoint place = frame_->geometry().topLeft();
    QVERIFY((place - opened).manhattanLength() > 100);
    const QSize size = frame_->size();
    QVERIFY(minimise());
    QTRY_VERIFY(frame_->isHidden());

    if (how == QLatin1String("hot key")) {
        QVERIFY(pressKeys(QStringLiteral("super+u")));
    } else if (how == QLatin1String("icon")) {
        QVERIFY(clickAt(frame_->findChild<QSystemTrayIcon*>()->geometry(), 1, 2));
    } else {
        desktop_.stopTray();
        QTRY_VERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    }
    QTRY_VERIFY(frame_->isVisible() && !frame_->isMinimized());
    QTRY_VERIFY(hasInputFocus(desktop_.display(), frame_->winId()));
    QTRY_COMPARE(placeOnDesktop(desktop_.display(), frame_->winId()), place);
    QTRY_COMPARE(frame_->geometry(), QRect(place, size));

    if (how == QLatin1String("area gone")) {
        // Without a notification area, minimising keeps the frame in reach. (The window
        // manager is given a moment to finish the mapping a user would not race.)
        QTest::qWait(300);
        QVERIFY(minimise());
        QTRY_VERIFY(frame_->isMinimized());
        QTest::qWait(1200);
        QVERIFY(!frame_->isHidden());
        desktop_.startTray();
        QVERIFY(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
        QVERIFY(pressKeys(QStringLiteral("super+u")));
        QTRY_VERIFY(!frame_->isMinimized());
        QTRY_COMPARE(placeOnDesktop(desktop_.display(), frame_->winId()), place);
    }

    // The place kept for the next start is the one the user chose.
    frame_->close();
    const std::optional<WindowPlacement> saved =
        PositionStore::current().load(QStringLiteral("Main"));
    QVERIFY(saved);
    QCOMPARE(QRect(saved->x, saved->y, saved->width, saved->height), QRect(place, size));
}

int main(int argc, char* argv[])
{
    // The desktop must exist before the application connects to it.
    XvfbDesktop desktop;
    if (desktop.whyNot().isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestDesktopX11 test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop_x11.moc"
