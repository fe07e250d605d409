#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/body_in_frame.h"
#include "data/browse_registry.h"
#include "data/dates.h"
#include "data/ini_file.h"
#include "data/prompter.h"
#include "data/settings.h"
#include "data/shell.h"
#include "data/store.h"
#include "data/window_positions.h"
#include "shell/frame.h"
#include "shell/help_window.h"
#include "shell/status_date.h"
#include "support/access_keys.h"
#include "support/splash_click.h"
#include "support/test_folders.h"
#include "widgets/command_table.h"
#include "widgets/shared_printer.h"

using namespace corvalle;

namespace {

// The procedures the frame starts in these tests, each answered by a small stand-in window
// that records its start.
QStringList started;

// Records the start before building the window, so `started` is already one longer when the caller
// gets the widget back. The focus proxy passes focus given to the window on to its line edit,
// which the focus and clipboard tests rely on.
QWidget* standIn(const QString& procedure, const QString& title)
{
    started.append(procedure);
    auto* window = new QWidget;
    window->setWindowTitle(title);
    auto* field = new QLineEdit(window);
    field->setObjectName(QStringLiteral("field"));
    (new QVBoxLayout(window))->addWidget(field);
    window->setFocusProxy(field);
    return window;
}

// Fills the window registries once per run. Procedures left out here, such as those behind Import,
// Export and About, stay without a window, and commandWithoutWindowDoesNothing() depends on that.
void registerStandIns()
{
    // The outer lambda's parameter ends with the call, so the factory captures the name by value.
    // The final `true` marks a procedure that may have only one window at a time.
    const auto single = [](const QString& procedure) {
        registerChildWindow(
            procedure, [procedure] { return standIn(procedure, procedure); }, true);
    };
    single(QStringLiteral("BrowseCORVAL"));
    single(QStringLiteral("BrowseCategoriesAndURL"));
    single(QStringLiteral("MonitorClipboard"));
    single(QStringLiteral("ValidateAllLinks"));
    single(QStringLiteral("ReportWizard"));
    // May be open several times, so its titles need a number to tell the windows apart. The title
    // is worked out before standIn() appends to the list: with `started` empty the first window is
    // "Categories 0", the next "Categories 1". Closing a window does not lower the number.
    registerChildWindow(
        QStringLiteral("BrowseCategories"),
        [] {
            return standIn(QStringLiteral("BrowseCategories"),
                           QStringLiteral("Categories %1").arg(started.size()));
        },
        false);
    // Only records the start and returns, without showing a dialog, so triggering the command does
    // not block the test.
    registerModalWindow(QStringLiteral("Setup"),
                        [](QWidget*) { started.append(QStringLiteral("Setup")); });
}

// A child window that refuses to close, as one holding unsaved work may.
class Stubborn : public QWidget {
protected:
    // QMdiSubWindow closes its inner widget first and stays open when that widget ignores the
    // event, so the refusal reaches the frame through the subwindow.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Walks the path one level at a time, starting from the menu bar. For "&Reports/Locations" the
// first round finds &Reports on the bar and the second finds Locations among its actions. Gives
// null when a title is not found or its action has no submenu. The owner must have a menu bar.
QMenu* menuOf(QWidget* owner, const QString& path)
{
    QList<QAction*> actions = owner->findChild<QMenuBar*>()->actions();
    QMenu* menu = nullptr;
    for (const QString& title : path.split(QLatin1Char('/'))) {
        // Cleared at each level; otherwise an unknown title deeper in the path would return the
        // parent menu instead of null.
        menu = nullptr;
        for (QAction* action : actions) {
            if (action->text() == title)
                menu = action->menu();
        }
        if (!menu)
            return nullptr;
        actions = menu->actions();
    }
    return menu;
}

// Null when either the path or the text does not match to the letter. The first matching action
// wins.
QAction* itemOf(QWidget* owner, const QString& path, const QString& text)
{
    QMenu* menu = menuOf(owner, path);
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The toolbar button with this tip, or of this command when it has no tip.
QAction* toolButton(Main& frame, const QString& tip)
{
    for (QAction* action : frame.findChild<QToolBar*>()->actions()) {
        // Copy, Paste and Cut show no tip and are found by object name; the buttons with a tip are
        // found by that tip.
        if (!action->isSeparator() && (action->toolTip() == tip || action->objectName() == tip))
            return action;
    }
    return nullptr;
}

// Titles in order of creation, which is the default order of subWindowList(). Tests compare whole
// lists, so that order matters.
QStringList visibleChildTitles(QMdiArea* area)
{
    QStringList titles;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        // isHidden() rather than !isVisible(): a child that was shown inside a frame not yet on
        // screen is not visible, but it is not hidden either. Tests with an unshown frame still
        // see their children here.
        if (!sub->isHidden())
            titles.append(sub->windowTitle());
    }
    return titles;
}

} // namespace

// Qt Test calls initTestCase() once, and init() and cleanup() around every test function and every
// data row, so rows do not see each other's windows or settings. A slot ending in _data supplies
// the rows of the slot with the same name.
class TestFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTitleIconAndMenuTitles();
    void menuItems_data();
    void menuItems();
    void highlightedItemShowsItsMessage();
    void formFieldShowsItsMessage();
    void toolbarButtonsInOrder();
    void toolbarButtonsRunTheirCommands_data();
    void toolbarButtonsRunTheirCommands();
    void icons_data();
    void icons();
    void statusDateAndTime_data();
    void statusDateAndTime();
    void statusZonesShowNow();
    void readsTheBodyFlag_data();
    void readsTheBodyFlag();
    void startupBrowse_data();
    void startupBrowse();
    void singleInstanceWindowIsBroughtForward();
    void closedSingleInstanceWindowOpensAgain();
    void commandWithoutWindowDoesNothing();
    void windowMenuListsAndActivatesChildren();
    void aClosedWindowGivesBackTheOneBeforeIt();
    void arrangeIconsLinesUpMinimisedWindows();
    void clipboardButtonsActOnTheFocusedField_data();
    void clipboardButtonsActOnTheFocusedField();
    void backupAndRestoreOpensItsWindow();
    void helpAddressesOpenThroughTheShell_data();
    void helpAddressesOpenThroughTheShell();
    void printSetupWorksOnTheSharedPrinter();
    void helpPagesShowInOneWindow();
    void helpLinksLeadToBundledPages();
    void closingKeepsTheNormalPosition_data();
    void closingKeepsTheNormalPosition();
    void exitClosesChildrenAndFrame();
    void childRefusingToCloseKeepsTheFrame();

private:
    // Shows a frame in frame_ and waits until it has opened its start-up browse.
    bool showFrame();

    // These members are declared in the order init() fills them, with the frame last, so their
    // default destruction would also take the frame down first.
    std::unique_ptr<TestFolders> folders_;
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<PrompterScope> prompterScope_;
    // Held by value: its address is handed to Shell::install(), and init() resets it by
    // assignment, so the installed pointer keeps pointing at the same object.
    ScriptedShell shell_;
    // Set only by tests that use showFrame() or need the frame to last until cleanup(); elsewhere
    // a local Main is used and this stays null.
    std::unique_ptr<Main> frame_;
};

void TestFrame::initTestCase()
{
    registerStandIns();
}

// Sets up the surroundings before any frame exists. The folders come first because the position
// file and the data store take their paths from them.
void TestFrame::init()
{
    folders_ = std::make_unique<TestFolders>();
    PositionStore::open(folders_->dataFile(QStringLiteral("POSITION.INI")));
    store_ = std::make_unique<DataStore>(folders_->data());
    DataStore::install(store_.get());
    // QVERIFY returns from init() on failure, and Qt Test then skips the test function, so no test
    // runs on a store that did not open.
    QVERIFY(store_->openAll());
    prompter_ = std::make_unique<ScriptedPrompter>();
    prompterScope_ = std::make_unique<PrompterScope>(*prompter_);
    shell_ = ScriptedShell();
    Shell::install(&shell_);
    // The list is global and outlives the fixture's members; without this, a test would count the
    // starts of the one before it.
    started.clear();
}

// Undoes init() in reverse. The frame goes first, while the shell, prompter and store it ran with
// still exist; the prompter's scope goes before the prompter it refers to, and the store before
// its folders.
void TestFrame::cleanup()
{
    frame_.reset();
    Shell::install(nullptr);
    prompterScope_.reset();
    prompter_.reset();
    store_.reset();
    folders_.reset();
}

// The steps depend on each other: the window must be exposed before the splash is clicked, and the
// start-up browse is awaited after the click. Gives false when a step fails or times out, so
// callers wrap it in QVERIFY.
bool TestFrame::showFrame()
{
    frame_ = std::make_unique<Main>();
    frame_->show();
    if (!QTest::qWaitForWindowExposed(frame_.get()) || !clickSplash() ||
        !QTest::qWaitFor([] { return started.size() == 1; }))
        return false;
    // Forgets the start-up browse, so tests count only their own commands and the next Categories
    // window is numbered 0. The browse window itself stays open.
    started.clear();
    return true;
}

// The frame is never shown here, so title, icon, central area and menus must all be in place when
// the constructor returns.
void TestFrame::opensWithTitleIconAndMenuTitles()
{
    Main frame;
    QCOMPARE(frame.windowTitle(), QStringLiteral("Corvalle"));
    QVERIFY(!frame.windowIcon().pixmap(32).isNull());
    QVERIFY(frame.mdiArea());
    QCOMPARE(frame.centralWidget(), frame.mdiArea());

    QStringList titles;
    for (QAction* action : frame.menuBar()->actions())
        titles.append(action->text());
    QCOMPARE(titles, (QStringList{"&File", "&Browse", "&Reports", "&Tools", "&Window", "&Help"}));
    // The menu titles carry messages of their own, kept on the action that stands for the menu in
    // the bar.
    QCOMPARE(menuOf(&frame, "&Window")->menuAction()->statusTip(),
             QStringLiteral("Create and Arrange windows"));
    QCOMPARE(menuOf(&frame, "&Help")->menuAction()->statusTip(), QStringLiteral("Windows Help"));
}

// Rows name a menu by its menuOf() path and list its whole contents in order. An entry ending in
// "|" expects an empty message.
void TestFrame::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items"); // "text|message", "-" for a separator

    QTest::newRow("File") << "&File"
                          << QStringList{"&Backup and Restore|Backup and restore data",
                                         "-",
                                         "&Import|",
                                         "&Export|Export to HTML or  ASCII",
                                         "Import from &Corvalle 1.x|Import from Corvalle 1.x "
                                         "database in another directory",
                                         "-",
                                         "&Print Setup ...|Setup printer",
                                         "-",
                                         "E&xit|Exit this application"};
    QTest::newRow("Browse") << "&Browse"
                            << QStringList{"&Locations|Browse URL (Internet locations)",
                                           "L&ocations by Category|Browse locations within each "
                                           "category",
                                           "-", "&Categories|Browse Categories"};
    // "Locations" is a submenu here and appears as a plain entry; its contents are checked by the
    // row after this one.
    QTest::newRow("Reports") << "&Reports"
                             << QStringList{"Locations|",
                                            "Categories|Print ordered by Category key"};
    QTest::newRow("Reports, Locations")
        << "&Reports/Locations"
        << QStringList{"Report &Wizard|",
                       "-",
                       "Print by Description|Print ordered by Description",
                       "Print by Location|Print ordered by Location key",
                       "Print by Category|Print ordered by Category key",
                       "Print by Rating|Print ordered by Rating key",
                       "Print by Keyword|Print ordered by Keyword key"};
    QTest::newRow("Tools") << "&Tools"
                           << QStringList{"&Options|Options",
                                          "-",
                                          "Get URL from Browser|",
                                          "&Clipboard Monitor|Monitor clipboard for URLs...",
                                          "-",
                                          "&Validate All Links|",
                                          "Validate &Internet Explorer Links|",
                                          "-",
                                          "S&ynchronize|Keep the locations in step with a "
                                          "shared bookmark file"};
    // Only the fixed items are expected: the list of open windows is put in when the menu is about
    // to show, and this test never shows it.
    QTest::newRow("Window") << "&Window"
                            << QStringList{"T&ile|Make all open windows visible",
                                           "&Cascade|Stack all open windows",
                                           "&Arrange Icons|Align all window icons"};
    QTest::newRow("Help") << "&Help"
                          << QStringList{"&Contents|View the contents of the help file",
                                         "&Index|",
                                         "-",
                                         "Corvalle &Home Page|",
                                         "E-Mail for &Support|",
                                         "-",
                                         "&About|About This Program"};
}

void TestFrame::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);

    Main frame;
    QMenu* shown = menuOf(&frame, menu);
    QVERIFY(shown);
    QStringList found;
    for (QAction* action : shown->actions()) {
        // Builds the same "text|message" form as the data rows, so one comparison covers text,
        // message, separators and order.
        found.append(action->isSeparator() ? QStringLiteral("-")
                                           : action->text() + '|' + action->statusTip());
    }
    QCOMPARE(found, items);
    // Each item has a key of its own within its menu.
    QStringList keys;
    // Items without a marked key are skipped, so two of them do not count as a clash.
    for (QAction* action : shown->actions())
        if (const QString key = access_keys::keyOf(action->text()); !key.isEmpty())
            keys << key;
    QCOMPARE(access_keys::clashes(keys, false), QStringList());
}

// Uses real mouse events on an open menu, because the message has to follow the pointer rather
// than a call to trigger().
void TestFrame::highlightedItemShowsItsMessage()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    QMenuBar* bar = frame.menuBar();
    QMenu* file = menuOf(&frame, "&File");
    // The title's rectangle is in menu bar coordinates, which is what a click sent to the bar
    // expects.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    const QList<QPair<QString, QString>> items{{"&Export", "Export to HTML or  ASCII"},
                                               {"E&xit", "Exit this application"}};
    // Two items in turn show that moving on replaces the first message instead of leaving it
    // there.
    for (const auto& [item, message] : items) {
        QTest::mouseMove(file, file->actionGeometry(itemOf(&frame, "&File", item)).center());
        QTRY_COMPARE(frame.statusBar()->currentMessage(), message);
    }
    // Closed without a choice, the menu takes its hint with it.
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());
    QTRY_COMPARE(frame.statusBar()->currentMessage(), QString());
}

void TestFrame::formFieldShowsItsMessage()
{
    QVERIFY(showFrame());
    // Lives on the stack although the frame is its parent. It is destroyed when the function
    // returns, before cleanup() deletes the frame, so the frame has no child left to delete twice.
    QDialog form(frame_.get());
    auto* layout = new QVBoxLayout(&form);
    auto* other = new QLineEdit;
    auto* address = new QLineEdit;
    address->setStatusTip(QStringLiteral("Location (URL)"));
    // Added first, so it comes first in the tab order and takes the initial focus. Moving to the
    // address field is then a real focus change, which is what must bring up the message.
    layout->addWidget(other);
    layout->addWidget(address);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    address->setFocus();
    QTRY_COMPARE(frame_->statusBar()->currentMessage(), QStringLiteral("Location (URL)"));
}

// Reduces the toolbar to a list of strings: "|" for a separator, the tip for a button that has
// one, and the object name with ": no tip" for one that has none.
void TestFrame::toolbarButtonsInOrder()
{
    Main frame;
    const QList<QToolBar*> toolBars = frame.findChildren<QToolBar*>();
    QCOMPARE(toolBars.size(), 1);
    QStringList found;
    for (QAction* action : toolBars.first()->actions()) {
        if (action->isSeparator()) {
            found.append(QStringLiteral("|"));
            continue;
        }
        QVERIFY2(!action->icon().pixmap(24).isNull(), qPrintable(action->objectName()));
        // What the pointer resting on the button shows.
        const QString tip = toolBars.first()->widgetForAction(action)->toolTip();
        found.append(tip.isEmpty() ? action->objectName() + QStringLiteral(": no tip") : tip);
    }
    QCOMPARE(found,
             (QStringList{"View all links", "View links by category", "|", "Corvalle options",
                          "Start clipboard monitor (add many URLs quickly)", "Test all URLs", "|",
                          "Copy: no tip", "Paste: no tip", "Cut: no tip", "|",
                          "Print list of locations"}));
}

// Copy, Paste and Cut are not listed because they start no procedure;
// clipboardButtonsActOnTheFocusedField() covers them.
void TestFrame::toolbarButtonsRunTheirCommands_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("procedure");

    QTest::newRow("globe") << "View all links"
                           << "BrowseCORVAL";
    QTest::newRow("category links") << "View links by category"
                                    << "BrowseCategoriesAndURL";
    QTest::newRow("options") << "Corvalle options"
                             << "Setup";
    QTest::newRow("glasses") << "Start clipboard monitor (add many URLs quickly)"
                             << "MonitorClipboard";
    QTest::newRow("test link") << "Test all URLs"
                               << "ValidateAllLinks";
    QTest::newRow("printer") << "Print list of locations"
                             << "ReportWizard";
}

void TestFrame::toolbarButtonsRunTheirCommands()
{
    QFETCH(QString, tip);
    QFETCH(QString, procedure);

    // Never shown, so no start-up browse opens and `started` holds nothing but the button's own
    // command.
    frame_ = std::make_unique<Main>();
    QAction* button = toolButton(*frame_, tip);
    QVERIFY(button);
    button->trigger();
    QCOMPARE(started, QStringList{procedure});
    if (procedure != QLatin1String("Setup")) {
        QCOMPARE(visibleChildTitles(frame_->mdiArea()), QStringList{procedure});
    }
}

void TestFrame::icons_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"corval", "globe", "category-links", "options", "glasses", "test-link",
                             "copy", "paste", "cut", "printer", "ok", "cancel", "open"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Loads the icon from the bundled resources. An icon that cannot be drawn at 32 by 32 fails the
// size check before any pixel is read.
void TestFrame::icons()
{
    QFETCH(QString, name);
    const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(name));
    const QImage image = icon.pixmap(32).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    // Something is drawn: not every pixel is the same.
    bool drawn = false;
    // Compares with the top left pixel and stops at the first difference, so a picture of one
    // colour, or a fully transparent one, fails.
    for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixel(x, y) != image.pixel(0, 0);
    }
    QVERIFY(drawn);
}

// Seconds are dropped, never rounded: 14:05:59 stays 2:05PM and 23:59:59.990 stays 11:59PM instead
// of moving on to midnight. Hours have no leading zero, minutes have two digits.
void TestFrame::statusDateAndTime_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("dateZone");
    QTest::addColumn<QString>("timeZone");

    QTest::newRow("afternoon") << QDate(2026, 12, 18) << QTime(14, 5, 59)
                               << "Friday, December 18, 2026"
                               << "2:05PM";
    // Hour 0 is written as 12 with AM; the noon row below gives 12 with PM.
    QTest::newRow("midnight") << QDate(1801, 1, 1) << QTime(0, 0) << "Thursday, January 1, 1801"
                              << "12:00AM";
    QTest::newRow("first day") << QDate(1800, 12, 29) << QTime(12, 0) << "Monday, December 29, 1800"
                               << "12:00PM";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QTime(9, 30) << "Thursday, February 29, 2024"
                              << "9:30AM";
    QTest::newRow("before midnight")
        << QDate(2000, 7, 4) << QTime(23, 59, 59, 990) << "Tuesday, July 4, 2000"
        << "11:59PM";
    QTest::newRow("Sunday") << QDate(2026, 12, 20) << QTime(0, 1) << "Sunday, December 20, 2026"
                            << "12:01AM";
}

void TestFrame::statusDateAndTime()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, dateZone);
    QFETCH(QString, timeZone);

    // Date and time first go through the application's own day and clock values, so the conversion
    // is tested along with the formatting.
    QCOMPARE(statusDateText(dayOfDate(date)), dateZone);
    QCOMPARE(formatClock(clockOfTime(time)), timeZone);
}

// The clock may move on while the frame is being built, so the texts are taken before and after
// and either one is accepted. If construction starts at 9:30:59 and ends at 9:31:00, both 9:30AM
// and 9:31AM pass.
void TestFrame::statusZonesShowNow()
{
    const QString dateBefore = statusDateText(today());
    const QString timeBefore = formatClock(clockNow());
    Main frame;
    const QString dateAfter = statusDateText(today());
    const QString timeAfter = formatClock(clockNow());

    // The labels are found by object name, so the frame has to keep the names "dateZone" and
    // "timeZone".
    const QString dateShown = frame.findChild<QLabel*>("dateZone")->text();
    const QString timeShown = frame.findChild<QLabel*>("timeZone")->text();
    QVERIFY2(dateShown == dateBefore || dateShown == dateAfter, qPrintable(dateShown));
    QVERIFY2(timeShown == timeBefore || timeShown == timeAfter, qPrintable(timeShown));
}

void TestFrame::readsTheBodyFlag_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("flag");

    // A null string stands for a key that is absent from the file, and the test tells it apart
    // with isNull(); the flag must then be 0.
    QTest::newRow("missing") << QString() << 0;
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("zero") << "0" << 0;
}

void TestFrame::readsTheBodyFlag()
{
    QFETCH(QString, written);
    QFETCH(int, flag);

    IniFile ini(corvalIniPath());
    // First has a frame read 7, a value no row expects. Without this, a flag that was 0 from the
    // start would let the "missing" and "zero" rows pass even if nothing were read.
    ini.setValue("Settings", "BodyInFrame", "7");
    {
        Main frame;
    }
    // Checked after the first frame is gone: the flag outlives the frame that read it, so the
    // second frame really has to overwrite it.
    QCOMPARE(bodyInFrame(), 7);
    if (written.isNull())
        ini.removeKey("Settings", "BodyInFrame");
    else
        ini.setValue("Settings", "BodyInFrame", written);
    Main frame;
    QCOMPARE(bodyInFrame(), flag);
}

// Only the exact word "Category" selects the browse by category. Blank, "category" and
// "Categories" all fall back to BrowseCORVAL, so neither letter case nor a shared beginning is
// forgiven.
void TestFrame::startupBrowse_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("procedure");

    QTest::newRow("Category") << "Category"
                              << "BrowseCategoriesAndURL";
    QTest::newRow("Location") << "Location"
                              << "BrowseCORVAL";
    QTest::newRow("blank") << ""
                           << "BrowseCORVAL";
    QTest::newRow("other letter case") << "category"
                                       << "BrowseCORVAL";
    QTest::newRow("longer word") << "Categories"
                                 << "BrowseCORVAL";
}

void TestFrame::startupBrowse()
{
    QFETCH(QString, setting);
    QFETCH(QString, procedure);

    Main frame;
    // Changed after construction and before showing, so the row can only pass if the frame reads
    // the setting when it opens the browse and not in its constructor.
    StartupSettings::current().startupBrowse = setting;
    QVERIFY(started.isEmpty());
    frame.show();
    QVERIFY(clickSplash());
    QTRY_COMPARE(started, QStringList{procedure});
    QCOMPARE(visibleChildTitles(frame.mdiArea()), QStringList{procedure});

    // Only the first showing opens it.
    frame.hide();
    frame.show();
    // Returns to the event loop for a while, so that a second start put off by the second showing
    // would have come through before the list is compared.
    QTest::qWait(50);
    QCOMPARE(started, QStringList{procedure});
}

void TestFrame::singleInstanceWindowIsBroughtForward()
{
    QVERIFY(showFrame()); // BrowseCORVAL is open
    Main& frame = *frame_;
    QMdiArea* area = frame.mdiArea();
    QMdiSubWindow* browse = area->activeSubWindow();
    QVERIFY(browse);
    QCOMPARE(browse->windowTitle(), QStringLiteral("BrowseCORVAL"));

    // Makes another child active, so the Locations command below has to switch windows to pass.
    itemOf(&frame, "&Browse", "&Categories")->trigger();
    QVERIFY(area->activeSubWindow() != browse);
    QAction* locations = itemOf(&frame, "&Browse", "&Locations");
    locations->trigger();
    QCOMPARE(area->activeSubWindow(), browse);
    // The registry holds the inner widget, not the QMdiSubWindow around it.
    QCOMPARE(BrowseRegistry::current().find("BrowseCORVAL"), browse->widget());

    // Activation alone is not enough for a minimised window: the command must restore it as well
    // and put the focus in its field.
    browse->showMinimized();
    locations->trigger();
    QCOMPARE(area->activeSubWindow(), browse);
    QVERIFY(!browse->isMinimized());
    QTRY_COMPARE(QApplication::focusWidget(), browse->widget()->findChild<QLineEdit*>("field"));

    // Neither use of Locations started a second BrowseCORVAL. The start-up one was already dropped
    // from the list by showFrame().
    QCOMPARE(started, QStringList{"BrowseCategories"});
    QCOMPARE(visibleChildTitles(area), (QStringList{"BrowseCORVAL", "Categories 0"}));
}

void TestFrame::closedSingleInstanceWindowOpensAgain()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    QMdiSubWindow* first = frame.mdiArea()->activeSubWindow();
    // Becomes null when the widget is deleted, which shows when the delayed deletion has really
    // happened.
    QPointer<QWidget> firstWindow = first->widget();
    first->close();
    // Asked for again before the closed window is deleted.
    itemOf(&frame, "&Browse", "&Locations")->trigger();
    // The factory ran again, so the command did not bring back the window that was on its way out.
    QCOMPARE(started, QStringList{"BrowseCORVAL"});
    QCOMPARE(visibleChildTitles(frame.mdiArea()), QStringList{"BrowseCORVAL"});
    // Waits for the old window's deletion before looking at the registry: by then the name belongs
    // to the second window, and the first one's end must not remove that entry.
    QTRY_VERIFY(firstWindow.isNull());
    QWidget* second = frame.mdiArea()->activeSubWindow()->widget();
    QCOMPARE(BrowseRegistry::current().find("BrowseCORVAL"), second);

    // Closing it from inside (its own close) unregisters it too.
    QPointer<QMdiSubWindow> secondSub = frame.mdiArea()->activeSubWindow();
    // Closes the inner widget, where the first window was closed through its subwindow. The
    // subwindow must go too, or an empty frame would stay in the area.
    second->close();
    QTRY_VERIFY(secondSub.isNull());
    QCOMPARE(BrowseRegistry::current().find("BrowseCORVAL"), nullptr);
    QCOMPARE(visibleChildTitles(frame.mdiArea()), QStringList());
}

// Chooses commands whose procedures have no registered window. They must leave everything as it
// was: no new child, no prompt, no request to the shell, and the frame still open.
void TestFrame::commandWithoutWindowDoesNothing()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    for (const char* item : {"&Import", "&Export", "Import from &Corvalle 1.x"})
        itemOf(&frame, "&File", item)->trigger();
    itemOf(&frame, "&Help", "&About")->trigger();
    QCOMPARE(visibleChildTitles(frame.mdiArea()), QStringList{"BrowseCORVAL"});
    QVERIFY(prompter_->shown.isEmpty());
    QVERIFY(shell_.requests.isEmpty());
    QVERIFY(frame.isVisible());
}

void TestFrame::windowMenuListsAndActivatesChildren()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    QAction* categories = itemOf(&frame, "&Browse", "&Categories");
    categories->trigger();
    categories->trigger();
    QMenu* windowMenu = menuOf(&frame, "&Window");

    // Sends the signal by hand to have the window list rebuilt without opening the menu on screen.
    Q_EMIT windowMenu->aboutToShow();
    QStringList items;
    for (QAction* action : windowMenu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"&1 BrowseCORVAL", "&2 Categories 0", "&3 Categories 1", "-",
                                 "T&ile", "&Cascade", "&Arrange Icons"}));
    // Index 2 is "Categories 1", the child opened last and therefore the active one, which carries
    // the check mark.
    QVERIFY(windowMenu->actions().at(2)->isChecked());

    windowMenu->actions().at(0)->trigger();
    QCOMPARE(frame.mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("BrowseCORVAL"));

    // Shown again, the list is made afresh.
    frame.mdiArea()->activeSubWindow()->close();
    Q_EMIT windowMenu->aboutToShow();
    items.clear();
    for (QAction* action : windowMenu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"&1 Categories 0", "&2 Categories 1", "-", "T&ile", "&Cascade",
                                 "&Arrange Icons"}));
}

// Closing the window the user opened last brings back the one it was opened from, not the
// first window of the area; the Window menu keeps the order of opening.
void TestFrame::aClosedWindowGivesBackTheOneBeforeIt()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    QMdiArea* area = frame.mdiArea();
    QAction* categories = itemOf(&frame, "&Browse", "&Categories");
    categories->trigger(); // after the start-up BrowseCORVAL
    QCOMPARE(area->activeSubWindow()->windowTitle(), QStringLiteral("Categories 0"));
    categories->trigger();
    QCOMPARE(area->activeSubWindow()->windowTitle(), QStringLiteral("Categories 1"));
    // Two windows remain. "Categories 0" was active before the closed one, while BrowseCORVAL is
    // first in the area, so the check below tells the two choices apart.
    area->activeSubWindow()->close();
    QCOMPARE(area->activeSubWindow()->windowTitle(), QStringLiteral("Categories 0"));

    QMenu* windowMenu = menuOf(&frame, "&Window");
    // Two starts are already on record, so this window is titled "Categories 2" although
    // "Categories 1" is closed. It still takes third place in the menu.
    categories->trigger();
    Q_EMIT windowMenu->aboutToShow();
    QStringList items;
    for (QAction* action : windowMenu->actions())
        items.append(action->text());
    // Only the first three entries are compared: the windows themselves, without the separator and
    // the fixed items.
    QCOMPARE(items.mid(0, 3),
             (QStringList{"&1 BrowseCORVAL", "&2 Categories 0", "&3 Categories 2"}));
}

void TestFrame::arrangeIconsLinesUpMinimisedWindows()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    // Gives the area enough room for two minimised windows side by side in one row.
    frame.resize(900, 700);
    QAction* categories = itemOf(&frame, "&Browse", "&Categories");
    categories->trigger();
    categories->trigger();
    QMdiArea* area = frame.mdiArea();
    QList<QMdiSubWindow*> minimised;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->windowTitle().startsWith(QLatin1String("Categories"))) {
            sub->showMinimized();
            // Moves them off the bottom edge and onto the same spot, so that they only end up in
            // line if the command places them.
            sub->move(200, 100);
            minimised.append(sub);
        }
    }
    QCOMPARE(minimised.size(), 2);

    itemOf(&frame, "&Window", "&Arrange Icons")->trigger();
    const int bottom = area->viewport()->height();
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so one is added to
    // compare it with the height of the viewport.
    QCOMPARE(minimised[0]->geometry().bottom() + 1, bottom);
    QCOMPARE(minimised[0]->x(), 0);
    QCOMPARE(minimised[1]->geometry().bottom() + 1, bottom);
    // The second window starts where the first one ends, with no gap. The list follows the order
    // of creation, so "Categories 0" is the leftmost.
    QCOMPARE(minimised[1]->x(), minimised[0]->width());
}

void TestFrame::clipboardButtonsActOnTheFocusedField_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("clipboardBefore");
    QTest::addColumn<QString>("fieldAfter");
    QTest::addColumn<QString>("clipboardAfter");

    // The field holds "https://example.org/" with "example" selected.
    QTest::newRow("copy") << "Copy"
                          << "old"
                          << "https://example.org/"
                          << "example";
    QTest::newRow("cut") << "Cut"
                         << "old"
                         << "https://.org/"
                         << "example";
    QTest::newRow("paste") << "Paste"
                           << "corvalle"
                           << "https://corvalle.org/"
                           << "corvalle";
}

// Checks three things after the click: the field's text, the clipboard, and that the field still
// has the focus.
void TestFrame::clipboardButtonsActOnTheFocusedField()
{
    QFETCH(QString, button);
    QFETCH(QString, clipboardBefore);
    QFETCH(QString, fieldAfter);
    QFETCH(QString, clipboardAfter);

    QVERIFY(showFrame());
    Main& frame = *frame_;
    // QApplication::focusWidget() only reports a widget in the active window, so the frame has to
    // be active before the field's focus can be checked.
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto* field = frame.mdiArea()->activeSubWindow()->widget()->findChild<QLineEdit*>("field");
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->setText("https://example.org/");
    field->setSelection(8, 7);
    QGuiApplication::clipboard()->setText(clipboardBefore);

    QToolBar* toolBar = frame.findChild<QToolBar*>();
    // A real click instead of trigger(): pressing a button could take the focus away from the
    // field, and the command would then have no field to act on.
    QTest::mouseClick(toolBar->widgetForAction(toolButton(frame, button)), Qt::LeftButton);

    QCOMPARE(field->text(), fieldAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestFrame::backupAndRestoreOpensItsWindow()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    QString title;
    QString folder;
    // Has to be scheduled before the command. The window is modal, so trigger() does not return
    // until it closes; the timer fires inside the window's own event loop, reads what is needed
    // and closes it.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        QVERIFY(window);
        title = window->windowTitle();
        // Copied into a local here because the window is no longer open when the comparisons run.
        folder = window->findChild<QLineEdit*>(QStringLiteral("backupFolder"))->text();
        window->close();
    });
    itemOf(&frame, "&File", "&Backup and Restore")->trigger();
    QCOMPARE(title, QStringLiteral("Backup and Restore"));
    QVERIFY2(folder.startsWith(QDir::toNativeSeparators(QDir::homePath() + "/corvalle-backups/")),
             qPrintable(folder));
    QVERIFY(shell_.requests.isEmpty());
    QVERIFY(frame.isVisible());
}

void TestFrame::helpAddressesOpenThroughTheShell_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");

    QTest::newRow("home page") << "Corvalle &Home Page"
                               << "HomePage"
                               << "https://home.example.net/corvalle/";
    QTest::newRow("support") << "E-Mail for &Support"
                             << "SupportMail"
                             << "mailto:help@home.example.net";
}

void TestFrame::helpAddressesOpenThroughTheShell()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, address);

    Main frame;
    itemOf(&frame, "&Help", item)->trigger();
    // Before the key is written, the frame must already have an address to open. It is only
    // checked for a colon, as in "https:" or "mailto:", and not for its exact text.
    QCOMPARE(shell_.requests.size(), 1);
    QVERIFY(!shell_.requests[0].created);
    QVERIFY(shell_.requests[0].file.contains(QLatin1Char(':')));

    // Written while the frame exists, so the second use passes only if the address is read when
    // the command runs and not kept from construction.
    IniFile(corvalIniPath()).setValue("Settings", key, address);
    shell_.codes = {31}; // a failure is not reported
    itemOf(&frame, "&Help", item)->trigger();
    QCOMPARE(shell_.requests.size(), 2);
    QCOMPARE(shell_.requests[1].file, address);
    QVERIFY(shell_.requests[1].parameters.isEmpty());
    QVERIFY(shell_.requests[1].directory.isEmpty());
    QVERIFY(prompter_->shown.isEmpty());
}

void TestFrame::printSetupWorksOnTheSharedPrinter()
{
    Main frame;
    QPrinter* printer = nullptr;
    // As with the backup window, the timer runs while the modal dialog blocks trigger(). It notes
    // the dialog's printer and dismisses the dialog so the command can return.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        printer = dialog->printer();
        dialog->reject();
    });
    itemOf(&frame, "&File", "&Print Setup ...")->trigger();
    // Compares addresses: the dialog must work on the one shared printer object, not on a copy
    // with equal settings. The pointer stays null if no page setup dialog appeared.
    QCOMPARE(printer, &sharedPrinter());
}

void TestFrame::helpPagesShowInOneWindow()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    itemOf(&frame, "&Help", "&Contents")->trigger();
    // The cast gives null if the active child is some other window, so the check below also shows
    // that the help was brought to the front.
    auto* help = qobject_cast<HelpWindow*>(frame.mdiArea()->activeSubWindow()->widget());
    QVERIFY(help);
    QCOMPARE(help->page(), QUrl("qrc:/help/contents.html"));
    auto* browser = help->findChild<QTextBrowser*>();
    QVERIFY(browser->toPlainText().contains("corvalle-cli"));

    itemOf(&frame, "&Help", "&Index")->trigger();
    // The same widget as before: the second page replaces the first inside the open window. That
    // also keeps the `browser` pointer valid for the next check.
    QCOMPARE(frame.mdiArea()->activeSubWindow()->widget(), help);
    QCOMPARE(help->page(), QUrl("qrc:/help/index.html"));
    QVERIFY(browser->toPlainText().contains("Validate All Links"));
    QCOMPARE(visibleChildTitles(frame.mdiArea()).count("Corvalle Help"), 1);
}

// Reads the help pages straight from the resources and follows their links in the text, without
// opening a frame.
void TestFrame::helpLinksLeadToBundledPages()
{
    // Group 1 is the page, possibly empty, and group 3 the name after "#". For href="cli.html#x"
    // they are "cli.html" and "x", so cli.html must contain name="x".
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(#([^\"]*))?\""));
    static const QRegularExpression anchor(QStringLiteral("name=\"([^\"]+)\""));
    const QStringList pages{"contents.html", "index.html", "cli.html"};
    QHash<QString, QString> texts;
    for (const QString& page : pages) {
        QFile file(":/help/" + page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
        texts.insert(page, QString::fromUtf8(file.readAll()));
    }
    for (const QString& page : pages) {
        for (const QRegularExpressionMatch& m : link.globalMatch(texts[page])) {
            // A link made up of only "#name" points into its own page.
            const QString target = m.captured(1).isEmpty() ? page : m.captured(1);
            // Only the pages listed above count as targets, so a new help page has to be added to
            // that list before others may link to it.
            QVERIFY2(texts.contains(target), qPrintable(page + " links to " + target));
            // Without a "#" the third group takes no part in the match, and the page's existence
            // is all that is asked.
            if (m.hasCaptured(3)) {
                bool found = false;
                for (const QRegularExpressionMatch& a : anchor.globalMatch(texts[target]))
                    found = found || a.captured(1) == m.captured(3);
                QVERIFY2(found, qPrintable(page + " links to " + m.captured(0)));
            }
        }
    }
}

// The move to the second rectangle is saved only when the frame is closed in its normal state.
// Closed maximised, minimised or hidden, it leaves the position it was opened with.
void TestFrame::closingKeepsTheNormalPosition_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QRect>("saved");

    const QRect before(40, 50, 700, 500);
    const QRect moved(60, 70, 720, 520);
    QTest::newRow("normal") << "normal" << moved;
    QTest::newRow("maximised") << "maximised" << before;
    QTest::newRow("minimised") << "minimised" << before;
    QTest::newRow("hidden") << "hidden" << before;
}

void TestFrame::closingKeepsTheNormalPosition()
{
    QFETCH(QString, state);
    QFETCH(QRect, saved);

    // Saved before the frame is created, so that it opens at this place; the geometry check below
    // confirms this before anything is moved.
    PositionStore::current().save("Main", {40, 50, 700, 500, false});
    QVERIFY(showFrame());
    Main& frame = *frame_;
    QCOMPARE(frame.geometry(), QRect(40, 50, 700, 500));
    frame.setGeometry(60, 70, 720, 520);
    if (state == QLatin1String("maximised"))
        frame.showMaximized();
    else if (state == QLatin1String("minimised"))
        frame.showMinimized();
    else if (state == QLatin1String("hidden"))
        frame.hide();
    // Lets the window system's reports of the move and the change of state arrive before the frame
    // is closed.
    QTest::qWait(20);

    QVERIFY(frame.close());
    const std::optional<WindowPlacement> placement = PositionStore::current().load("Main");
    QVERIFY(placement);
    QCOMPARE(QRect(placement->x, placement->y, placement->width, placement->height), saved);
    // False in the maximised row too: closing a maximised frame does not make the next one open
    // maximised.
    QVERIFY(!placement->maximize);
}

void TestFrame::exitClosesChildrenAndFrame()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    itemOf(&frame, "&Browse", "&Categories")->trigger();
    QPointer<QMdiSubWindow> child = frame.mdiArea()->activeSubWindow();

    itemOf(&frame, "&File", "E&xit")->trigger();
    QVERIFY(!frame.isVisible());
    QVERIFY(visibleChildTitles(frame.mdiArea()).isEmpty());
    // The child is closed and out of sight at once but deleted later from the event loop, hence
    // the waiting check.
    QTRY_VERIFY(child.isNull());
}

void TestFrame::childRefusingToCloseKeepsTheFrame()
{
    QVERIFY(showFrame());
    Main& frame = *frame_;
    // The area takes ownership of the widget, so it goes when cleanup() deletes the frame.
    // Deleting does not ask for permission as closing does, so the refusal has no effect there.
    QMdiSubWindow* stubborn = frame.mdiArea()->addSubWindow(new Stubborn);
    stubborn->setWindowTitle("Stubborn");
    stubborn->show();

    QVERIFY(!frame.close());
    QVERIFY(frame.isVisible());
    // BrowseCORVAL, opened before the stubborn window, is gone: a refused close keeps the frame
    // open but does not bring back the children that had already agreed to close.
    QCOMPARE(visibleChildTitles(frame.mdiArea()), QStringList{"Stubborn"});
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFrame)
#include "test_frame.moc"
