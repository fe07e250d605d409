/*
 * Drives the splash and the About window as real widgets and checks what the frame does when they
 * open and go. Some tests put the splash over a bare Receiver that counts the start-up event; the
 * others open a whole Main and read from started which procedures ran. That list is shared by the
 * whole file, so init empties it and sets up a new store before a test function or data row runs.
 * The About tests first click the splash away and wait for BrowseCORVAL, so that the start-up
 * browse cannot become the active window halfway through.
 */
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "data/events.h"
#include "data/settings.h"
#include "data/window_positions.h"
#include "shell/about.h"
#include "shell/frame.h"
#include "shell/help_window.h"
#include "shell/splash.h"
#include "support/splash_click.h"
#include "support/stand_in_windows.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"

using namespace corvalle;

namespace {

QStringList started;

// Counts the start-up browse events a splash sends.
class Receiver : public QWidget {
public:
    // Counts first and then hands the event on, so the widget's normal handling is unchanged.
    bool event(QEvent* event) override
    {
        if (event->type() == StartupBrowseEvent)
            ++browses;
        return QWidget::event(event);
    }
    int browses = 0;
};

// Compares texts exactly, with the "&" marks: "&Browse" finds the menu, "Browse" does not. The
// result is null when the menu or the item is not there.
QAction* menuItem(Main& frame, const QString& menu, const QString& text)
{
    for (QAction* title : frame.menuBar()->actions()) {
        if (title->text() != menu)
            continue;
        for (QAction* action : title->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

} // namespace

class TestSplashAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void splashShowsLogoAndVersion();
    void splashClosesAfterItsTime();
    void splashClosesOnTheMouse_data();
    void splashClosesOnTheMouse();
    void splashClosesWhenTheProgramLosesTheFocus();
    void windowOpenedOverTheSplashOutlivesIt();
    void frameOpensTheBrowseWhenTheSplashGoes();
    void commandWhileTheSplashShowsClosesIt();
    void frameClosingWhileTheSplashShowsOpensNoBrowse();
    void aboutShowsVersionBuildAndDate();
    void aboutButtons();

private:
    std::unique_ptr<StoreFixture> world_;
};

void TestSplashAbout::initTestCase()
{
    registerStandInWindows(started, {"BrowseCORVAL", "BrowseCategories"});
    registerAboutWindow();
}

void TestSplashAbout::init()
{
    world_ = std::make_unique<StoreFixture>();
    // The position file lies in the fixture's data folder, so the fixture has to exist before this
    // store is opened.
    PositionStore::open(world_->folders.dataFile(QStringLiteral("POSITION.INI")));
    started.clear();
}

void TestSplashAbout::cleanup()
{
    // Destroyed here because the assignment in init would otherwise build the next fixture while
    // the old one still existed.
    world_.reset();
}

void TestSplashAbout::splashShowsLogoAndVersion()
{
    Receiver frame;
    auto* splash = new Splash(&frame);
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QCOMPARE(splash->findChild<QLabel*>("version")->text(), QStringLiteral("Version 2.1"));
    QVERIFY(!splash->findChild<QLabel*>("logo")->pixmap().isNull());
    QVERIFY(splash->windowTitle().isEmpty());
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    splash->close();
    QTRY_VERIFY(!splash->isVisible());
}

void TestSplashAbout::splashClosesAfterItsTime()
{
    Receiver frame;
    // Long enough that a loaded machine's late wake-up does not reach the end of it.
    auto* splash = new Splash(&frame, 1500);
    splash->show();
    // 150 ms is a tenth of the splash's 1500 ms, so it must still be up and the frame must not
    // have been told yet.
    QTest::qWait(150);
    QVERIFY(splash->isVisible());
    QVERIFY(frame.browses == 0);
    QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 10000);
    QTRY_COMPARE(frame.browses, 1);
    // Leaves time for a second event to arrive; the count has to stay at 1.
    QTest::qWait(350);
    QCOMPARE(frame.browses, 1);
}

void TestSplashAbout::splashClosesOnTheMouse_data()
{
    // The button travels through the table as an int and is cast back to Qt::MouseButton in the
    // test.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("closes");

    QTest::newRow("left click") << int(Qt::LeftButton) << false << true;
    QTest::newRow("right click") << int(Qt::RightButton) << false << true;
    QTest::newRow("left double-click") << int(Qt::LeftButton) << true << true;
    // The counter-example: the middle button leaves the splash up, so the expected event count is
    // 0.
    QTest::newRow("middle click") << int(Qt::MiddleButton) << false << false;
}

void TestSplashAbout::splashClosesOnTheMouse()
{
    QFETCH(int, button);
    QFETCH(bool, doubleClick);
    QFETCH(bool, closes);

    Receiver frame;
    auto* splash = new Splash(&frame);
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const auto mouse = static_cast<Qt::MouseButton>(button);
    if (doubleClick)
        QTest::mouseDClick(splash, mouse);
    else
        QTest::mouseClick(splash, mouse);
    // A fixed wait instead of a QTRY macro, because the middle-click row checks that nothing
    // happens and so has no condition to wait for.
    QTest::qWait(20);
    QCOMPARE(!splash->isVisible(), closes);
    QCOMPARE(frame.browses, closes ? 1 : 0);
}

void TestSplashAbout::splashClosesWhenTheProgramLosesTheFocus()
{
    Receiver frame;
    auto* splash = new Splash(&frame);
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // The signal is emitted by hand, so no second program has to take the focus. Becoming active
    // must leave the splash open; only the later change to inactive closes it.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    QTest::qWait(20);
    QVERIFY(splash->isVisible());
    // Another program took the focus.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QTRY_VERIFY(!splash->isVisible());
    QTRY_COMPARE(frame.browses, 1);
    // Closed once, it tells the frame once.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    splash->close();
    QTest::qWait(20);
    QCOMPARE(frame.browses, 1);
}

void TestSplashAbout::windowOpenedOverTheSplashOutlivesIt()
{
    Main frame;
    frame.show();
    Splash* splash = shownSplash();
    QVERIFY(splash);
    // A window that took the splash as its parent (the active window, say) while it showed.
    QPointer<QDialog> dialog = new QDialog(splash);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    splash->close();
    // The start-up browse shows that the splash has finished going, so the dialog is checked after
    // that and not too early.
    QTRY_COMPARE(started, QStringList{"BrowseCORVAL"});
    // The QPointer turns null if the dialog was destroyed with its parent, which makes this a
    // plain failure and not a read of freed memory.
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    delete dialog;
}

void TestSplashAbout::frameOpensTheBrowseWhenTheSplashGoes()
{
    Main frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    Splash* splash = shownSplash();
    QVERIFY(splash);
    // The browse has to wait for the splash: nothing may start while it is still up.
    QTest::qWait(100);
    QVERIFY(started.isEmpty());
    // Windows asked for meanwhile go over the frame.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QCOMPARE(QApplication::activeWindow(), &frame);
    QVERIFY(clickSplash());
    QTRY_COMPARE(started, QStringList{"BrowseCORVAL"});
    QVERIFY(!shownSplash());
}

void TestSplashAbout::commandWhileTheSplashShowsClosesIt()
{
    Main frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    Splash* splash = shownSplash();
    QVERIFY(splash);
    menuItem(frame, "&Browse", "&Categories")->trigger();
    // No wait is needed here because the command runs within trigger(). The start-up browse
    // follows once the splash goes, which is why it comes second in the list below.
    QCOMPARE(started, QStringList{"BrowseCategories"});
    QTRY_VERIFY(!splash->isVisible());
    QTRY_COMPARE(started, (QStringList{"BrowseCategories", "BrowseCORVAL"}));
}

void TestSplashAbout::frameClosingWhileTheSplashShowsOpensNoBrowse()
{
    auto frame = std::make_unique<Main>();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    Splash* splash = shownSplash();
    QVERIFY(splash);
    QVERIFY(frame->close());
    QTRY_VERIFY(!splash->isVisible());
    // Gives a late start-up event 50 ms to show up, since there is no change to wait for when
    // nothing should happen.
    QTest::qWait(50);
    QVERIFY(started.isEmpty());
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
}

void TestSplashAbout::aboutShowsVersionBuildAndDate()
{
    Main frame;
    frame.show();
    QVERIFY(clickSplash());
    QTRY_COMPARE(started, QStringList{"BrowseCORVAL"});
    menuItem(frame, "&Help", "&About")->trigger();
    QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
    auto* about = qobject_cast<About*>(sub->widget());
    QVERIFY(about);
    QCOMPARE(sub->windowTitle(), QStringLiteral("About"));
    QVERIFY(!about->windowIcon().pixmap(16).isNull());
    QVERIFY(!about->findChild<QLabel*>("logo")->pixmap().isNull());
    QCOMPARE(about->findChild<QLabel*>("version")->text(), QStringLiteral("Version 2.1"));
    QCOMPARE(about->findChild<QLabel*>("buildWord")->text(), QStringLiteral("Build"));
    QCOMPARE(about->findChild<QLabel*>("build")->text(), QStringLiteral("21"));
    // The expected date is built with the system locale, as its short form differs from one
    // machine to the next and a fixed text would fail on some of them.
    QCOMPARE(about->findChild<QLabel*>("buildDate")->text(),
             QLocale::system().toString(QDate(1999, 9, 16), QLocale::ShortFormat));

    // Each command opens another.
    menuItem(frame, "&Help", "&About")->trigger();
    int abouts = 0;
    for (QMdiSubWindow* open : frame.mdiArea()->subWindowList())
        abouts += qobject_cast<About*>(open->widget()) ? 1 : 0;
    QCOMPARE(abouts, 2);
}

void TestSplashAbout::aboutButtons()
{
    Main frame;
    frame.show();
    QVERIFY(clickSplash());
    QTRY_COMPARE(started, QStringList{"BrowseCORVAL"});
    menuItem(frame, "&Help", "&About")->trigger();
    // A QPointer, so that the end of the test can see the sub-window being deleted and not just
    // hidden.
    QPointer<QMdiSubWindow> sub = frame.mdiArea()->activeSubWindow();
    QStringList texts;
    for (QPushButton* button : sub->widget()->findChildren<QPushButton*>()) {
        QVERIFY(!button->icon().pixmap(16).isNull());
        texts.append(button->text());
    }
    QCOMPARE(texts, (QStringList{"Cl&ose", "&Help"}));

    // The comparison above fixed the order of the buttons: index 0 is "Cl&ose" and index 1 is
    // "&Help".
    QTest::mouseClick(sub->widget()->findChildren<QPushButton*>().at(1), Qt::LeftButton);
    auto* help = qobject_cast<HelpWindow*>(frame.mdiArea()->activeSubWindow()->widget());
    QVERIFY(help);
    QCOMPARE(help->page(), QUrl("qrc:/help/index.html"));

    // Reached through sub and not through the active window, which is the help window by now.
    // Closing About must leave that one open.
    QTest::mouseClick(sub->widget()->findChildren<QPushButton*>().at(0), Qt::LeftButton);
    QTRY_VERIFY(sub.isNull());
    QVERIFY(help->isVisible());
}

QTEST_MAIN(TestSplashAbout)
#include "test_splash_about.moc"
