/*
 * Tests what becomes of a dropped shortcut file: addDroppedShortcut reads its address and adds a
 * location whose category and description come from the file's path, or returns false and adds
 * nothing. Each test starts with a new store and a Favorites folder named in the registry, since
 * the path counts from that folder when the file lies in it and from the root when it does not.
 * The tests put real files on disk, drop them by path, then look into the tables for the outcome.
 */
#include <sys/stat.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QTest>

#include "data/prompter.h"
#include "data/registry.h"
#include "data/store.h"
#include "locations/shortcut_drop.h"
#include "support/store_fixture.h"

using namespace corvalle;

class TestShortcutDrop : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    // Full path of the Favorites folder, inside the fixture's own data folder; init sets it, and
    // writeFile relies on it.
    QString favorites;

    // Writes `contents` to `relative` under the Favorites folder; its full path.
    QString writeFile(const QString& relative, const QByteArray& contents)
    {
        const QString path = favorites + QLatin1Char('/') + relative;
        // Makes the sub-folders in the relative path as well; open would not create them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(contents);
        // The QFile is destroyed on return, which closes it and writes out its buffer, so the
        // contents are on disk before the caller drops the path.
        return path;
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void drop_data();
    void drop();
    void storedAddressIsLeftAlone();
    void namedPipeIsNotOpened();
    void outsideFavoritesTheFirstFolderIsTheCategory_data();
    void outsideFavoritesTheFirstFolderIsTheCategory();
};

void TestShortcutDrop::init()
{
    world = std::make_unique<StoreFixture>();
    favorites = world->folders.data() + QStringLiteral("/My Favorites");
    // Set after the fixture is made, as the folder's path comes from it, and before any drop,
    // which needs the value to tell what lies in Favorites.
    QVERIFY(RegistryAccessor().set(
        QString::fromLatin1(RegistryAccessor::currentUser),
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Favorites"), favorites));
}

void TestShortcutDrop::cleanup()
{
    world.reset();
}

void TestShortcutDrop::drop_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("category"); // blank when nothing is added
    QTest::addColumn<QString>("description");

    // Two addresses in one file: the URL in the InternetShortcut section is the one that counts,
    // so the BASEURL above it must not end up as the location.
    const QByteArray shortcut = "[DEFAULT]\r\nBASEURL=http://other/\r\n"
                                "[InternetShortcut]\r\nURL=http://paper.example/\r\n";
    QTest::newRow("in a sub-folder") << "News/Daily Paper.url" << shortcut << "News"
                                     << "Daily Paper.url";
    QTest::newRow("directly in Favorites") << "Weather.URL" << shortcut << "Internet Explorer"
                                           << "Weather.URL";
    // Only the first folder is the category; what follows it, Tools/Site.url, stays together as
    // the description.
    QTest::newRow("deeper sub-folder") << "Links/Tools/Site.url" << shortcut << "Links"
                                       << "Tools/Site.url";
    // The contents are those of a good shortcut, so it is the file name's ending that rules it
    // out.
    QTest::newRow("not a shortcut") << "notes.txt" << shortcut << ""
                                    << "";
    QTest::newRow("no address") << "Empty.url"
                                << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n") << ""
                                << "";
}

void TestShortcutDrop::drop()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, category);
    QFETCH(QString, description);

    const QString path = writeFile(file, contents);
    QVERIFY(!path.isEmpty());
    QCOMPARE(addDroppedShortcut(path), !category.isEmpty());
    QVERIFY(world->prompter.shown.isEmpty());
    if (category.isEmpty()) {
        QCOMPARE(world->store.locations.records(), 0);
        // A refused file must not leave behind a category made for it.
        QCOMPARE(world->store.categories.records(), 0);
        return;
    }
    LocationRecord probe;
    probe.location = QStringLiteral("http://paper.example/");
    const auto added = world->store.locations.find(LocationsTable::K_Location, probe);
    QVERIFY(added);
    QCOMPARE(added->category.clippedText(), category);
    QCOMPARE(added->description.clippedText(), description);
    // The dropped file stays the user's: nothing offers to delete it with the location.
    QVERIFY(added->originalFilename.isBlank());
    QVERIFY(world->store.categories.exists(category));
}

// A named pipe dropped as "Pipe.url" is not opened (it would hold the window until someone
// writes to it): nothing is added.
void TestShortcutDrop::namedPipeIsNotOpened()
{
    const QString path = writeFile(QStringLiteral("Pipe.url"), QByteArray());
    // writeFile is used here for its folders and path; the plain file must go first, because
    // mkfifo fails when the name exists.
    QVERIFY(QFile::remove(path));
    QCOMPARE(mkfifo(QFile::encodeName(path), 0600), 0);
    QVERIFY(!addDroppedShortcut(path));
    QVERIFY(world->prompter.shown.isEmpty());
    QCOMPARE(world->store.locations.records(), 0);
}

void TestShortcutDrop::storedAddressIsLeftAlone()
{
    CategoryRecord news;
    news.category = QStringLiteral("News");
    QCOMPARE(world->store.categories.add(news), NoError);
    LocationRecord kept;
    // Differs from the dropped address only in letter case, so the drop must count it as stored
    // already and leave the record's description and spelling as they are.
    kept.location = QStringLiteral("HTTP://PAPER.EXAMPLE/");
    kept.category = QStringLiteral("News");
    kept.description = QStringLiteral("Kept");
    QCOMPARE(world->store.locations.add(kept), NoError);

    const QString path = writeFile(QStringLiteral("News/Daily Paper.url"),
                                   "[InternetShortcut]\nURL=http://paper.example/\n");
    QVERIFY(!addDroppedShortcut(path));
    QVERIFY(world->prompter.shown.isEmpty());
    QCOMPARE(world->store.locations.records(), 1);
    LocationRecord now;
    QCOMPARE(world->store.locations.getById(kept.id, now), NoError);
    QCOMPARE(now.description.clippedText(), QStringLiteral("Kept"));
    QCOMPARE(now.location.clippedText(), QStringLiteral("HTTP://PAPER.EXAMPLE/"));
}

void TestShortcutDrop::outsideFavoritesTheFirstFolderIsTheCategory_data()
{
    QTest::addColumn<QString>("leading"); // put before the file's absolute path
    QTest::newRow("absolute path") << "";
    // The file's path begins with a separator itself, so this case drops a path such as
    // //a/b/Site.url, which must give the same result as /a/b/Site.url: category a, description
    // b/Site.url.
    QTest::newRow("doubled root separator") << "/";
}

void TestShortcutDrop::outsideFavoritesTheFirstFolderIsTheCategory()
{
    QFETCH(QString, leading);
    const QString folder = world->folders.data() + QStringLiteral("/Elsewhere");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Site.url");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\nURL=http://elsewhere.example/\n");
    file.close();
    QVERIFY(path.startsWith(QLatin1Char('/')));

    QVERIFY(addDroppedShortcut(leading + path));
    const QStringList folders = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    LocationRecord probe;
    probe.location = QStringLiteral("http://elsewhere.example/");
    const auto added = world->store.locations.find(LocationsTable::K_Location, probe);
    QVERIFY(added);
    // The root's separator names no folder: the first folder of the path is the category.
    QCOMPARE(added->category.clippedText(), folders.front());
    QCOMPARE(added->description.clippedText(), folders.mid(1).join(QLatin1Char('/')));
    QVERIFY(world->store.categories.exists(folders.front()));
    // The empty part before or between the leading separators must not be taken for a folder name
    // and stored as a blank category.
    QVERIFY(!world->store.categories.exists(QString()));
}

QTEST_GUILESS_MAIN(TestShortcutDrop)
#include "test_shortcut_drop.moc"
