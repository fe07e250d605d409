/*
 * Drives the window that lists the stored locations under a row of order tabs, and checks its
 * sorting, filters, find field, menus, printing, dropped shortcuts and the layout kept between
 * openings. Each case starts from three sample locations in one category and a scripted shell that
 * records what is to be started and answers with codes chosen by the test. A test prepares what
 * the window reads, opens it, acts on it with QTest and then compares the list, the store or the
 * shell's requests. Forms are answered by a timer set going before the action that opens them.
 * Teardown runs backwards: window, shell, store.
 */
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "data/browse_registry.h"
#include "data/ini_file.h"
#include "data/registry.h"
#include "data/settings.h"
#include "data/shell.h"
#include "data/window_positions.h"
#include "locations/browse_corval.h"
#include "locations/list_state.h"
#include "locations/location_list_view.h"
#include "locations/location_windows.h"
#include "support/access_keys.h"
#include "support/masked_passwords.h"
#include "support/recording_printer.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"
#include "widgets/tab_caption_colours.h"

using namespace corvalle;

namespace {

struct Sample {
    const char* location;
    const char* description;
    int rating;
};

// Each way of sorting gives another order: Cooking, Daily paper, Weather by description; Weather,
// Daily paper, Cooking by address; Daily paper, Cooking, Weather by rising rating. None of them is
// the order of entry, so a test can tell which one is in force. Many expectations below depend on
// these values.
const Sample samples[] = {
    {"http://c.example/", "Cooking", 3},
    {"http://a.example/", "Weather", 10},
    {"http://b.example/", "Daily paper", 0},
};

// Closes the next modal dialog over `window` with Cancel once it is up, leaving its title in
// `title`; gives up when `window` goes.
void cancelNextDialog(QWidget* window, QString* title, int tries = 100)
{
    // A modal dialog runs its event loop inside the click or key that opens it, so this has to be
    // called before that action. Tries are 10 ms apart, so 100 of them last about a second. With
    // the window as context, Qt drops the timer when the window is destroyed; title must live as
    // long as the polling.
    QTimer::singleShot(10, window, [window, title, tries] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            *title = dialog->windowTitle();
            dialog->reject();
        } else if (tries > 0) {
            // At 0 the polling ends and title is left as it was, which is how a test sees that no
            // dialog came up.
            cancelNextDialog(window, title, tries - 1);
        }
    });
}

QStringList menuTexts(const QMenu* menu)
{
    // One text for each action, in menu order, so an index here is also an index into actions().
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

class TestBrowseCORVAL : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> fixture;
    // Qt Test uses one object for the whole run, so this shell is shared by the tests and init
    // clears what the last one left in it.
    ScriptedShell shell;
    std::unique_ptr<BrowseCORVAL> window;

    LocationsTable& locations() { return fixture->store.locations; }
    // An address that is not stored gives a default record and no error; dropShortcut relies on
    // this for the file that adds nothing.
    LocationRecord stored(const char* address)
    {
        LocationRecord probe;
        probe.location = QString::fromLatin1(address);
        return locations().find(LocationsTable::K_Location, probe).value_or(LocationRecord());
    }
    // Returns once the window is active, because keyboard focus and the checks of focusWidget()
    // depend on that.
    void openWindow()
    {
        window = std::make_unique<BrowseCORVAL>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    LocationListView* list() { return window->list(); }
    // Uses the cell in model column 1, the description. The point is in viewport coordinates, so
    // events built from it go to the viewport.
    QPoint rowCentre(int row)
    {
        return list()->visualRect(list()->model()->index(row, 1)).center();
    }
    QString highlightedDescription()
    {
        return list()->locationModel()->record(list()->highlightedRow()).description.clippedText();
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheDesignedWindow();
    void doubleClick_data();
    void doubleClick();
    void doubleClickOnEmptyListDoesNothing();
    void keysOpenTheForm_data();
    void keysOpenTheForm();
    void queryAndReset();
    void cancelledTestClosesTheWindow();
    void rightClickMenu();
    void listMenuFiltersOnTheValue();
    void headingClickSortsAscendingThenDescending();
    void typedCharacterLocates();
    void columnLayoutRule_data();
    void columnLayoutRule();
    void dropShortcut_data();
    void dropShortcut();
    void refreshNoticeReadsAgain();
    void secondOpenBringsTheWindowForward();
    void listHasTheFocusInTheFrame();
    void typedActionIsComparedExactly_data();
    void typedActionIsComparedExactly();
    void resetClearsTheListFilter();
    void printTheListPrintsEveryRow();
    void printAndExportMaskPasswords();
    void headingsAndDatesAreReadable();
    void findFieldNarrowsTheList();
    void keyboardMovesBetweenTheControls();
    void findFieldOnALongList();
};

void TestBrowseCORVAL::init()
{
    fixture = std::make_unique<StoreFixture>();
    PositionStore::open(fixture->folders.dataFile(QStringLiteral("POSITION.INI")));
    Shell::install(&shell);
    shell.requests.clear();
    shell.codes.clear();
    // Stored first, so that the samples name a category that exists.
    CategoryRecord c;
    c.category = QStringLiteral("Home");
    QCOMPARE(fixture->store.categories.add(c), NoError);
    for (const Sample& s : samples) {
        LocationRecord r;
        r.location = QString::fromLatin1(s.location);
        r.description = QString::fromLatin1(s.description);
        r.category = QStringLiteral("Home");
        r.rating = static_cast<Rating>(s.rating);
        QCOMPARE(locations().add(r), NoError);
    }
}

void TestBrowseCORVAL::cleanup()
{
    // The window goes while the shell and the tables are still in place; nullptr then takes the
    // scripted shell out of use.
    window.reset();
    Shell::install(nullptr);
    fixture.reset();
}

void TestBrowseCORVAL::showsTheDesignedWindow()
{
    openWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Browse Locations"));
    QStringList tabs;
    for (int i = 0; i < window->tabs()->count(); ++i)
        tabs << window->tabs()->tabText(i);
    QCOMPARE(tabs, (QStringList{"Description", "Location", "Category", "Rating", "Keyword"}));
    QCOMPARE(window->tabs()->currentIndex(), 0);
    // The tabs that are not selected are grey from the start.
    const QTabBar* bar = window->tabs()->tabBar();
    // An invalid QColor means that the tab has no text colour of its own and is drawn in the
    // palette's. So the selected tab is left alone and the others carry the grey.
    QCOMPARE(bar->tabTextColor(0), QColor());
    for (int i = 1; i < bar->count(); ++i)
        QCOMPARE(bar->tabTextColor(i), TabCaptionColours::unselectedColour());
    auto* reset = window->findChild<QPushButton*>(QStringLiteral("reset"));
    QVERIFY(reset && !reset->isEnabled());
    QCOMPARE(highlightedDescription(), QStringLiteral("Cooking"));
    QVERIFY(window->minimumWidth() > 0 && window->minimumHeight() > 0);
}

void TestBrowseCORVAL::doubleClick_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("shellCodes");
    QTest::addColumn<QString>("formTitle"); // blank: no form
    QTest::addColumn<bool>("visited");
    QTest::newRow("Edit Record opens the form")
        << "Edit Record" << QList<int>{} << "Edit Location" << false;
    QTest::newRow("Start URL starts it and records the visit")
        << "Start URL" << QList<int>{42} << "" << true;
    // QList<int>(20, 2) is a list of twenty 2s, not the two values 20 and 2. A start answered with
    // 2 counts as failed, one answered with 42 as done.
    QTest::newRow("Start URL that cannot start opens the form")
        << "Start URL" << QList<int>(20, 2) << "Edit Location" << false;
}

void TestBrowseCORVAL::doubleClick()
{
    QFETCH(QString, action);
    QFETCH(QList<int>, shellCodes);
    QFETCH(QString, formTitle);
    QFETCH(bool, visited);
    StartupSettings::current().doubleClickAction = action;
    shell.codes = shellCodes;
    openWindow();

    QString title;
    // Started before the double-click, which may not return while a form is open. Where no form is
    // expected, the polling simply runs out.
    cancelNextDialog(window.get(), &title);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTRY_COMPARE(title, formTitle);
    // Row 0 is Cooking, at c.example. A failed start leaves lastVisit alone, although the address
    // was requested from the shell.
    QCOMPARE(stored("http://c.example/").lastVisit == today(), visited);
    if (action == QLatin1String("Start URL"))
        QCOMPARE(shell.requests.value(0).file, QStringLiteral("http://c.example/"));
    else
        QVERIFY(shell.requests.isEmpty());
    if (visited) // the row shows the visit at once
        QCOMPARE(list()->model()->index(0, LocationListModel::LastVisitColumn).data().toString(),
                 formatShortDate(today()));
}

void TestBrowseCORVAL::doubleClickOnEmptyListDoesNothing()
{
    StartupSettings::current().doubleClickAction = QStringLiteral("Edit Record");
    for (const Sample& s : samples)
        QCOMPARE(locations().remove(stored(s.location)), NoError);
    openWindow();
    QString title;
    // Ten tries end after roughly 110 ms, inside the 200 ms waited below, so no poll is still
    // running when title is checked.
    cancelNextDialog(window.get(), &title, 10);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::qWait(200);
    QVERIFY(title.isEmpty());
    // Closes a dialog that came up after the polling had stopped, so that it does not block the
    // tests that follow.
    if (QApplication::activeModalWidget())
        QApplication::activeModalWidget()->close();
}

void TestBrowseCORVAL::keysOpenTheForm_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("formTitle");
    QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier) << "New Location";
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                << "Edit Location";
}

void TestBrowseCORVAL::keysOpenTheForm()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, formTitle);
    openWindow();
    QString title;
    cancelNextDialog(window.get(), &title);
    QTest::keyClick(list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(title, formTitle);
}

void TestBrowseCORVAL::queryAndReset()
{
    openWindow();
    auto* query = window->findChild<QPushButton*>(QStringLiteral("query"));
    auto* reset = window->findChild<QPushButton*>(QStringLiteral("reset"));
    // Started before the click, which returns only once the query dialog is closed. If no dialog
    // is up, QVERIFY leaves the lambda before the pointer is used.
    QTimer::singleShot(50, window.get(), [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("Rating >= 3"));
        dialog->accept();
    });
    QTest::mouseClick(query, Qt::LeftButton);
    // Rating >= 3 keeps Cooking, rated exactly 3, and Weather, rated 10; Daily paper with 0 drops
    // out.
    QCOMPARE(list()->model()->rowCount(), 2);
    QVERIFY(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(list()->model()->rowCount(), 3);
    QVERIFY(!reset->isEnabled());
}

void TestBrowseCORVAL::cancelledTestClosesTheWindow()
{
    openWindow();
    QString title;
    cancelNextDialog(window.get(), &title);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("test")), Qt::LeftButton);
    // Checked without a retry, because the dialog has opened and closed inside the click. The
    // window itself may close a little later, so that check does retry.
    QVERIFY(!title.isEmpty());
    QTRY_VERIFY(!window->isVisible());
    // A cancelled test leaves the result unset. The cast gives both sides one type, as QCOMPARE
    // requires.
    QCOMPARE(stored("http://c.example/").validated, quint8(ValidationUnknown));
}

void TestBrowseCORVAL::rightClickMenu()
{
    openWindow();
    // The right press highlights the row under the pointer first.
    QTest::mousePress(list()->viewport(), Qt::RightButton, {}, rowCentre(2));
    // Checked between press and release, so the highlight has to move on the press itself.
    QCOMPARE(list()->highlightedRow(), 2);
    QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, rowCentre(2));

    std::unique_ptr<QMenu> menu(window->contextMenu(LocationListModel::DescriptionColumn));
    const QStringList texts = menuTexts(menu.get());
    QCOMPARE(texts.mid(0, 15),
             (QStringList{"&Query", "R&eset", "", "Copy to clipboard (action)", "Launch URL",
                          "Get current URL from browser", "", "Te&st", "", "&Print", "", "&New",
                          "Ed&it", "&Delete", ""}));
    // The items follow their buttons, and the list's own items come after.
    QVERIFY(!menu->actions().at(1)->isEnabled());
    QVERIFY(texts.contains(QStringLiteral("Sort &Ascending")));
    // Each item has its own key, the list's own items too.
    QStringList keys;
    // Items without an access key are skipped, so just the keys in use are compared with each
    // other.
    for (const QString& text : texts)
        if (const QString key = access_keys::keyOf(text); !key.isEmpty())
            keys << key;
    QCOMPARE(access_keys::clashes(keys, false), QStringList());
    QVERIFY(texts.contains(QStringLiteral("E&xport the List...")));
}

void TestBrowseCORVAL::listMenuFiltersOnTheValue()
{
    openWindow();
    // The null is cast so that both returns are QAction*; otherwise the lambda's return type could
    // not be deduced. The text must match exactly, ampersand included.
    auto item = [](QMenu* menu, const char* text) {
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String(text))
                return action;
        return static_cast<QAction*>(nullptr);
    };
    list()->highlightRow(2); // Weather, rated 10
    // The column handed to contextMenu decides which value is filtered on: here the highlighted
    // row's rating, 10, which Weather alone has.
    std::unique_ptr<QMenu> menu(window->contextMenu(LocationListModel::RatingColumn));
    item(menu.get(), "&Filter on This Value")->trigger();
    QCOMPARE(list()->model()->rowCount(), 1);
    QCOMPARE(highlightedDescription(), QStringLiteral("Weather"));
    // The filter holds in every order, until cleared.
    window->tabs()->setCurrentIndex(1);
    QCOMPARE(list()->model()->rowCount(), 1);
    menu.reset(window->contextMenu(LocationListModel::RatingColumn));
    item(menu.get(), "Clea&r Filter")->trigger();
    QCOMPARE(list()->model()->rowCount(), 3);
}

void TestBrowseCORVAL::headingClickSortsAscendingThenDescending()
{
    openWindow();
    QHeaderView* heading = list()->horizontalHeader();
    const int rating = LocationListModel::RatingColumn;
    // Worked out once and used for both clicks, since sorting leaves the columns where they are.
    const QPoint centre(heading->sectionViewportPosition(rating) + heading->sectionSize(rating) / 2,
                        heading->height() / 2);
    auto descriptions = [this] {
        QStringList out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out << list()->model()->index(row, 1).data().toString();
        return out;
    };
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, centre);
    // Ratings are ordered as numbers: 0, 3, 10. As text, 10 would come before 3.
    QCOMPARE(descriptions(), (QStringList{"Daily paper", "Cooking", "Weather"}));
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(descriptions(), (QStringList{"Weather", "Cooking", "Daily paper"}));
    QCOMPARE(heading->sortIndicatorOrder(), Qt::DescendingOrder);

    // Another tab drops the heading's order.
    window->tabs()->setCurrentIndex(1);
    // Qt gives section -1 when no heading carries the sort arrow.
    QCOMPARE(heading->sortIndicatorSection(), -1);
    QCOMPARE(descriptions(), (QStringList{"Weather", "Daily paper", "Cooking"}));
}

void TestBrowseCORVAL::typedCharacterLocates()
{
    openWindow();
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_W);
    QCOMPARE(highlightedDescription(), QStringLiteral("Weather"));
    // D is a new search and not a continuation of W, and it finds a row above the highlight.
    QTest::keyClick(list(), Qt::Key_D);
    QCOMPARE(highlightedDescription(), QStringLiteral("Daily paper"));
}

void TestBrowseCORVAL::columnLayoutRule_data()
{
    QTest::addColumn<bool>("sameDesign");
    QTest::addColumn<bool>("usersLayoutApplied");
    QTest::newRow("design changed: the designed layout") << false << false;
    QTest::newRow("same design: the user's layout") << true << true;
}

void TestBrowseCORVAL::columnLayoutRule()
{
    QFETCH(bool, sameDesign);
    QFETCH(bool, usersLayoutApplied);
    // Differs from the design in order, width and visibility, one change of each kind. The indexes
    // need a design with at least ten columns.
    ListLayout users = designedLayout(browseDesignedFormat());
    std::swap(users[1], users[2]);
    users[3].width = 150;
    users[9].hidden = true;
    IniFile ini(PositionStore::current().path());
    const QString section = QStringLiteral("BrowseCORVAL");
    // The two keys belong together: SRCFOriginal?Browse:1 holds the design that the saved layout
    // was based on, SRCF?Browse:1 the user's layout. The layout is applied when the first equals
    // the current design; with any other text the window falls back to the design.
    ini.setValue(section, QStringLiteral("SRCFOriginal?Browse:1"),
                 sameDesign ? browseDesignedFormat() : QStringLiteral("10R(1)|M@p pb@"));
    ini.setValue(section, QStringLiteral("SRCF?Browse:1"), formatListLayout(users));

    openWindow();
    // The fallback is the design after withReadableHeadings, while the user's layout comes back
    // exactly, with its width of 150.
    QCOMPARE(list()->columnLayout(),
             usersLayoutApplied
                 ? users
                 : list()->withReadableHeadings(designedLayout(browseDesignedFormat())));
    // In both cases the current design is on record after opening, so the next opening is compared
    // with it.
    QCOMPARE(ini.value(section, QStringLiteral("SRCFOriginal?Browse:1")), browseDesignedFormat());

    // What the user leaves is what the next window opens with.
    list()->horizontalHeader()->moveSection(4, 0);
    // The order set at a heading is kept along with the columns; true in the HeaderSort below
    // stands for descending.
    list()->orderByHeading(LocationListModel::RatingColumn, Qt::DescendingOrder);
    const ListLayout left = list()->columnLayout();
    window->close();
    window.reset();
    openWindow();
    QCOMPARE(list()->columnLayout(), left);
    QCOMPARE(list()->headingOrder(), (HeaderSort{LocationListModel::RatingColumn, true}));
}

void TestBrowseCORVAL::dropShortcut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("category"); // blank: nothing added
    QTest::addColumn<QString>("description");
    // Both shortcut rows share these contents, so a different category can come only from where
    // the file lies.
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=http://paper.example/\r\n";
    QTest::newRow("in a sub-folder of Favorites") << "News/Daily Paper.url" << shortcut << "News"
                                                  << "Daily Paper.url";
    QTest::newRow("directly in Favorites") << "Daily Paper.url" << shortcut << "Internet Explorer"
                                           << "Daily Paper.url";
    QTest::newRow("a plain text file") << "notes.txt" << QByteArray("just text\n") << ""
                                       << "";
}

void TestBrowseCORVAL::dropShortcut()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, category);
    QFETCH(QString, description);
    const QString favorites = fixture->folders.data() + QStringLiteral("/Favorites");
    // Points the Favorites folder at the test's own. The category comes from the sub-folder below
    // it: News for Favorites/News/Daily Paper.url, and Internet Explorer for a file with no
    // sub-folder.
    QVERIFY(RegistryAccessor().set(
        QString::fromLatin1(RegistryAccessor::currentUser),
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Favorites"), favorites));
    const QString path = favorites + QLatin1Char('/') + file;
    // Creates News as well where the row needs it, since opening a file for writing does not make
    // folders.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(contents);
    // Closed before the drop, so that the contents are out of QFile's buffer.
    out.close();
    openWindow();

    // The events hold just a pointer to the mime data, so it has to outlive both of them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = rowCentre(0);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list()->viewport(), &enter);
    // Accepted for the plain text file too; whether anything is added is settled at the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list()->viewport(), &drop);

    const LocationRecord added = stored("http://paper.example/");
    QCOMPARE(added.category.clippedText(), category);
    QCOMPARE(added.description.clippedText(), description);
    QCOMPARE(list()->model()->rowCount(), category.isEmpty() ? 3 : 4);
    // init stores no category but Home, so the drop itself must have added News or Internet
    // Explorer.
    if (!category.isEmpty())
        QVERIFY(fixture->store.categories.exists(category));
}

void TestBrowseCORVAL::refreshNoticeReadsAgain()
{
    openWindow();
    QCOMPARE(list()->model()->rowCount(), 3);
    LocationRecord r;
    r.location = QStringLiteral("http://imported.example/");
    r.description = QStringLiteral("Imported");
    r.category = QStringLiteral("Home");
    QCOMPARE(locations().add(r), NoError);
    RefreshThreads::current().notifyAll();
    QTRY_COMPARE(list()->model()->rowCount(), 4);
    window->close();
    window.reset();
    locations().add(r); // a closed window is no longer notified (nothing to crash on)
    RefreshThreads::current().notifyAll();
    // Delivers what is still queued, so that a notice to the destroyed window would show up in
    // this test and not in a later one.
    QCoreApplication::processEvents();
}

void TestBrowseCORVAL::secondOpenBringsTheWindowForward()
{
    registerLocationWindows();
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(startWindow(QStringLiteral("BrowseCORVAL"), &area));
    QCOMPARE(area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.subWindowList().first();
    // Minimised, so that coming forward means both restoring the sub-window and making it the
    // active one.
    sub->showMinimized();
    QVERIFY(startWindow(QStringLiteral("BrowseCORVAL"), &area));
    QCOMPARE(area.subWindowList().size(), 1);
    QVERIFY(!sub->isMinimized());
    QCOMPARE(area.activeSubWindow(), sub);
    QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Browse Locations"));
    sub->close();
}

void TestBrowseCORVAL::listHasTheFocusInTheFrame()
{
    registerLocationWindows();
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // focusWidget() is null while no window of the application is active, so the area is activated
    // and waited for.
    area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    QVERIFY(startWindow(QStringLiteral("BrowseCORVAL"), &area));
    // The frame made this window, so the window member stays null; browse also serves as the
    // timer's context below.
    auto* browse = qobject_cast<BrowseCORVAL*>(area.subWindowList().first()->widget());
    QVERIFY(browse);
    QTRY_COMPARE(QApplication::focusWidget(), browse->list());

    // The keys work at once: a typed character locates.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W);
    QCOMPARE(browse->list()
                 ->locationModel()
                 ->record(browse->list()->highlightedRow())
                 .description.clippedText(),
             QStringLiteral("Weather"));

    // After a tab is chosen with the mouse, elsewhere in the window.
    auto* find = browse->findChild<QLineEdit*>(QStringLiteral("find"));
    // Puts the focus elsewhere first. If the list still had it, the click on the tab would prove
    // nothing.
    QTest::mouseClick(find, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), find);
    QTabBar* bar = browse->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QCOMPARE(browse->tabs()->currentIndex(), 3);
    QTRY_COMPARE(QApplication::focusWidget(), browse->list());
    QString title;
    cancelNextDialog(browse, &title);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    QTRY_COMPARE(title, QStringLiteral("New Location"));
    area.closeAllSubWindows();
}

void TestBrowseCORVAL::typedActionIsComparedExactly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("started");
    QTest::addColumn<bool>("visited");
    // Case counts: URL and Description are recognised, while url and description match no action
    // and fall back to starting the address, with no visit recorded.
    QTest::newRow("URL records the visit") << "URL"
                                           << "http://c.example/" << true;
    QTest::newRow("url in lower case does not") << "url"
                                                << "http://c.example/" << false;
    QTest::newRow("description in lower case starts the address") << "description"
                                                                  << "http://c.example/" << false;
    QTest::newRow("Description starts the description") << "Description"
                                                        << "Cooking" << false;
}

void TestBrowseCORVAL::typedActionIsComparedExactly()
{
    QFETCH(QString, typed);
    QFETCH(QString, started);
    QFETCH(bool, visited);
    openWindow();
    auto* action = window->findChild<QComboBox*>(QStringLiteral("action"));
    QTest::mouseDClick(action->lineEdit(), Qt::LeftButton);
    // With the text selected, the typed characters replace it. Tab then leaves the field before
    // the button is clicked.
    action->lineEdit()->selectAll();
    QTest::keyClicks(action->lineEdit(), typed);
    QTest::keyClick(action->lineEdit(), Qt::Key_Tab);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("launch")), Qt::LeftButton);
    // An editable QComboBox completes without regard to case by default, which could turn url into
    // URL and so change the action. The text has to stay as typed.
    QCOMPARE(action->currentText(), typed);
    QCOMPARE(shell.requests.value(0).file, started);
    QCOMPARE(stored("http://c.example/").lastVisit == today(), visited);
}

void TestBrowseCORVAL::resetClearsTheListFilter()
{
    openWindow();
    auto* reset = window->findChild<QPushButton*>(QStringLiteral("reset"));
    list()->highlightRow(2); // Weather, rated 10
    std::unique_ptr<QMenu> menu(window->contextMenu(LocationListModel::RatingColumn));
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("&Filter on This Value"))
            action->trigger();
    QCOMPARE(list()->model()->rowCount(), 1);
    // No query has been made, so the button is enabled by the filter alone.
    QVERIFY(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(list()->model()->rowCount(), 3);
    QVERIFY(!reset->isEnabled());
    QVERIFY(!list()->hasListFilter());
}

void TestBrowseCORVAL::printTheListPrintsEveryRow()
{
    // Long enough to be read a page at a time, and far longer than the window shows.
    fixture->addCategory(QStringLiteral("Bulk"));
    // stream() and flush() enclose the bulk load; the window opens after the flush and so reads
    // the finished table.
    QVERIFY(locations().stream());
    for (int i = 0; i < 320; ++i) {
        LocationRecord r;
        r.location = QStringLiteral("http://bulk%1.example/").arg(i);
        // Padded to three digits, so that order by description is also order by number. Without
        // it, Bulk 10 would come before Bulk 2.
        r.description = QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0'));
        r.category = QStringLiteral("Bulk");
        fixture->addLocation(r);
    }
    QVERIFY(locations().flush());
    openWindow();
    // Makes sure that the list is long enough for the paged reading this test is about.
    QVERIFY(list()->locationModel()->isPaged());
    list()->highlightRow(0); // Bulk 000
    // Bulk sorts before Cooking, so row 0 is one of the new records, and filtering on its category
    // leaves the 320 added here.
    list()->filterOnValue(LocationListModel::CategoryColumn);
    QCOMPARE(list()->model()->rowCount(), 320);

    RecordingPrinter recording;
    list()->paintList(&recording.printer);
    // The trailing blank picks out the descriptions: the category is Bulk without a blank, and the
    // addresses have bulk in lower case, which filter() tells apart by default.
    QStringList printed = recording.paint.texts.filter(QStringLiteral("Bulk "));
    QStringList expected;
    for (int i = 0; i < 320; ++i)
        expected << QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(printed, expected);
    QVERIFY(!recording.paint.texts.contains(QStringLiteral("Cooking")));
    // With more than one page, the exact comparison above also shows that no row is lost or
    // printed twice at a page break.
    QVERIFY(recording.print.pages > 1);
}

void TestBrowseCORVAL::printAndExportMaskPasswords()
{
    LocationRecord r;
    r.location = QStringLiteral("http://members.example/");
    r.description = QStringLiteral("Members");
    r.category = QStringLiteral("Home");
    r.userName = QStringLiteral("pat");
    r.password = QStringLiteral("Hush9x");
    fixture->addLocation(r);
    openWindow();
    checkPasswordsMasked(list(), QStringLiteral("Hush9x"),
                         fixture->folders.dataFile(QStringLiteral("list.csv")));
}

void TestBrowseCORVAL::headingsAndDatesAreReadable()
{
    // The widest short dates: a late day of every month.
    for (int month = 1; month <= 12; ++month) {
        LocationRecord r;
        r.location = QStringLiteral("http://month%1.example/").arg(month);
        r.category = QStringLiteral("Home");
        // February has no 30th, and QDate would be invalid, so that month takes the 28th.
        r.lastVisit = dayOfDate(QDate(2088, month, month == 2 ? 28 : 30));
        r.lastValidated = r.lastVisit;
        fixture->addLocation(r);
    }
    openWindow();
    QHeaderView* heading = list()->horizontalHeader();
    for (int column = 0; column < LocationListModel::ColumnCount; ++column) {
        const QString text = list()->model()->headerData(column, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        // The heading's text beside the sort arrow, as the style lays them out.
        QStyleOptionHeader option;
        option.initFrom(heading);
        option.state |= QStyle::State_Horizontal;
        option.orientation = Qt::Horizontal;
        option.rect = QRect(0, 0, heading->sectionSize(column), heading->height());
        option.text = text;
        // Each heading is measured as though the list were sorted by it, since the arrow takes
        // width away from the text.
        option.sortIndicator = QStyleOptionHeader::SortDown;
        const QRect label =
            heading->style()->subElementRect(QStyle::SE_HeaderLabel, &option, heading);
        QVERIFY2(heading->fontMetrics().horizontalAdvance(text) <= label.width(), qPrintable(text));
    }
    // The size hint is the width that the cell's text needs; in a narrower column the date would
    // be cut short.
    for (int column :
         {int(LocationListModel::LastVisitColumn), int(LocationListModel::LastValidatedColumn)})
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            QVERIFY2(list()->sizeHintForIndex(list()->model()->index(row, column)).width() <=
                         list()->columnWidth(column),
                     qPrintable(list()->model()->index(row, column).data().toString()));
}

void TestBrowseCORVAL::findFieldNarrowsTheList()
{
    openWindow();
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("find"));
    QVERIFY(find);
    auto descriptions = [this] {
        QStringList out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out << list()->model()->index(row, 1).data().toString();
        return out;
    };
    QTest::mouseClick(find, Qt::LeftButton);
    // The two words are looked for separately and without regard to case: EXAMPLE is in all three
    // addresses, PA just in Daily paper.
    QTest::keyClicks(find, QStringLiteral("EXAMPLE PA"));
    QCOMPARE(descriptions(), (QStringList{"Daily paper"}));
    // Takes off A, P and the blank; EXAMPLE alone matches all three again.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(find, Qt::Key_Backspace);
    QCOMPARE(descriptions(), (QStringList{"Cooking", "Daily paper", "Weather"}));
    QTest::keyClicks(find, QStringLiteral(" er"));
    // The er is found in paper and in Weather, but nowhere in Cooking's record.
    QCOMPARE(descriptions(), (QStringList{"Daily paper", "Weather"}));
    // The find holds with the tab's order and a query.
    window->tabs()->setCurrentIndex(3); // Rating
    // This tab puts the highest rating first: Weather with 10, then Daily paper with 0. Cooking,
    // with 3, is still kept out by the find.
    QCOMPARE(descriptions(), (QStringList{"Weather", "Daily paper"}));
    // Esc clears it; Return hands the keys to the list.
    find->setFocus();
    QTest::keyClick(find, Qt::Key_Escape);
    QCOMPARE(find->text(), QString());
    QCOMPARE(descriptions(), (QStringList{"Weather", "Cooking", "Daily paper"}));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), list());
}

// Ctrl+F reaches the find field from the list, Tab leaves the list in one press, and every
// access key is the window's own, none shared with the frame's menus.
void TestBrowseCORVAL::keyboardMovesBetweenTheControls()
{
    openWindow();
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("find"));
    list()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list());
    QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), find);
    QTest::keyClicks(find, QStringLiteral("paper"));
    QCOMPARE(list()->model()->rowCount(), 1);

    list()->setFocus();
    // A table view's usual Tab moves to the next cell, so the current index is kept to show that
    // this did not happen.
    const QModelIndex before = list()->currentIndex();
    QTest::keyClick(list(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != list());
    QCOMPARE(list()->currentIndex(), before); // no cell was walked to

    const QStringList keys = access_keys::keysOf(window.get());
    QVERIFY(keys.contains(QStringLiteral("s"))); // Test
    QCOMPARE(access_keys::clashes(keys, true).join(QLatin1Char(' ')), QString());
}

// A list too long to read whole: the field takes the focus at once and reads the text between
// the window's events; typed at once (the keys go into the field, the list narrows once the
// text is read) or later, the find shows the same rows, in a heading's order too.
void TestBrowseCORVAL::findFieldOnALongList()
{
    QVERIFY(locations().stream());
    for (int i = 0; i < 400; ++i) {
        LocationRecord r;
        r.location = QStringLiteral("http://site%1.example/").arg(i);
        r.description = QStringLiteral("Site %1").arg(i);
        r.category = QStringLiteral("Home");
        // Ratings repeat 0 to 6, which gives the heading order many ties to settle.
        r.rating = static_cast<Rating>(i % 7);
        QCOMPARE(locations().add(r), NoError);
    }
    QVERIFY(locations().flush());
    openWindow();
    QVERIFY(list()->locationModel()->isPaged());
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("find"));
    auto rows = [this] {
        QStringList out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out << list()->model()->index(row, 1).data().toString();
        return out;
    };
    // The descriptions have a blank after Site, so site39 is found through the addresses: site39
    // itself and site390 to site399, eleven rows in description order.
    const QStringList site39{"Site 39",  "Site 390", "Site 391", "Site 392", "Site 393", "Site 394",
                             "Site 395", "Site 396", "Site 397", "Site 398", "Site 399"};
    QTest::mouseClick(find, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), find);
    // The reading has begun but not ended here, so the keys below arrive in the middle of it.
    // QTRY_COMPARE then runs the event loop until the rows are right.
    QVERIFY(list()->locationModel()->isPreparingFind());
    QTest::keyClicks(find, QStringLiteral("site39"));
    QCOMPARE(find->text(), QStringLiteral("site39"));
    QTRY_COMPARE(rows(), site39);

    // Read again (as after a change) and typed after the reading in steps has ended.
    find->clear();
    list()->setFocus();
    list()->locationModel()->refresh();
    QTest::mouseClick(find, Qt::LeftButton);
    // Gives the steps time to finish, which is why the rows are then compared at once, without a
    // retry.
    QTest::qWait(50);
    QTest::keyClicks(find, QStringLiteral("site39"));
    QCOMPARE(rows(), site39);
    // The Rating heading's order, ties in the list's order (Description).
    list()->orderByHeading(LocationListModel::RatingColumn, Qt::AscendingOrder);
    // The rating is the number modulo 7: 392 and 399 give 0, 393 gives 1, 394 gives 2, 395 gives
    // 3, 39 and 396 give 4, 390 and 397 give 5, 391 and 398 give 6.
    QCOMPARE(rows(),
             (QStringList{"Site 392", "Site 399", "Site 393", "Site 394", "Site 395", "Site 39",
                          "Site 396", "Site 390", "Site 397", "Site 391", "Site 398"}));
    // A changed rating takes its place when the list is sorted again.
    LocationRecord changed = stored("http://site39.example/");
    changed.rating = 0;
    QCOMPARE(locations().put(changed), NoError);
    // put stores the record in the table; updateRecord hands the same record to the list's model.
    list()->locationModel()->updateRecord(changed);
    list()->orderByHeading(LocationListModel::RatingColumn, Qt::AscendingOrder);
    // Site 39 falls from rating 4 to 0 and joins 392 and 399, ahead of them by description.
    QCOMPARE(rows().mid(0, 3), (QStringList{"Site 39", "Site 392", "Site 399"}));
}

QTEST_MAIN(TestBrowseCORVAL)
#include "test_browse_corval.moc"
