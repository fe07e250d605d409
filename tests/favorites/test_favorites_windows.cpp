/*
 * Runs the Favorites import (Read_IE_URLs) and the link validation (ValidateIELinks) as windows
 * inside a frame. Each test points the Shell Folders registry entry at a folder it has prepared,
 * opens a window directly or through its command, and lets the event loop run until the window
 * closes or changes its title. Questions and messages land in world->prompter, so an answer has to
 * be queued before the step that asks for it. Results are then read from the store, from child
 * widgets found by object name, or from the status bar.
 */
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "data/browse_registry.h"
#include "data/events.h"
#include "data/ini_file.h"
#include "data/registry.h"
#include "data/settings.h"
#include "favorites/read_ie_urls.h"
#include "favorites/validate_ie_links.h"
#include "favorites_tree.h"
#include "import/import_main.h"
#include "import/import_settings.h"
#include "linkcheck/curl_http_session.h"
#include "shell/frame.h"
#include "shell/window_starters.h"
#include "support/click_button.h"
#include "support/http_test_server.h"
#include "support/open_frame.h"
#include "support/store_fixture.h"
#include "widgets/single_instance.h"

using namespace corvalle;

namespace {

void setFavoritesFolder(const QString& folder)
{
    // A failing QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test goes on. Tests call this before they create a window.
    QVERIFY(RegistryAccessor().set(
        QString::fromLatin1(RegistryAccessor::currentUser),
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Favorites"), folder));
}

// The rows of a shortcut list as "path<TAB>address".
QStringList rows(QWidget* window)
{
    // The window must still be open and own a tree with this object name, since the result is used
    // unchecked. Only top-level items are read, in list order; an entry without an address ends in
    // a bare tab, as "Links/notes.txt\t" does.
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("shortcuts"));
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + QLatin1Char('\t') + list->topLevelItem(i)->text(1);
    return out;
}

// Reads a label by its object name; a label of that name must exist in the window.
QString line(QWidget* window, const char* name)
{
    return window->findChild<QLabel*>(QLatin1String(name))->text();
}

} // namespace

class TestFavoritesWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    std::unique_ptr<OpenFrame> program; // the runs' windows open in its frame, as from its menu

    // Runs `act` on every modal window that shows while the test runs.
    void onEveryModal(std::function<void(QWidget*)> act)
    {
        // A modal window blocks the test function in its own event loop, so only a timer can reach
        // it. The timer is a child of program->pollers and goes on ticking until that is
        // destroyed.
        auto* poll = new QTimer(program->pollers.get());
        connect(poll, &QTimer::timeout, [act] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
                act(modal);
        });
        // At 5 ms a window is usually seen on several ticks, so `act` must cope with repeated
        // calls for the same one.
        poll->start(5);
    }

    // Shows `window` in the frame as its command would, and waits until it has closed.
    template <class W> void runToClose(W* window, int timeoutMs = 20000)
    {
        // QPointer turns null when the window is deleted, so the wait below ends on its
        // destruction; a window that was merely hidden would run into the timeout. As the macro
        // returns from this helper only, the caller's later checks still run after a timeout.
        const QPointer<W> open(window);
        showChildWindow(program->frame->mdiArea(), window);
        QTRY_VERIFY_WITH_TIMEOUT(!open, timeoutMs);
    }

    qint64 stored() const { return world->store.locations.records(); }

private Q_SLOTS:
    void initTestCase() { registerWindowStarters(); }
    void init()
    {
        // Made anew for each test function and each data row, which is why the tests can compare
        // absolute counts of prompts and records.
        world = std::make_unique<StoreFixture>();
        program = std::make_unique<OpenFrame>();
    }
    void cleanup()
    {
        // The frame goes first, with its windows and poll timers, while the store and the prompter
        // they may use still exist.
        program.reset();
        world.reset();
    }

    // The Import window's "Internet Explorer..." asks, opens "Loading URLs..." with the
    // method shown, and closes; the tree is filed by its folders and the count shown.
    void importWindowStartsTheImport()
    {
        const FavoritesTree tree(world->folders.dataFile(QStringLiteral("Favorites")));
        // The folder has a trailing slash here and none in takesTheImportWindowsMethod; both
        // expect "Links/Back to the top" as the relative path in the closing message.
        setFavoritesFolder(tree.root + QLatin1Char('/'));
        const QPointer<QWidget> importWindow = new ImportMain;
        showChildWindow(program->frame->mdiArea(), importWindow);
        // The button is picked by its caption; the choice is checked in the ini file once the
        // window has closed.
        for (QRadioButton* button : importWindow->findChildren<QRadioButton*>())
            if (button->text() == QLatin1String("Make Best Guess"))
                QTest::mouseClick(button, Qt::LeftButton);
        // Queued before the click because the question is asked during it: the prompt is compared
        // right afterwards, without waiting.
        world->prompter.answers.enqueue(Yes);
        clickButton(importWindow, QStringLiteral("Internet Explorer..."));

        QCOMPARE(world->prompter.shown.size(), 1);
        // Refers into the list of prompts, so it is used only before the import adds its second
        // one; a growing list may move its entries.
        const Prompt& question = world->prompter.shown[0];
        QCOMPARE(question.caption, QStringLiteral("Import from IE"));
        QCOMPARE(question.text, QStringLiteral("This process will copy all of your Microsoft "
                                               "Internet Explorer bookmarks in the Corvalle "
                                               "database.  Do you wish to proceed?"));
        QCOMPARE(question.icon, PromptIcon::Question);
        QCOMPARE(question.defaultButton, No);
        QTRY_VERIFY(!importWindow);
        QCOMPARE(IniFile(corvalIniPath()).value("Import", "Categories"),
                 QStringLiteral("Make Best Guess"));

        // Looked up without a wait: the loading window must already be in the frame when the
        // Import window has gone.
        const QPointer<Read_IE_URLs> loading = program->frame->findChild<Read_IE_URLs*>();
        QVERIFY(loading);
        QCOMPARE(loading->windowTitle(), QStringLiteral("Loading URLs..."));
        QTRY_VERIFY_WITH_TIMEOUT(!loading, 10000);
        // Two prompts in all, the opening question and the closing message.
        QCOMPARE(world->prompter.shown.size(), 2);
        QCOMPARE(world->prompter.shown[1].caption, QStringLiteral("Complete"));
        QCOMPARE(world->prompter.shown[1].text,
                 QStringLiteral("7 bookmark(s) imported. 1 linked folder(s) were not followed: "
                                "Links/Back to the top."));
        // One record for each bookmark; the linked folder adds none.
        QCOMPARE(stored(), qint64(7));
        QVERIFY(world->store.categories.exists(QStringLiteral("Links: Tools")));
        QTRY_VERIFY(program->list.notices > 0);
    }

    void declinedImportOpensNothing()
    {
        world->prompter.answers.enqueue(No);
        // Declining makes no window, so start() returns null, and the question stays the only
        // prompt.
        QCOMPARE(Read_IE_URLs::start(), nullptr);
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(stored(), qint64(0));
    }

    // Twenty entries a tick, each tick committed: another connection sees them while the
    // window goes on; the exit button then keeps them, without a message.
    void importsTwentyATick()
    {
        const QString root = world->folders.dataFile(QStringLiteral("Favorites"));
        // Two digits keep name order equal to number order; unpadded, "Site 10" would sort before
        // "Site 2". At twenty a tick the 45 files take three ticks: 20, 20 and 5.
        for (int i = 0; i < 45; ++i)
            FavoritesTree::writeFile(
                root + QStringLiteral("/Many/Site %1.url").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("[InternetShortcut]\nURL=http://site%1.example/\n")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .toUtf8());
        setFavoritesFolder(root);

        // The other imports pass 0. Here the window has to stand still at 20 entries while the
        // checks below run, before the second tick.
        const QPointer<Read_IE_URLs> window = new Read_IE_URLs(300);
        showChildWindow(program->frame->mdiArea(), window);
        // Read before the event loop has run a tick, so the opening text is still there; after the
        // first tick the same label names an address.
        QCOMPARE(line(window, "textLine"), QStringLiteral("Loading locations from:"));
        auto* bar = window->findChild<QProgressBar*>();
        // The value must be seen while it is 20: once the second tick has moved it on, this
        // comparison could not succeed any more.
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 20, 5000);
        QCOMPARE(bar->maximum(), 45);
        QCOMPARE(line(window, "folder"), root);
        // Counting starts at 00, so the twentieth entry is site19.
        QCOMPARE(line(window, "textLine"), QStringLiteral("Loading http://site19.example/"));
        const QStringList shown = rows(window);
        // The list holds all 45 files although only 20 are stored so far: it is filled ahead of
        // the loading.
        QCOMPARE(shown.size(), 45);
        QCOMPARE(shown.first(), QStringLiteral("Many/Site 00.url\thttp://site00.example/"));
        DataStore other(world->folders.data());
        QVERIFY(other.locations.open() == NoError);
        QCOMPARE(other.locations.records(), qint64(20));

        QTest::mouseClick(window->findChild<QAbstractButton*>(QStringLiteral("exit")),
                          Qt::LeftButton);
        QTRY_VERIFY(!window);
        // Still 20: leaving neither runs another tick nor takes back the committed ones.
        QCOMPARE(stored(), qint64(20));
        QVERIFY(world->prompter.shown.isEmpty());
        QTRY_VERIFY(program->list.notices > 0);
    }

    // The method and category the Import window left in its settings; the Favorites import
    // takes any method that is neither "S" nor "A" for the best guess, and asks only about
    // the shortcuts.
    void takesTheImportWindowsMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("siteCategory");
        QTest::addColumn<int>("questions");
        QTest::newRow("best guess") << "Make Best Guess"
                                    << "Links: Tools" << 0;
        QTest::newRow("selected") << "Selected Category"
                                  << "Chosen" << 0;
        QTest::newRow("another letter") << "Guess"
                                        << "Links: Tools" << 0;
        // Seven questions, one for each bookmark in the tree.
        QTest::newRow("ask, taking the best guess") << "Ask for Each URL"
                                                    << "Links: Tools" << 7;
    }
    void takesTheImportWindowsMethod()
    {
        QFETCH(QString, method);
        QFETCH(QString, siteCategory);
        QFETCH(int, questions);
        // Added and named in the settings for every row, so the rows that expect "Links: Tools"
        // also show that the other methods ignore it.
        world->addCategory(QStringLiteral("Chosen"));
        const FavoritesTree tree(world->folders.dataFile(QStringLiteral("Favorites")));
        setFavoritesFolder(tree.root);
        ImportSettings settings;
        settings.categories = method;
        settings.category = QStringLiteral("Chosen");
        writeImportSettings(settings);
        QStringList proposals;
        onEveryModal([&proposals](QWidget* modal) {
            if (modal->windowTitle() != QLatin1String("Category Assignment"))
                return;
            // The proposal is noted before the click that ends the window. A window still up at
            // the next tick would be noted twice and push the count past seven.
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->text().startsWith(QLatin1String("Best Guess:")))
                    proposals << label->text();
            clickButton(modal, QStringLiteral("&Use Best Guess"));
        });

        runToClose(new Read_IE_URLs(0));
        QCOMPARE(proposals.size(), questions);
        // Without questions the list is empty, and first() needs an entry.
        if (questions > 0)
            QCOMPARE(proposals.first(), QStringLiteral("Best Guess:  Computers and Internet"));
        QCOMPARE(world->prompter.shown.last().text,
                 QStringLiteral("7 bookmark(s) imported. 1 linked folder(s) were not followed: "
                                "Links/Back to the top."));
        // The lookup goes by the location key, so the probe needs no other field.
        LocationRecord probe;
        probe.location = QStringLiteral("http://tools.example/site");
        const auto site = world->store.locations.find(LocationsTable::K_Location, probe);
        QVERIFY(site);
        QCOMPARE(site->category.clippedText(), siteCategory);
        QCOMPARE(site->description.clippedText(), QStringLiteral("Site"));
    }

    // Every file tested, from the last to the first; the failed ones stay, the files without
    // an address among them. Nothing is written.
    void validationListsTheInvalidOnes()
    {
        HttpTestServer server;
        server.route("/ok", HttpTestServer::page("<title>Fine</title>"));
        // No status line is given here, unlike for /broken below: it is the page's text that says
        // 404.
        server.route("/gone", HttpTestServer::page("<h1>404 Not Found</h1>"));
        const QString root = world->folders.dataFile(QStringLiteral("Check"));
        // Kept as bytes to compare with the file at the end, line endings included.
        const QByteArray fine = "[InternetShortcut]\r\nURL=" + server.url("/ok").toUtf8() + "\r\n";
        FavoritesTree::writeFile(root + "/Fine.url", fine);
        FavoritesTree::writeFile(root + "/Links/Gone.url",
                                 "[InternetShortcut]\r\nURL=" + server.url("/gone").toUtf8());
        FavoritesTree::writeFile(root + "/Links/notes.txt", "text");
        // A dead server says so by its status, whatever its page holds; a file address is
        // no link the test can fetch.
        server.route("/broken", HttpTestServer::page("<h1>Sorry</h1>", "HTTP/1.1 500 Oops"));
        FavoritesTree::writeFile(root + "/A broken.url",
                                 "[InternetShortcut]\r\nURL=" + server.url("/broken").toUtf8());
        FavoritesTree::writeFile(root + "/Links/Local.url",
                                 "[InternetShortcut]\r\nURL=file:///etc/hostname\r\n");
        setFavoritesFolder(root);

        auto* window = new ValidateIELinks(std::make_unique<CurlHttpSession>(), 0);
        QCOMPARE(window->windowTitle(), QStringLiteral("Validating URLs"));
        showChildWindow(program->frame->mdiArea(), window);
        // Unlike the import, a finished validation stays open to show its list, so the wait is for
        // the new title instead of the closing.
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Invalid URLs"), 20000);
        // Four of the five files; Fine.url passed and has left the list.
        QCOMPARE(rows(window), QStringList({"A broken.url\t" + server.url("/broken"),
                                            "Links/Gone.url\t" + server.url("/gone"),
                                            QStringLiteral("Links/Local.url\tfile:///etc/hostname"),
                                            QStringLiteral("Links/notes.txt\t")}));
        QCOMPARE(line(window, "folder"), root);
        // The first entry is tested last: the status bar says what the list says of it.
        QCOMPARE(program->frame->statusBar()->currentMessage(),
                 "Failed: " + server.url("/broken") + " (HTTP/1.1 500 Oops)");
        // The window was created directly, so not even the command's opening question was asked.
        QVERIFY(world->prompter.shown.isEmpty());
        QCOMPARE(stored(), qint64(0));
        QFile file(root + "/Fine.url");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fine);
    }

    // Cancel in a Link Test window closes the validation at once: the last entry was
    // tested first, the cancelled one second, the first never.
    void cancelEndsTheValidation()
    {
        HttpTestServer server;
        server.route("/a", HttpTestServer::page("<title>A</title>"));
        server.route("/slow", HttpTestServer::slowPage("<title>Late</title>"));
        server.route("/c", HttpTestServer::page("<title>C</title>"));
        const QString root = world->folders.dataFile(QStringLiteral("Check"));
        const auto shortcut = [&](const char* name, const QByteArray& path) {
            FavoritesTree::writeFile(root + "/" + name,
                                     "[InternetShortcut]\nURL=" + server.url(path).toUtf8());
        };
        // Tested backwards these go C, B, A, which puts the slow page second, with one entry still
        // to come.
        shortcut("A.url", "/a");
        shortcut("B.url", "/slow");
        shortcut("C.url", "/c");
        setFavoritesFolder(root);
        QStringList tested;
        onEveryModal([&](QWidget* linkTest) {
            const QString address = linkTest->findChild<QLabel*>()->text();
            // The poll meets one Link Test window several times; skipping an address equal to the
            // last one leaves one entry per test.
            if (tested.isEmpty() || tested.last() != address)
                tested << address;
            if (address == server.url("/slow"))
                clickButton(linkTest, QStringLiteral("Cancel"));
        });

        runToClose(new ValidateIELinks(std::make_unique<CurlHttpSession>(), 20));
        // /c must be caught by the poll at least once to appear here, and /a must not appear at
        // all.
        QCOMPARE(tested, QStringList({server.url("/c"), server.url("/slow")}));
        QVERIFY(world->prompter.shown.isEmpty());
        QCOMPARE(stored(), qint64(0));
    }

    // Tools > "Validate Internet Explorer Links" asks first; an empty tree ends at once.
    void frameCommandStartsTheValidation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(No);
        QTest::newRow("Yes") << int(Yes);
    }
    void frameCommandStartsTheValidation()
    {
        QFETCH(int, answer);
        const QString root = world->folders.dataFile(QStringLiteral("Empty"));
        // The folder has to exist: an empty one ends with an empty list, a missing one with a
        // message and a closed window.
        QVERIFY(QDir().mkpath(root));
        setFavoritesFolder(root);
        world->prompter.answers.enqueue(static_cast<PromptButton>(answer));
        // Matches the full captions, ampersands included, and looks only at direct entries of the
        // Tools menu. The pointer stays null if nothing matches.
        QAction* command = nullptr;
        for (QAction* menu : program->frame->menuBar()->actions())
            if (menu->text() == QLatin1String("&Tools"))
                for (QAction* item : menu->menu()->actions())
                    if (item->text() == QLatin1String("Validate &Internet Explorer Links"))
                        command = item;
        QVERIFY(command);
        command->trigger();

        QCOMPARE(world->prompter.shown.size(), 1);
        const Prompt& question = world->prompter.shown[0];
        QCOMPARE(question.caption, QStringLiteral("Import from IE"));
        QVERIFY(question.text.startsWith(
            QStringLiteral("This process will provide a list of your Microsoft Internet "
                           "Explorer bookmarks that are no longer valid.")));
        QCOMPARE(question.defaultButton, No);
        auto* window = program->frame->findChild<ValidateIELinks*>();
        // Checked both ways: a window after Yes, none after No.
        QCOMPARE(window != nullptr, answer == Yes);
        if (window) {
            QTRY_COMPARE(window->windowTitle(), QStringLiteral("Invalid URLs"));
            QVERIFY(rows(window).isEmpty());
        }
    }

    // A folder that does not exist is said so, and the window closes having done nothing.
    void missingFolderIsSaid_data()
    {
        QTest::addColumn<bool>("validation");
        QTest::newRow("import") << false;
        QTest::newRow("validation") << true;
    }
    void missingFolderIsSaid()
    {
        QFETCH(bool, validation);
        // Stored with a trailing slash, while the message names the folder without it.
        setFavoritesFolder(QStringLiteral("/nonexistent/Favorites/"));
        if (validation)
            runToClose(new ValidateIELinks(std::make_unique<CurlHttpSession>(), 0));
        else
            runToClose(new Read_IE_URLs(0));
        // One prompt only: the windows are created directly, past the command's question. Both use
        // the caption "Import from IE".
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Import from IE"));
        QCOMPARE(world->prompter.shown[0].text,
                 QStringLiteral("The Favorites folder /nonexistent/Favorites does not exist."));
        QCOMPARE(stored(), qint64(0));
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFavoritesWindows)
#include "test_favorites_windows.moc"
