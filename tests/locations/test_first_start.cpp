/*
 * Tests the panel that browse windows show while the store holds no location. Before each test a
 * new store, a home folder with Chromium bookmarks and a program frame are made, in that order. A
 * test opens a window in the frame's MDI area, finds the panel by object name and its buttons by
 * caption, and clicks them. The outcome is read from the prompts shown, the record count, the
 * windows that open and the panel's visibility.
 */
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include "import/import_main.h"
#include "locations/browse_categories_and_url.h"
#include "locations/browse_corval.h"
#include "locations/location_list_view.h"
#include "shell/window_starters.h"
#include "support/chromium_home.h"
#include "support/next_dialog.h"
#include "support/open_frame.h"
#include "support/store_fixture.h"
#include "widgets/single_instance.h"

using namespace corvalle;

namespace {

// One folder with one address in it, so the import must report 1 URL and leave one record in the
// store.
const QByteArray chromiumBookmarks =
    "{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"name\": \"Reading\", "
    "\"children\": [{\"type\": \"url\", \"name\": \"Long Reads\", "
    "\"url\": \"https://read.example/\"}]}}}";

QWidget* panelOf(QWidget* window)
{
    return window->findChild<QWidget*>(QStringLiteral("firstStart"));
}

QStringList buttonTexts(QWidget* panel)
{
    QStringList texts;
    for (const QPushButton* button : panel->findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

// Compares the whole caption and returns null when no button has it. The tests click the result
// unchecked, so a caption changed in the panel must be changed in them too.
QPushButton* button(QWidget* panel, const QString& text)
{
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    std::unique_ptr<ChromiumHome> home;
    std::unique_ptr<OpenFrame> program;

    template <class W> W* open()
    {
        auto* window = new W;
        showChildWindow(program->frame->mdiArea(), window);
        return window;
    }

private Q_SLOTS:
    void initTestCase() { registerWindowStarters(); }
    void init()
    {
        world = std::make_unique<StoreFixture>();
        // A home with Chromium's default profile and no Firefox profile.
        home = std::make_unique<ChromiumHome>(chromiumBookmarks);
        program = std::make_unique<OpenFrame>();
    }
    void cleanup()
    {
        // Torn down in the reverse of the order in init(), so the frame is gone before the store
        // is.
        program.reset();
        home.reset();
        world.reset();
    }

    // An empty store offers the browsers found, a file and a first location; importing the
    // browser's bookmarks says so and the panel goes as the list fills.
    void emptyStoreOffersTheWaysInUntilALocationExists()
    {
        auto* window = open<BrowseCORVAL>();
        QWidget* panel = panelOf(window);
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(buttonTexts(panel),
                 (QStringList{"Import from Chromium", "Import a file...", "New Location"}));

        QTest::mouseClick(button(panel, "Import from Chromium"), Qt::LeftButton);
        QCOMPARE(world->shownTexts(), QStringList{"1 URL(s) imported."});
        QCOMPARE(world->store.locations.records(), qint64(1));
        // Polled rather than checked once, because the panel may hide only after the event loop
        // has run again.
        QTRY_VERIFY(!panel->isVisible());
        QCOMPARE(window->findChild<LocationListView*>()->model()->rowCount(), 1);
    }

    void importAFileOpensTheImportWindow()
    {
        auto* window = open<BrowseCORVAL>();
        QTest::mouseClick(button(panelOf(window), "Import a file..."), Qt::LeftButton);
        QTRY_VERIFY(program->frame->findChild<ImportMain*>());
    }

    void newLocationOpensTheForm()
    {
        world->addCategory(QStringLiteral("Reading"));
        auto* window = open<BrowseCORVAL>();
        QString title;
        // Set up before the click, since the title is compared straight after it with no wait: the
        // dialog must have been answered by the time the click returns.
        onNextDialog([&title](QDialog* form) {
            title = form->windowTitle();
            form->reject();
        });
        QTest::mouseClick(button(panelOf(window), "New Location"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("New Location"));
        QVERIFY(panelOf(window)->isVisible()); // cancelled: still nothing stored
    }

    // The category view shows the same panel; a store with a location shows none, also
    // while a find or a category shows no row.
    void shownOnlyWhileTheStoreIsEmpty()
    {
        QVERIFY(panelOf(open<BrowseCategoriesAndURL>())->isVisible());

        world->addLocation(QStringLiteral("https://kept.example/"), QStringLiteral("Kept"));
        QVERIFY(!panelOf(open<BrowseCategoriesAndURL>())->isVisible());
        auto* browse = open<BrowseCORVAL>();
        QVERIFY(!panelOf(browse)->isVisible());
        QTest::keyClicks(browse->findChild<QLineEdit*>(QStringLiteral("find")), "nothing-like-it");
        // The list has no rows while the store still has its one record, so the hidden panel
        // checked next shows that the store decides, not the rows in view.
        QCOMPARE(browse->findChild<LocationListView*>()->model()->rowCount(), 0);
        QVERIFY(!panelOf(browse)->isVisible());
    }
};

QTEST_MAIN(TestFirstStart)
#include "test_first_start.moc"
