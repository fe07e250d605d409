/*
 * Checks what is copied or started for a chosen field of a location, and when starting counts as a
 * visit. Each test gets a store with one location, a scripted shell that notes the requests and
 * answers with preset codes, and a prompter that notes the messages. A test calls the action with
 * the location's id, then compares the shell's requests, the messages and the lastVisit read back
 * from the store.
 */
#include <memory>

#include <QTest>

#include "data/prompter.h"
#include "data/settings.h"
#include "data/shell.h"
#include "data/store.h"
#include "locations/location_actions.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

const QString address = QStringLiteral("http://example.com/");

} // namespace

class TestLocationActions : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    ScriptedShell shell;
    RecordId id = 0;

    // Reads the record from the table anew, so a test sees what the action stored and not the copy
    // that init filled in.
    LocationRecord stored()
    {
        LocationRecord r;
        world->store.locations.getById(id, r);
        return r;
    }
    QStringList startedFiles() const
    {
        QStringList files;
        for (const auto& r : shell.requests)
            files << r.file;
        return files;
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void copyText_data();
    void copyText();
    void launchStartsTheField_data();
    void launchStartsTheField();
    void launchRefuses_data();
    void launchRefuses();
    void launchUrlRecordsTheVisitEvenWhenNothingStarts();
    void doubleClickStart_data();
    void doubleClickStart();
};

void TestLocationActions::init()
{
    world = std::make_unique<StoreFixture>();
    // The shell is a member and outlives a single test, so requests and codes left by the test
    // before are cleared here.
    shell = {};
    Shell::install(&shell);

    CategoryRecord category;
    category.category = QStringLiteral("News");
    QCOMPARE(world->store.categories.add(category), NoError);
    LocationRecord r;
    r.location = address;
    // Description and site information hold file paths so that launching them has something to
    // start. The blank in the second path checks that it reaches the shell in one piece.
    r.description = QStringLiteral("/home/me/page.html");
    r.category = QStringLiteral("News");
    r.siteInfo = QStringLiteral("/home/me/site notes.txt");
    QCOMPARE(world->store.locations.add(r), NoError);
    // The id is known once add has succeeded; the tests hand it to the actions, which work on the
    // stored record.
    id = r.id;
}

void TestLocationActions::cleanup()
{
    // The settings are shared by the whole program, and doubleClickStart changes one, so the
    // defaults are put back. The shell pointer is taken out too before the fixture goes.
    StartupSettings::current() = {};
    Shell::install(nullptr);
    world.reset();
}

void TestLocationActions::copyText_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("rating");
    QTest::addColumn<QString>("expected");

    QTest::newRow("URL") << "URL" << 0 << "http://example.com/";
    QTest::newRow("Description") << "Description" << 0 << "Daily news";
    QTest::newRow("Category") << "Category" << 0 << "News";
    QTest::newRow("Keyword") << "Keyword" << 0 << "NEWS";
    QTest::newRow("Site Information") << "Site Information" << 0 << "Front page";
    QTest::newRow("Rating 7") << "Rating" << 7 << "7";
    QTest::newRow("Rating 0") << "Rating" << 0 << "0";
    QTest::newRow("trailing blanks") << "Rating   " << 7 << "7";
    // Names are matched by exact case, so "rating" is no known entry and falls back to the
    // address, just as "Comments" does below.
    QTest::newRow("letter case matters") << "rating" << 7 << "http://example.com/";
    QTest::newRow("unknown entry") << "Comments" << 7 << "http://example.com/";
}

void TestLocationActions::copyText()
{
    QFETCH(QString, action);
    QFETCH(int, rating);
    QFETCH(QString, expected);

    LocationRecord r;
    // The trailing blanks here and in the description and site information must be gone from the
    // copied text.
    r.location = QStringLiteral("http://example.com/   ");
    r.description = QStringLiteral("Daily news  ");
    r.category = QStringLiteral("News");
    r.keyword = QStringLiteral("NEWS");
    r.siteInfo = QStringLiteral("Front page ");
    r.rating = static_cast<Rating>(rating);
    // The namespace is needed because the test slot has the same name and would be found first
    // inside the class.
    QCOMPARE(corvalle::copyText(action, r), expected);
}

void TestLocationActions::launchStartsTheField_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("started");
    QTest::addColumn<bool>("visit");

    QTest::newRow("URL") << "URL" << address << true;
    // Both this and an unknown name start the address through the fallback, but a visit is stored
    // for the exact name "URL" alone.
    QTest::newRow("url in lower case") << "url" << address << false;
    QTest::newRow("unknown entry") << "Anything" << address << false;
    QTest::newRow("Description") << "Description"
                                 << "/home/me/page.html" << false;
    QTest::newRow("Site Information") << "Site Information"
                                      << "/home/me/site notes.txt" << false;
}

void TestLocationActions::launchStartsTheField()
{
    QFETCH(QString, action);
    QFETCH(QString, started);
    QFETCH(bool, visit);

    launchAction(action, id);
    QCOMPARE(startedFiles(), QStringList{started});
    QCOMPARE(stored().lastVisit, visit ? today() : 0);
    QVERIFY(world->prompter.shown.isEmpty());
}

void TestLocationActions::launchRefuses_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Category") << "Category";
    QTest::newRow("Keyword") << "Keyword";
    QTest::newRow("Rating with trailing blanks") << "Rating  ";
}

void TestLocationActions::launchRefuses()
{
    QFETCH(QString, action);

    launchAction(action, id);
    QVERIFY(shell.requests.isEmpty());
    QCOMPARE(world->prompter.shown.size(), 1);
    // The blanks after "Rating" in the data must not stop the name from being recognised, and they
    // are dropped from the message.
    QCOMPARE(world->prompter.shown.first().text,
             "No program associated with " + action.trimmed() + ".");
    QCOMPARE(world->prompter.shown.first().caption, QStringLiteral("Error"));
    QCOMPARE(world->prompter.shown.first().icon, PromptIcon::None);
    QCOMPARE(stored().lastVisit, 0);
}

void TestLocationActions::launchUrlRecordsTheVisitEvenWhenNothingStarts()
{
    // These codes make each attempt fail; the "cannot start" row of doubleClickStart counts three
    // requests for them. The user still sees a single message.
    shell.codes = {2, 2, 0};
    launchAction(QStringLiteral("URL"), id);
    QCOMPARE(world->prompter.shown.size(), 1);
    QCOMPARE(world->prompter.shown.first().text, "Could not start " + address + ".");
    // Here the visit is stored although nothing started, while a double click that cannot start
    // leaves lastVisit at 0.
    QCOMPARE(stored().lastVisit, today());
}

void TestLocationActions::doubleClickStart_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("messages");

    // The code 42 counts as started, so no further request follows and the list is minimised.
    QTest::newRow("starts") << "Start URL" << QList<int>{42} << true << 1 << 0;
    QTest::newRow("cannot start") << "Start URL" << QList<int>{2, 2, 0} << false << 3 << 1;
    QTest::newRow("edit record") << "Edit Record" << QList<int>{} << false << 0 << 0;
}

void TestLocationActions::doubleClickStart()
{
    QFETCH(QString, setting);
    QFETCH(QList<int>, codes);
    QFETCH(bool, consumed);
    QFETCH(int, requests);
    QFETCH(int, messages);

    StartupSettings::current().doubleClickAction = setting;
    shell.codes = codes;
    bool minimised = false;
    // The callback must run exactly when the double click is consumed. With "Edit Record" it stays
    // uncalled and the result is false, which leaves the click to the caller.
    QCOMPARE(corvalle::doubleClickStart(id, [&] { minimised = true; }), consumed);
    QCOMPARE(minimised, consumed);
    QCOMPARE(stored().lastVisit, consumed ? today() : 0);
    QCOMPARE(shell.requests.size(), requests);
    QCOMPARE(world->prompter.shown.size(), messages);
}

QTEST_GUILESS_MAIN(TestLocationActions)
#include "test_location_actions.moc"
