/*
 * Drives a window that shows a category list beside the locations of the highlighted category, and
 * checks what a user would see after clicks, keys, drags and notices. Before each case a store is
 * filled with known categories and locations; the test may add records of its own, opens the
 * window and acts on it with QTest. The outcome is read back through the two list widgets, the
 * store, the scripted prompter and the command line tool. The window has to go before the store it
 * reads.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "categories/category_list_view.h"
#include "data/browse_registry.h"
#include "data/settings.h"
#include "data/window_positions.h"
#include "locations/browse_categories_and_url.h"
#include "locations/list_state.h"
#include "locations/location_list_view.h"
#include "locations/location_windows.h"
#include "support/access_keys.h"
#include "support/cli_runner.h"
#include "support/masked_passwords.h"
#include "support/next_dialog.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"
#include "widgets/dialog_units.h"

using namespace corvalle;

namespace {

// Sends a left-button drag of the bar between the lists by `dx` pixels.
void dragSplitter(QSplitter* splitter, int dx)
{
    // In a QSplitter, handle(1) is the bar between the first and second widgets; handle(0) exists
    // but stays hidden.
    QWidget* handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    const QPoint to = from + QPoint(dx, 0);
    // A mouse event names the button that caused it and the buttons held after it. The bar follows
    // the pointer only while the left button is reported as held, so the move carries LeftButton
    // and the release NoButton. sendEvent delivers at once, so the new widths can be read when
    // dragSplitter returns.
    auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

class TestBrowseCategoriesAndURL : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> fixture;
    // Filled by openWindow; stays null in the test that starts the window through the frame.
    // Declared after the fixture, so it is destroyed before it in any case.
    std::unique_ptr<BrowseCategoriesAndURL> window;

    // Waits for activation because focusWidget() and shortcuts such as Alt+L depend on an active
    // window. To open a second window, reset the first beforehand: the assignment alone would
    // build the new one while the old one still exists.
    void openWindow()
    {
        window = std::make_unique<BrowseCategoriesAndURL>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    LocationListView* list() { return window->list(); }
    CategoryListView* categories() { return window->categories(); }
    // Rows are counted on the view's model and read from locationModel() by the same number, so
    // the result follows the order on screen.
    QStringList shownDescriptions()
    {
        QStringList out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out << list()->locationModel()->record(row).description.clippedText();
        return out;
    }
    QStringList shownCategories()
    {
        QStringList out;
        for (int row = 0; row < categories()->topLevelItemCount(); ++row)
            out << categories()->topLevelItem(row)->text(0);
        return out;
    }
    QString highlightedDescription()
    {
        return list()->locationModel()->record(list()->highlightedRow()).description.clippedText();
    }
    // Rows count from 0 in the order shown: with the categories from init, 0 is Empty, 1 is Home
    // and 2 is News. The rectangle is in viewport coordinates, so the click goes to the viewport.
    // The row must exist, as topLevelItem gives null past the end.
    void clickCategory(int row)
    {
        const QRect rect = categories()->visualItemRect(categories()->topLevelItem(row));
        QTest::mouseClick(categories()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    LocationRecord add(const char* address, const char* description, const char* category)
    {
        LocationRecord r;
        r.location = QString::fromLatin1(address);
        r.description = QString::fromLatin1(description);
        r.category = QString::fromLatin1(category);
        return fixture->addLocation(r);
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void choosingACategoryShowsItsLocations();
    void emptyCategoryTableLeavesBothListsEmpty();
    void categoryKeysRunTheCategoryForm_data();
    void categoryKeysRunTheCategoryForm();
    void deletingACategoryEmptiesItsLocations();
    void locatorMovesToTheFirstDescription_data();
    void locatorMovesToTheFirstDescription();
    void splitterStopsShortOfTheEdgesAndLayoutsAreKept();
    void locationCommandsWorkOnTheHighlightedLocation();
    void headingOrderStaysAcrossCategories();
    void refreshNoticeReadsBothLists();
    void printAndExportMaskPasswords();
    void openedOnceFromTheFrame();
    void keyboardReachesItsControls();
};

// Qt Test calls this before each test function and before each row of a data-driven one, so a
// change made by one case does not reach the next.
void TestBrowseCategoriesAndURL::init()
{
    fixture = std::make_unique<StoreFixture>();
    PositionStore::open(fixture->folders.dataFile(QStringLiteral("POSITION.INI")));
    // The names, like the locations below, go in out of alphabetical order, so a sorted list on
    // screen cannot be mere entry order.
    for (const char* name : {"News", "Home", "Empty"})
        fixture->addCategory(QString::fromLatin1(name));
    add("http://c.example/", "Cooking", "Home");
    add("http://a.example/", "Weather", "Home");
    add("http://b.example/", "Daily paper", "Home");
    add("http://h.example/", "Headlines", "News");
    add("http://w.example/", "World", "News");
    // A location of no category belongs to no category's list.
    LocationRecord orphan;
    orphan.location = QStringLiteral("http://orphan.example/");
    orphan.description = QStringLiteral("Orphan");
    // Makes six locations: three in Home, two in News and this one. The counts in
    // deletingACategoryEmptiesItsLocations build on that.
    QCOMPARE(fixture->store.locations.add(orphan), NoError);
}

// Runs after a failed test as well. The window goes first, while the tables behind its lists still
// exist.
void TestBrowseCategoriesAndURL::cleanup()
{
    window.reset();
    fixture.reset();
}

void TestBrowseCategoriesAndURL::choosingACategoryShowsItsLocations()
{
    openWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Browse Locations by Category"));
    QCOMPARE(shownCategories(), (QStringList{"Empty", "Home", "News"}));
    QCOMPARE(QApplication::focusWidget(), categories());
    QCOMPARE(shownDescriptions(), QStringList());

    clickCategory(1);
    QCOMPARE(shownDescriptions(), (QStringList{"Cooking", "Daily paper", "Weather"}));
    QCOMPARE(highlightedDescription(), QStringLiteral("Cooking"));
    // The keys move the highlight, and the list follows at once.
    QTest::keyClick(categories(), Qt::Key_Down);
    QCOMPARE(shownDescriptions(), (QStringList{"Headlines", "World"}));
    // A typed character is the category list's locator.
    QTest::keyClick(categories(), Qt::Key_H);
    // H moves up from News to Home, so the search is not limited to the rows below the highlight.
    QCOMPARE(categories()->highlighted().category.clippedText(), QStringLiteral("Home"));
    QCOMPARE(shownDescriptions().size(), 3);

    // The designed columns: no Category, Last Validated before Last Visit.
    QHeaderView* heading = list()->horizontalHeader();
    QVERIFY(heading->isSectionHidden(LocationListModel::CategoryColumn));
    // visualIndex gives the place on screen; the column constants are model positions, which stay
    // the same however the columns are arranged.
    QVERIFY(heading->visualIndex(LocationListModel::LastValidatedColumn) <
            heading->visualIndex(LocationListModel::LastVisitColumn));
}

void TestBrowseCategoriesAndURL::emptyCategoryTableLeavesBothListsEmpty()
{
    // init has already filled a store, so that one is dropped before the new one is built and the
    // two never exist together. The position file is opened again because it lies in the new
    // fixture's folder.
    fixture.reset();
    fixture = std::make_unique<StoreFixture>();
    PositionStore::open(fixture->folders.dataFile(QStringLiteral("POSITION.INI")));
    // With one location stored, an empty location list cannot be put down to an empty table.
    LocationRecord orphan;
    orphan.location = QStringLiteral("http://orphan.example/");
    QCOMPARE(fixture->store.locations.add(orphan), NoError);
    openWindow();
    QCOMPARE(categories()->topLevelItemCount(), 0);
    QCOMPARE(list()->model()->rowCount(), 0);
    QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("change"))->isEnabled());
}

void TestBrowseCategoriesAndURL::categoryKeysRunTheCategoryForm_data()
{
    // Key and modifiers travel as int and are cast back in the test. The double-click row leaves
    // both at 0, since a mouse event is sent instead.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("formTitle");
    QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier) << false
                            << "New Category";
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false
                                << "Edit Category";
    QTest::newRow("double-click") << 0 << 0 << true << "Edit Category";
}

void TestBrowseCategoriesAndURL::categoryKeysRunTheCategoryForm()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, doubleClick);
    QFETCH(QString, formTitle);
    openWindow();
    clickCategory(1); // Home
    QString title;
    QString name;
    // Set up before the key or click, because a modal form may not return control until it is
    // closed. The handler writes to title and name by reference, so both must outlive the form.
    onNextDialog([&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* entry = dialog->findChild<QLineEdit*>();
        name = entry->text();
        // A rename reaches the category's locations, and both lists show it.
        entry->setText(QStringLiteral("Kitchen"));
        dialog->accept();
    });
    if (doubleClick) {
        const QRect rect = categories()->visualItemRect(categories()->topLevelItem(1));
        QTest::mouseDClick(categories()->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        QTest::keyClick(categories(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QTRY_COMPARE(title, formTitle);
    QCOMPARE(name, formTitle == QLatin1String("New Category") ? QString() : QStringLiteral("Home"));
    QTRY_VERIFY(shownCategories().contains(QStringLiteral("Kitchen")));
    QCOMPARE(categories()->highlighted().category.clippedText(), QStringLiteral("Kitchen"));
    // Editing renames Home where it stands, and its three locations stay listed. Inserting adds
    // Kitchen as a fourth category, highlighted and without locations, so the location list is
    // empty.
    if (formTitle == QLatin1String("Edit Category")) {
        QCOMPARE(shownCategories(), (QStringList{"Empty", "Kitchen", "News"}));
        QCOMPARE(shownDescriptions(), (QStringList{"Cooking", "Daily paper", "Weather"}));
    } else {
        QCOMPARE(shownCategories().size(), 4);
        QCOMPARE(shownDescriptions(), QStringList());
    }
}

// The question counts the locations that go with the category, those the command line tool
// added while the window was open too, and the tool sees the result at once.
void TestBrowseCategoriesAndURL::deletingACategoryEmptiesItsLocations()
{
    openWindow();
    clickCategory(2); // News
    // The tool is given the category in lower case and the location still lands in News, so the
    // question below counts 3: the two from init and this one.
    QCOMPARE(cli({"add", "http://late.example/", "--category", "news"}).code, 0);
    // The answer is queued first, since the question is asked while the key press is being
    // handled.
    fixture->prompter.answers.enqueue(Yes);
    QTest::keyClick(categories(), Qt::Key_Delete);
    QCOMPARE(fixture->prompter.shown.size(), 1);
    QCOMPARE(fixture->prompter.shown[0].text,
             QStringLiteral("Delete the category \"News\" and its 3 locations?"));
    QCOMPARE(shownCategories(), (QStringList{"Empty", "Home"}));
    // News was the last row, so the highlight falls back to Home, now the last, and its three
    // locations are listed.
    QCOMPARE(categories()->highlighted().category.clippedText(), QStringLiteral("Home"));
    QCOMPARE(shownDescriptions().size(), 3);
    // Six from init plus one from the tool, less the three deleted, leaves 4: Home's three and the
    // one without a category.
    QCOMPARE(fixture->store.locations.records(), 4);
    QCOMPARE(cli({"categories", "list"}).out, QStringLiteral("Empty\nHome\n"));
    QCOMPARE(cli({"list"}).out.count(QLatin1Char('\n')), 4);

    // An empty category keeps the plain question.
    clickCategory(0);
    fixture->prompter.answers.enqueue(No);
    QTest::keyClick(categories(), Qt::Key_Delete);
    QCOMPARE(fixture->prompter.shown.value(1).text,
             QStringLiteral("Are you sure you want to delete the highlighted record?"));
    QCOMPARE(shownCategories(), (QStringList{"Empty", "Home"}));
}

void TestBrowseCategoriesAndURL::locatorMovesToTheFirstDescription_data()
{
    // With the Daily news record that the test adds, Home lists Cooking, Daily news, Daily paper
    // and Weather. Choosing the category highlights Cooking, so a row that expects Cooking says
    // the highlight did not move.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("highlighted");
    QTest::newRow("the first of two, in lower case") << "da"
                                                     << "Daily news";
    QTest::newRow("the second of two, in upper case") << "DAILY P"
                                                      << "Daily paper";
    QTest::newRow("a trailing blank") << "weath "
                                      << "Weather";
    QTest::newRow("no description begins so") << "xyz"
                                              << "Cooking";
    // Headlines is in News, so the search covers just the locations listed.
    QTest::newRow("another category's description") << "Head"
                                                    << "Cooking";
}

void TestBrowseCategoriesAndURL::locatorMovesToTheFirstDescription()
{
    QFETCH(QString, typed);
    QFETCH(QString, highlighted);
    add("http://d2.example/", "Daily news", "Home");
    openWindow();
    clickCategory(1); // Home
    // Alt+L reaches the locator.
    QTest::keyClick(window.get(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), window->locator());
    QTest::keyClicks(window->locator(), typed);
    QTest::keyClick(window->locator(), Qt::Key_Return);
    QCOMPARE(highlightedDescription(), highlighted);
}

void TestBrowseCategoriesAndURL::splitterStopsShortOfTheEdgesAndLayoutsAreKept()
{
    openWindow();
    QSplitter* splitter = window->splitter();
    QCOMPARE(splitter->objectName(), QStringLiteral("SPLITWINDOW19"));
    // Dialog units follow the font, so the limit is worked out from the window instead of being
    // written in pixels. It is the same for both lists.
    const int narrowest = dialogUnits(window.get(), 25, 0).width();
    const int total = categories()->width() + list()->width();

    // Both drags go far beyond the window, so the widths that result are the limits themselves.
    dragSplitter(splitter, -2000);
    QCOMPARE(categories()->width(), narrowest);
    dragSplitter(splitter, 4000);
    QCOMPARE(list()->width(), narrowest);
    // Both lists meet the bar once it is released.
    QCOMPARE(categories()->width() + list()->width(), total);
    // QRect::right() is the last pixel inside, left + width - 1, hence the added 1. A list 100
    // wide at x 0 has right() 99; with a bar of 5 the next list starts at 99 + 5 + 1 = 105.
    QCOMPARE(categories()->geometry().right() + splitter->handleWidth() + 1,
             list()->geometry().left());

    // Moves the bar back from its right-hand limit, so that the width to be kept is not a limit.
    // With a total of 600 and a limit of 40, the category list goes from 560 to 260.
    dragSplitter(splitter, -(total / 2));
    const int categoryWidth = categories()->width();
    categories()->header()->resizeSection(0, 150);
    list()->horizontalHeader()->moveSection(
        list()->horizontalHeader()->visualIndex(LocationListModel::RatingColumn), 1);
    const ListLayout locationLayout = list()->columnLayout();
    window->close();
    // The first window is gone before the second is built, so the second can take its layout only
    // from what was kept outside the window.
    window.reset();

    openWindow();
    QVERIFY(qAbs(window->categories()->width() - categoryWidth) <= 2);
    QVERIFY(qAbs(categories()->header()->sectionSize(0) - 150) <= 2);
    QCOMPARE(list()->columnLayout(), locationLayout);
}

void TestBrowseCategoriesAndURL::locationCommandsWorkOnTheHighlightedLocation()
{
    StartupSettings::current().doubleClickAction = QStringLiteral("Edit Record");
    openWindow();
    clickCategory(1);        // Home
    // Row 2 of Cooking, Daily paper, Weather; its address is the one expected on the clipboard.
    list()->highlightRow(2); // Weather
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("copy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://a.example/"));

    // A new location starts in the category shown.
    QString title;
    QString category;
    onNextDialog([&](QDialog* dialog) {
        title = dialog->windowTitle();
        for (auto* entry : dialog->findChildren<QLineEdit*>())
            if (entry->text() == QLatin1String("Home"))
                category = entry->text();
    });
    QTest::keyClick(list(), Qt::Key_Insert);
    QTRY_COMPARE(title, QStringLiteral("New Location"));
    QCOMPARE(category, QStringLiteral("Home"));

    // The right-click menu is Browse Locations'.
    std::unique_ptr<QMenu> menu(window->contextMenu(LocationListModel::DescriptionColumn));
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    // Ten entries are compared by position; the items after them are left open. The caller owns
    // the menu, which is why a unique_ptr holds it.
    QCOMPARE(texts.mid(0, 10),
             (QStringList{"&Query", "R&eset", "", "Copy to clipboard (action)", "Launch URL",
                          "Get current URL from browser", "", "Te&st", "", "&Print"}));
}

void TestBrowseCategoriesAndURL::headingOrderStaysAcrossCategories()
{
    openWindow();
    clickCategory(1); // Home
    QHeaderView* heading = list()->horizontalHeader();
    const int column = LocationListModel::DescriptionColumn;
    // The section's viewport position allows for moved columns and scrolling. The first click on
    // this point sorts ascending, the second descending.
    const QPoint centre(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2,
                        heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(shownDescriptions(), (QStringList{"Weather", "Daily paper", "Cooking"}));
    clickCategory(2); // News
    QCOMPARE(shownDescriptions(), (QStringList{"World", "Headlines"}));
}

void TestBrowseCategoriesAndURL::refreshNoticeReadsBothLists()
{
    openWindow();
    clickCategory(1);        // Home
    list()->highlightRow(1); // Daily paper
    // Another window (an import) adds a category and a location of the one shown.
    fixture->addCategory(QStringLiteral("Arts"));
    add("http://art.example/", "Art", "Home");
    // Arts sorts before Empty and Art before Cooking, so Home and Daily paper both move from row 1
    // to row 2. The highlights have to follow the records, not the row numbers.
    RefreshThreads::current().notifyAll();
    QTRY_COMPARE(shownCategories(), (QStringList{"Arts", "Empty", "Home", "News"}));
    QCOMPARE(categories()->highlighted().category.clippedText(), QStringLiteral("Home"));
    QCOMPARE(shownDescriptions(), (QStringList{"Art", "Cooking", "Daily paper", "Weather"}));
    QCOMPARE(highlightedDescription(), QStringLiteral("Daily paper"));
}

void TestBrowseCategoriesAndURL::printAndExportMaskPasswords()
{
    LocationRecord r;
    r.location = QStringLiteral("http://members.example/");
    r.description = QStringLiteral("Members");
    r.category = QStringLiteral("Home");
    r.password = QStringLiteral("Hush9x");
    fixture->addLocation(r);
    openWindow();
    clickCategory(1); // Home
    // Home must be chosen by now, or the list would not contain the record with the password.
    checkPasswordsMasked(list(), QStringLiteral("Hush9x"),
                         fixture->folders.dataFile(QStringLiteral("list.csv")));
}

void TestBrowseCategoriesAndURL::openedOnceFromTheFrame()
{
    // startWindow looks a window up by name, so the names have to be registered first.
    registerLocationWindows();
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(startWindow(QStringLiteral("BrowseCategoriesAndURL"), &area));
    QCOMPARE(area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.subWindowList().first();
    // Minimised, so that the second start has something to show: it must restore this sub-window
    // and not add another.
    sub->showMinimized();
    QVERIFY(startWindow(QStringLiteral("BrowseCategoriesAndURL"), &area));
    QCOMPARE(area.subWindowList().size(), 1);
    QVERIFY(!sub->isMinimized());
    QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Browse Locations by Category"));
    sub->close();
}

// Ctrl+F reaches the locator; no two controls share an access key, and none opens a menu of
// the frame instead.
void TestBrowseCategoriesAndURL::keyboardReachesItsControls()
{
    openWindow();
    auto* locator = window->findChild<QLineEdit*>(QStringLiteral("locator"));
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(locator->hasFocus());
    const QStringList keys = access_keys::keysOf(window.get());
    QVERIFY(keys.contains(QStringLiteral("s"))); // Test
    // Joined into one string, so that a failed comparison prints the keys that clash.
    QCOMPARE(access_keys::clashes(keys, true).join(QLatin1Char(' ')), QString());
}

QTEST_MAIN(TestBrowseCategoriesAndURL)
#include "test_browse_categories_and_url.moc"
