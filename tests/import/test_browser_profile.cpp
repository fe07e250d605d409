/*
 * Imports browser bookmarks from profiles built on the spot and checks what arrives in the store.
 * PlacesFixture makes a Firefox database and writeChromiumBookmarks a Chromium JSON file, each in
 * a temporary folder that importBrowserProfile is then pointed at. The import is given no store,
 * yet its records turn up in the one StoreFixture holds, so a fixture has to exist before the
 * import is called. The other tests cover a database locked by a writer, profiles that cannot be
 * read, and how the default Firefox profile is picked from profiles.ini.
 */
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "data/dates.h"
#include "import/browser_profile.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// Microseconds since 1970 of noon on `date`, local time, as Firefox stores its dates.
qint64 firefoxTime(const QDate& date)
{
    // Noon keeps the time well away from midnight, where a shift of an hour would turn the date
    // into its neighbour.
    return QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch() * 1000;
}

// Chromium's: microseconds since 1601, as a string.
QString chromiumTime(const QDate& date)
{
    // 11644473600 is the number of seconds from 1601 to 1970 (134774 days of 86400 seconds). The
    // result has 17 digits, more than a JSON number held as a double keeps exactly, so it has to
    // travel as a string.
    return QString::number((QDateTime(date, QTime(12, 0)).toSecsSinceEpoch() + 11644473600) *
                           1000000);
}

// Both profile builders write this day and the data rows expect it back as a day number, so it is
// stated once.
const QDate visitDay(2026, 3, 1);

// A Firefox profile's places.sqlite with the columns the import reads, in write-ahead-log
// mode and kept open (never checkpointed), as a running browser keeps it: the bookmarks
// are only in places.sqlite-wal.
class PlacesFixture {
public:
    // Leaves the connection open on return, since closing it would let SQLite move the log into
    // places.sqlite and remove the very state the tests need.
    explicit PlacesFixture(const QString& folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("places.sqlite"));
        if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
            qFatal("cannot create %s", qPrintable(path));
        // Type 2 rows are folders and type 1 rows point through fk at a place. Bookmark 20 lies in
        // Cakes (11), inside Recipes (10), inside the menu (2). Rows 32 and 33 only attach the
        // tags 30 and 31 to place 1, row 22 is a saved search with a place: address, and row 24
        // names a parent, 99, that has no row. That leaves 20, 21, 23 and 24: the four bookmarks
        // the tests expect to be stored.
        exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
             "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT,"
             " last_visit_date INTEGER);"
             "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER,"
             " parent INTEGER, title TEXT, dateAdded INTEGER, guid TEXT);"
             "INSERT INTO moz_bookmarks (id, type, parent, title, guid) VALUES"
             " (1, 2, 0, '', 'root________'), (2, 2, 1, 'menu', 'menu________'),"
             " (3, 2, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 'tags', 'tags________'),"
             " (10, 2, 2, 'Recipes', 'recipesguid1'), (11, 2, 10, 'Cakes', 'cakesguid123'),"
             " (30, 2, 4, 'baking', 'bakingtag123'), (31, 2, 4, 'sweet', 'sweettag1234');"
             "INSERT INTO moz_places (id, url, title) VALUES"
             " (1, 'https://cakes.example/', NULL), (2, 'https://news.example/', 'News'),"
             " (3, 'place:sort=8&maxResults=10', 'Recent Tags'),"
             " (4, 'https://soup.example/', 'Leek Soup'), (5, 'https://orphan.example/', NULL);"
             "INSERT INTO moz_bookmarks (id, type, fk, parent, title) VALUES"
             " (20, 1, 1, 11, ''), (21, 1, 2, 3, 'Daily Headlines'), (22, 1, 3, 2, 'Tags'),"
             " (23, 1, 4, 10, NULL), (32, 1, 1, 30, NULL), (33, 1, 1, 31, NULL),"
             " (24, 1, 5, 99, 'Lost and found');"
             "CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY, keyword TEXT UNIQUE,"
             " place_id INTEGER, post_data TEXT);"
             "INSERT INTO moz_keywords (id, keyword, place_id) VALUES (1, 'dn', 2);");
        // The time depends on the local zone, so it is computed and bound here instead of being
        // written into the SQL above. Only place 2 gets a visit; the others keep NULL, which the
        // rows expect as day 0.
        sqlite3_stmt* visit = nullptr;
        sqlite3_prepare_v2(db_, "UPDATE moz_places SET last_visit_date = ?1 WHERE id = 2", -1,
                           &visit, nullptr);
        sqlite3_bind_int64(visit, 1, firefoxTime(visitDay));
        sqlite3_step(visit);
        sqlite3_finalize(visit);
    }
    // The tests declare the temporary folder before this fixture, so the database is closed before
    // its folder is deleted.
    ~PlacesFixture() { sqlite3_close(db_); }

    void exec(const char* sql)
    {
        char* error = nullptr;
        // Ends the whole run, because a fixture that is only half built would look like a failure
        // of the import.
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("fixture SQL failed: %s", error);
    }

private:
    // Owned by this object: opened in the constructor, closed in the destructor.
    sqlite3* db_ = nullptr;
};

// A bookmark node with only the members common to all of them; callers insert the dates they need
// afterwards.
QJsonObject chromiumUrl(const QString& name, const QString& address)
{
    return {{QStringLiteral("type"), QStringLiteral("url")},
            {QStringLiteral("name"), name},
            {QStringLiteral("url"), address}};
}

// Folders nest by passing one folder's node among the children of another.
QJsonObject chromiumFolder(const QString& name, const QJsonArray& children)
{
    return {{QStringLiteral("type"), QStringLiteral("folder")},
            {QStringLiteral("name"), name},
            {QStringLiteral("children"), children}};
}

// Writes three bookmarks: one directly in the bar, one in the folder Tools inside the bar, one
// under the other bookmarks. The synced folder is empty and must add nothing.
void writeChromiumBookmarks(const QString& folder)
{
    QJsonObject search =
        chromiumUrl(QStringLiteral("Search Engine"), QStringLiteral("https://search.example/"));
    // The date a bookmark was added is no visit: the row for this address expects a last visit of
    // 0.
    search.insert(QStringLiteral("date_added"), QStringLiteral("13300000000000000"));
    QJsonObject code =
        chromiumUrl(QStringLiteral("Code Hosting"), QStringLiteral("https://git.example/?a=1&b=2"));
    // This is the date that does count as the last visit, so only this bookmark expects visitDay.
    code.insert(QStringLiteral("date_last_used"), chromiumTime(visitDay));
    const QJsonObject roots{
        {QStringLiteral("bookmark_bar"),
         chromiumFolder(QStringLiteral("Bookmarks bar"),
                        {search, chromiumFolder(QStringLiteral("Tools"), {code})})},
        {QStringLiteral("other"),
         chromiumFolder(QStringLiteral("Other bookmarks"),
                        {chromiumUrl(QStringLiteral("Weather Report"),
                                     QStringLiteral("https://weather.example/"))})},
        {QStringLiteral("synced"), chromiumFolder(QStringLiteral("Mobile bookmarks"), {})}};
    const QJsonObject bookmarks{{QStringLiteral("roots"), roots}, {QStringLiteral("version"), 1}};
    QFile file(QDir(folder).filePath(QStringLiteral("Bookmarks")));
    // The file is closed when it goes out of scope at the end of this function, so everything is
    // on disk before the import opens it.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(bookmarks).toJson()) < 0)
        qFatal("cannot write Bookmarks");
}

// Looks a record up through the location key, for which only the address has to be filled in.
// Gives nothing when the address is not stored, which the locked database test relies on.
std::optional<LocationRecord> stored(DataStore& store, const QString& address)
{
    LocationRecord probe;
    probe.location = address;
    return store.locations.find(LocationsTable::K_Location, probe);
}

// With this method the tests expect a keyword drawn from the description where the browser
// supplies none: "Leek Soup" gives "Soup", "Weather Report" gives "Weather".
CategoryAssignment bestGuess()
{
    CategoryAssignment how;
    how.method = CategoryMethod::MakeBestGuess;
    return how;
}

} // namespace

// Lets a Browser travel in a QVariant, as the test data columns need. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Browser)

class TestBrowserProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each bookmark under its nearest folder, the built-in folders by their shown names;
    // tag entries and saved searches are no bookmarks of their own.
    void importsWithBestGuess_data()
    {
        QTest::addColumn<Browser>("browser");
        // The total for the whole profile, not for the row: 4 in every Firefox row and 3 in every
        // Chromium row, since each row imports the full profile and then looks at one address.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<DayNumber>("lastVisit");

        const DayNumber visited = dayOfDate(visitDay);
        // The bookmark's title is empty and its place has none, so the description stays empty. It
        // carries two tags, baking and sweet, and the first becomes the keyword.
        QTest::newRow("firefox nested folder, first tag as keyword")
            << Browser::Firefox << 4 << "https://cakes.example/"
            << "Cakes"
            << ""
            << "baking" << 0;
        // The keyword table gives place 2 the keyword "dn", which must win over a word taken from
        // "Daily Headlines".
        QTest::newRow("firefox toolbar, last visit, its own keyword over the guess")
            << Browser::Firefox << 4 << "https://news.example/"
            << "Bookmarks Toolbar"
            << "Daily Headlines"
            << "dn" << visited;
        // Bookmark 23 has a NULL title, so the title of its place is used instead.
        QTest::newRow("firefox place title when untitled")
            << Browser::Firefox << 4 << "https://soup.example/"
            << "Recipes"
            << "Leek Soup"
            << "Soup" << 0;
        // A missing parent must not lose the bookmark: it lands under Other Bookmarks.
        QTest::newRow("firefox bookmark whose folder row is gone")
            << Browser::Firefox << 4 << "https://orphan.example/"
            << "Other Bookmarks"
            << "Lost and found"
            << "Found" << 0;
        QTest::newRow("chromium bar") << Browser::Chromium << 3 << "https://search.example/"
                                      << "Bookmarks bar"
                                      << "Search Engine"
                                      << "Engine" << 0;
        QTest::newRow("chromium nested folder, last use")
            << Browser::Chromium << 3 << "https://git.example/?a=1&b=2"
            << "Tools"
            << "Code Hosting"
            << "Hosting" << visited;
        QTest::newRow("chromium other") << Browser::Chromium << 3 << "https://weather.example/"
                                        << "Other bookmarks"
                                        << "Weather Report"
                                        << "Weather" << 0;
    }
    void importsWithBestGuess()
    {
        QFETCH(Browser, browser);
        StoreFixture f;
        QTemporaryDir profile;
        // Optional because only the Firefox rows need it. It lives to the end of the test, so both
        // imports read a database that is still open elsewhere.
        std::optional<PlacesFixture> places;
        if (browser == Browser::Firefox)
            places.emplace(profile.path());
        else
            writeChromiumBookmarks(profile.path());

        const ImportOutcome outcome = importBrowserProfile(browser, profile.path(), bestGuess());
        QCOMPARE(outcome.status, ImportOutcome::Completed);
        QTEST(outcome.stored, "stored");
        // A completed import must not have shown any message.
        QVERIFY(f.prompter.shown.isEmpty());
        QFETCH(QString, address);
        const std::optional<LocationRecord> r = stored(f.store, address);
        QVERIFY(r);
        QTEST(r->category.clippedText(), "category");
        QTEST(r->description.clippedText(), "description");
        QTEST(r->keyword.clippedText(), "keyword");
        QTEST(r->lastVisit, "lastVisit");

        // Imported again, every bookmark is one stored already.
        const ImportOutcome again = importBrowserProfile(browser, profile.path(), bestGuess());
        QCOMPARE(again.stored, 0);
        // The second run has to count all of them as known, so the total of the first run is the
        // number expected here too.
        QTEST(again.alreadyStored, "stored");
    }

    // A browser holding its database in a write transaction: what it committed is read from
    // the copy, the write in progress is not.
    void readsLockedDatabaseFromCopy()
    {
        StoreFixture f;
        QTemporaryDir profile;
        PlacesFixture places(profile.path());
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The two rows
        // stay uncommitted while the import runs, so bookmark 40 must not be seen.
        places.exec("BEGIN IMMEDIATE;"
                    "INSERT INTO moz_places (id, url) VALUES (9, 'https://pending.example/');"
                    "INSERT INTO moz_bookmarks (id, type, fk, parent) VALUES (40, 1, 9, 2);");

        const ImportOutcome outcome =
            importBrowserProfile(Browser::Firefox, profile.path(), bestGuess());
        QCOMPARE(outcome.status, ImportOutcome::Completed);
        // The four committed bookmarks, although they too are only in the log.
        QCOMPARE(outcome.stored, 4);
        QVERIFY(!stored(f.store, QStringLiteral("https://pending.example/")));
        places.exec("ROLLBACK;");
    }

    void unreadableProfileIsRefused_data()
    {
        QTest::addColumn<Browser>("browser");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        // Names a folder that was never made; the empty name in the rows below stands for the
        // temporary folder itself, which exists but holds no files.
        QTest::newRow("firefox, no such folder") << Browser::Firefox << "no-such-profile"
                                                 << "does not exist";
        QTest::newRow("firefox, no places.sqlite")
            << Browser::Firefox << ""
            << "could not be read (The profile has no places.sqlite)";
        QTest::newRow("chromium, no Bookmarks") << Browser::Chromium << ""
                                                << "could not be read";
    }
    void unreadableProfileIsRefused()
    {
        QFETCH(Browser, browser);
        QFETCH(QString, folder);
        StoreFixture f;
        QTemporaryDir empty;
        const QString profile = QDir(empty.path()).filePath(folder);
        const ImportOutcome outcome = importBrowserProfile(browser, profile, bestGuess());
        QCOMPARE(outcome.status, ImportOutcome::Refused);
        QCOMPARE(f.prompter.shown.size(), 1);
        QFETCH(QString, message);
        QVERIFY2(f.prompter.shown[0].text.contains(message), qPrintable(f.prompter.shown[0].text));
        // A refused import must leave the store untouched.
        QCOMPARE(f.store.locations.records(), qint64(0));
    }

    // Without a profile the message names the folder looked in.
    void missingDefaultProfileNamesTheFolder()
    {
        StoreFixture f;
        QTemporaryDir home;
        const QByteArray previous = qgetenv("HOME");
        // Points the search at an empty home folder, since an empty profile argument makes the
        // import look for the default one itself.
        qputenv("HOME", home.path().toLocal8Bit());
        const ImportOutcome outcome = importBrowserProfile(Browser::Firefox, {}, bestGuess());
        // Put back before the first check: a failing QCOMPARE returns from the function and would
        // leave the later tests with the wrong home folder.
        qputenv("HOME", previous);
        QCOMPARE(outcome.status, ImportOutcome::Refused);
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text,
                 QStringLiteral("No Firefox profile was found in %1/.mozilla/firefox.")
                     .arg(home.path()));
    }

    // The default profile: the one an installation names, else the one marked Default.
    void defaultFirefoxProfile_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("profile");
        // Profile1 carries Default=1, yet the Install section names the other profile, and that is
        // the one that has to win.
        QTest::newRow("install section")
            << "[Profile1]\nName=default\nIsRelative=1\nPath=abc.default\nDefault=1\n\n"
               "[Profile0]\nName=default-release\nIsRelative=1\nPath=xyz.default-release\n\n"
               "[Install4F96D1932A9F858E]\nDefault=xyz.default-release\nLocked=1\n"
            << "xyz.default-release";
        // Without an Install section the mark decides, even though the marked profile is not the
        // first listed.
        QTest::newRow("marked default")
            << "[Profile0]\nIsRelative=1\nPath=one\n\n[Profile1]\nIsRelative=1\nPath=two\n"
               "Default=1\n"
            << "two";
        QTest::newRow("none") << ""
                              << "";
    }
    void defaultFirefoxProfile()
    {
        QFETCH(QString, ini);
        QFETCH(QString, profile);
        QTemporaryDir home;
        // Only this folder and profiles.ini are made, not the profile folders, so the answer has
        // to come from the ini text alone.
        const QString firefox = home.filePath(QStringLiteral(".mozilla/firefox"));
        QDir().mkpath(firefox);
        QFile file(firefox + QStringLiteral("/profiles.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini.toUtf8());
        // Closing writes out what is still buffered; the lookup opens the file by its own path.
        file.close();
        // An ini file that names no profile must give an empty string, not the bare Firefox
        // folder.
        QCOMPARE(defaultProfileFolder(Browser::Firefox, home.path()),
                 profile.isEmpty() ? QString() : firefox + QLatin1Char('/') + profile);
    }
};

QTEST_GUILESS_MAIN(TestBrowserProfile)
#include "test_browser_profile.moc"
