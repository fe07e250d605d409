/*
 * Checks the way from a folder of favorites to stored locations, mostly on a `FavoritesTree`
 * written to disk for the test. `listFavorites` walks the folder and gives paths with addresses,
 * `favoritesFind` turns one such entry into category, description and notes, and `importFavorites`
 * stores the results and reports what it passed over. The expected numbers come from that tree: of
 * its twelve files two are hidden or system files, ten are listed, and seven of those have an
 * address and can be stored. Several tests import a second time to show that nothing is stored
 * twice.
 */
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include "data/ini_file.h"
#include "data/registry.h"
#include "favorites/favorites_folder.h"
#include "favorites/favorites_import.h"
#include "favorites/internet_shortcut.h"
#include "favorites/list_shortcuts.h"
#include "favorites_tree.h"
#include "support/store_fixture.h"
#include "support/test_folders.h"

using namespace corvalle;

// The tests share no members: each builds the folders or store it needs as local objects, which go
// away when it returns. A slot ending in `_data` supplies the rows for the slot of the same name
// without that ending.
class TestFavorites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void folderComesFromTheRegistry();
    void shortcutAddress_data();
    void shortcutAddress();
    void listsTheTree();
    void folderSettingIsNormalised_data();
    void folderSettingIsNormalised();
    void unreadableShortcutIsNamed();
    void fileTooLargeForAShortcutIsNamed();
    void folderPartsGiveTheCategory_data();
    void folderPartsGiveTheCategory();
    void importsByEachMethod_data();
    void importsByEachMethod();
    void badInputIsStoredOnce();
};

// Checks the default first, since it applies just as long as the registry holds no folder. The
// test never creates the folder it sets, so the setting is returned without a need for it to
// exist.
void TestFavorites::folderComesFromTheRegistry()
{
    TestFolders folders;
    QCOMPARE(favoritesFolder(), QDir::homePath() + QStringLiteral("/Favorites"));

    const QString folder = QStringLiteral("/srv/shared/Favorites of a long path");
    QVERIFY(RegistryAccessor().set(
        QString::fromLatin1(RegistryAccessor::currentUser),
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Favorites"), folder));
    QCOMPARE(favoritesFolder(), folder);
}

void TestFavorites::shortcutAddress_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("address");

    // The `URL` in the first section must be ignored. The address has an equals sign and a comma
    // of its own, so it has to be taken whole after the first `=`.
    QTest::newRow("among other sections")
        << QByteArray("[DEFAULT]\r\nURL=http://wrong/\r\n[InternetShortcut]\r\n"
                      "URL=http://example.com/a?b=c,d\r\nIconIndex=1\r\n")
        << "http://example.com/a?b=c,d";
    // A missing entry and a file without sections both give an empty address, not an error.
    QTest::newRow("no URL entry") << QByteArray("[InternetShortcut]\r\nIconIndex=1\r\n") << "";
    QTest::newRow("not an INI file") << QByteArray("just some text\n") << "";
}

void TestFavorites::shortcutAddress()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, address);

    TestFolders folders;
    QFile file(folders.dataFile(QStringLiteral("Example.url")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closing writes the buffered bytes to disk, which has to happen before the function opens the
    // file by name.
    file.close();
    // The namespace is needed: inside this class the bare name would find the test slot itself.
    QCOMPARE(corvalle::shortcutAddress(file.fileName()), address);
}

// Every file but the hidden and system ones, once each though a folder links back to the
// top, sorted by relative path.
void TestFavorites::listsTheTree()
{
    TestFolders folders;
    const FavoritesTree tree(folders.dataFile(QStringLiteral("Favorites")));

    QStringList lines;
    // Path and address go into one line with a tab between them, so a single comparison covers
    // order, names and addresses.
    for (const ShortcutEntry& entry : listFavorites(tree.root).entries)
        lines << entry.path + QLatin1Char('\t') + entry.address;
    // Files without an address are listed too, with nothing after the tab. The order is
    // case-sensitive, capitals first, so "Links/Tools" comes before "Links/my". The accented
    // address is stored in its file as the single byte E9 of the Windows code page and has to
    // arrive as a proper character.
    const QStringList expected{
        QStringLiteral("Computers and Internet/Programming/Code.url\thttp://code.example/"),
        QStringLiteral("Docs/Editor.desktop\t"),
        QStringLiteral("Docs/Manual.desktop\thttp://manual.example/"),
        QStringLiteral("Docs/No address.url\t"),
        QStringLiteral("Docs/notes.txt\t"),
        QStringLiteral("Fourteen chars/A second folder with a name long enough to be "
                       "cut/Deep.url\thttp://deep.example/"),
        QStringLiteral("Links/Caf\u00e9.URL\thttp://example.com/caf\u00e9"),
        QStringLiteral("Links/Tools/Site.url\thttp://tools.example/site"),
        QStringLiteral("Links/my.url.example.url\thttp://my.example/"),
        QStringLiteral("Weather.url\thttp://weather.example/"),
    };
    QCOMPARE(lines, expected);
}

void TestFavorites::folderSettingIsNormalised_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("folder");

    // The expected folders are built from the home folder of whoever runs the test, so no row
    // depends on a particular user.
    const QString home = QDir::homePath();
    QTest::newRow("trailing separator") << "/srv/Favorites/"
                                        << "/srv/Favorites";
    QTest::newRow("doubled separators") << "/srv//Favorites"
                                        << "/srv/Favorites";
    QTest::newRow("the home folder") << "~" << home;
    QTest::newRow("under the home folder") << "~/Favorites/" << home + "/Favorites";
    // The one trailing separator that has to stay: without it the path would be empty.
    QTest::newRow("the root") << "/"
                              << "/";
}

void TestFavorites::folderSettingIsNormalised()
{
    QFETCH(QString, setting);
    QFETCH(QString, folder);
    QCOMPARE(normalisedFolder(setting), folder);
}

// What the listing passes over is named: files and folders it cannot read, and the folder
// links it does not follow.
void TestFavorites::unreadableShortcutIsNamed()
{
    // Root reads files and folders whatever their permissions, so nothing below would be
    // unreadable.
    if (geteuid() == 0)
        QSKIP("every file is readable to root");
    StoreFixture f;
    const FavoritesTree tree(f.folders.dataFile(QStringLiteral("Favorites")));
    tree.write("Links/Locked.url", "[InternetShortcut]\nURL=http://locked.example/\n");
    // An empty set takes away all permissions. The file's name can still be listed, as that
    // depends on its folder, but opening it fails.
    QFile::setPermissions(tree.root + QStringLiteral("/Links/Locked.url"), {});
    tree.write("Private/Secret.url", "[InternetShortcut]\nURL=http://secret.example/\n");
    // Here the folder itself is closed, so its contents cannot be seen and the report can name the
    // folder but not Secret.url.
    QFile::setPermissions(tree.root + QStringLiteral("/Private"), {});
    // Opens the folder again on every way out, including an early return from a failed check. It
    // is declared after `f` and therefore runs before `f` is destroyed. The locked file needs no
    // such step, since deleting a file depends on the permissions of its folder.
    const auto unlock = qScopeGuard([&tree] {
        QFile::setPermissions(tree.root + QStringLiteral("/Private"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    const FavoritesImportOutcome outcome = importFavorites(tree.root, ImportRequest());
    QCOMPARE(outcome.unreadable, QStringList{QStringLiteral("Links/Locked.url")});
    QCOMPARE(outcome.unreadableFolders, QStringList{QStringLiteral("Private")});
    QCOMPARE(outcome.linkedFolders, QStringList{QStringLiteral("Links/Back to the top")});
    // The parts of the message come in a fixed order: files, folders, then links. The other tests
    // show that a part with nothing to report is left out.
    QCOMPARE(favoritesCompletionMessage(outcome),
             QStringLiteral("7 bookmark(s) imported. 1 shortcut file(s) could not be read: "
                            "Links/Locked.url. 1 folder(s) could not be read: Private. 1 linked "
                            "folder(s) were not followed: Links/Back to the top."));
}

void TestFavorites::fileTooLargeForAShortcutIsNamed()
{
    StoreFixture f;
    const FavoritesTree tree(f.folders.dataFile(QStringLiteral("Favorites")));
    // Each holds its address first, then a comment that fills it to its size.
    const auto shortcutOf = [](qint64 size) {
        // The opening text has 46 bytes, and the filler makes up the rest: a size of 100 gets 54
        // times `x`. `size` must therefore be at least 46.
        QByteArray bytes("[InternetShortcut]\nURL=http://large.example/\n;");
        return bytes.append(QByteArray(size - bytes.size(), 'x'));
    };
    tree.write("Big/At the limit.url", shortcutOf(IniFile::sizeLimit));
    // One byte more than its neighbour, so the pair fixes the limit exactly: a file of `sizeLimit`
    // bytes is still read.
    tree.write("Big/Over the limit.url", shortcutOf(IniFile::sizeLimit + 1));

    const ShortcutListing listing = listFavorites(tree.root);
    QCOMPARE(listing.tooLarge, QStringList{QStringLiteral("Big/Over the limit.url")});
    // The text for a missing entry differs from an empty address, so the checks can tell a file
    // that is not listed from one that is listed without an address.
    const auto addressOf = [&listing](const QString& path) {
        for (const ShortcutEntry& entry : listing.entries)
            if (entry.path == path)
                return entry.address;
        return QStringLiteral("(not listed)");
    };
    QCOMPARE(addressOf(QStringLiteral("Big/At the limit.url")),
             QStringLiteral("http://large.example/"));
    // The address stands at the very start of the file, so an empty one shows that a file over the
    // limit is not read in part either. It is still listed.
    QCOMPARE(addressOf(QStringLiteral("Big/Over the limit.url")), QString());

    // The import goes on past it and says so at the end.
    const FavoritesImportOutcome outcome = importFavorites(tree.root, ImportRequest());
    // Eight are the seven of the plain tree and the file exactly at the limit.
    QCOMPARE(favoritesCompletionMessage(outcome),
             QStringLiteral("8 bookmark(s) imported. 1 linked folder(s) were not followed: "
                            "Links/Back to the top. 1 file(s) larger than 1 MB are not "
                            "shortcuts: Big/Over the limit.url."));
}

void TestFavorites::folderPartsGiveTheCategory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name"); // a desktop link's own name
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("description");

    // A shortcut directly in the top folder has no folder name to offer, so it gets this fixed
    // category.
    QTest::newRow("top folder") << "Weather.url"
                                << ""
                                << "Internet Explorer"
                                << "Weather";
    QTest::newRow("two short folders") << "Links/Tools/Site.url"
                                       << ""
                                       << "Links: Tools"
                                       << "Site";
    QTest::newRow("three short folders") << "A/B/C/Site.url"
                                         << ""
                                         << "A: B: C"
                                         << "Site";
    // Folder names are joined with a colon and a space until the category is long enough.
    // "Computers and Internet" has 22 characters and takes no second name, whereas "Fourteen
    // chars" in the next row has 14 and does.
    QTest::newRow("15 characters take no more") << "Computers and Internet/Programming/Site.url"
                                                << ""
                                                << "Computers and Internet"
                                                << "Site";
    // The 14 characters, the separator of 2 and 34 characters of the second name make exactly 50,
    // which ends the category in the middle of a word.
    QTest::newRow("cut to 50")
        << "Fourteen chars/A second folder with a name long enough to be cut/Deep.url"
        << ""
        << "Fourteen chars: A second folder with a name long e"
        << "Deep";
    // The description ends at the first ".url" in the file name, not at the last, so
    // "my.url.example.url" leaves "my".
    QTest::newRow("cut before the first .url") << "my.url.example.url"
                                               << ""
                                               << "Internet Explorer"
                                               << "my";
    QTest::newRow("any case") << "Links/Site.URL"
                              << ""
                              << "Links"
                              << "Site";
    // A name given in the desktop file is taken as it stands: its ".url" is not cut off, unlike
    // that of a file name.
    QTest::newRow("a desktop link by its name") << "Docs/manual-v2.desktop"
                                                << "User manual.url"
                                                << "Docs"
                                                << "User manual.url";
    QTest::newRow("a desktop link without a name") << "Docs/Manual.DESKTOP"
                                                   << ""
                                                   << "Docs"
                                                   << "Manual";
}

// Works on strings alone, with a folder that the test does not create, so the rows need no files
// on disk.
void TestFavorites::folderPartsGiveTheCategory()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, description);

    const ScanFind find = favoritesFind(QStringLiteral("/home/u/Favorites"),
                                        {path, QStringLiteral("http://example.com/"), name});
    QCOMPARE(find.heading, category);
    QCOMPARE(find.description, description);
    QCOMPARE(find.originalFilename, QStringLiteral("/home/u/Favorites/") + path);
    // Both spaces after the colon belong to the stored text.
    QCOMPARE(find.siteInfo, QStringLiteral("HTML:  Original link - ") + path);
}

void TestFavorites::importsByEachMethod_data()
{
    // The method travels as an `int`, which QTest handles without a metatype declaration, and is
    // cast back in the test.
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("siteCategory");
    QTest::addColumn<QString>("weatherCategory");

    QTest::newRow("best guess") << int(CategoryMethod::MakeBestGuess) << "Links: Tools"
                                << "Internet Explorer";
    QTest::newRow("selected") << int(CategoryMethod::SelectedCategory) << "Chosen"
                              << "Chosen";
    // The question picks "Asked" for the weather and takes the proposal for the rest.
    QTest::newRow("ask") << int(CategoryMethod::AskForEachUrl) << "Links: Tools"
                         << "Asked";
}

// Imports the same tree under each way of choosing a category and looks up single locations by
// address. It then imports once more to show that known addresses are not added again, even when
// the second run uses another method than the first.
void TestFavorites::importsByEachMethod()
{
    QFETCH(int, method);
    QFETCH(QString, siteCategory);
    QFETCH(QString, weatherCategory);

    StoreFixture f;
    f.addCategory(QStringLiteral("Chosen"));
    f.addCategory(QStringLiteral("Asked"));
    const FavoritesTree tree(f.folders.dataFile(QStringLiteral("Favorites")));

    ImportRequest request;
    request.categories.method = CategoryMethod(method);
    // Set for every row, so the rows that use another method also show that it has no effect
    // there.
    request.categories.selectedCategory = QStringLiteral("Chosen");
    QStringList asked;
    // Notes each question and answers it. The list is captured by reference so that the number of
    // questions can be checked after the import.
    request.categories.ask = [&asked](const LocationRecord& location, const QString& proposal) {
        asked << location.location.clippedText();
        if (proposal == QLatin1String("Internet Explorer"))
            return CategoryAnswer{CategoryAnswer::Picked, QStringLiteral("Asked")};
        return CategoryAnswer{};
    };

    // The slash added here must not show up in the stored file name, which is checked below with a
    // single separator.
    const FavoritesImportOutcome outcome = importFavorites(tree.root + "/", request);
    // Seven of the ten listed files have an address; the other three are passed over without being
    // reported as unreadable.
    QCOMPARE(outcome.import.stored, 7);
    QVERIFY(outcome.unreadable.isEmpty());
    // The callback is set in every row but must be called just for the asking method, once for
    // each location stored.
    QCOMPARE(asked.size(), method == int(CategoryMethod::AskForEachUrl) ? 7 : 0);

    // When nothing is found the probe itself comes back, with empty category and description, so
    // the comparisons below fail with a readable value instead of using an empty optional.
    const auto stored = [&f](const char* address) {
        LocationRecord probe;
        probe.location = QString::fromUtf8(address);
        return f.store.locations.find(LocationsTable::K_Location, probe).value_or(probe);
    };
    const LocationRecord site = stored("http://tools.example/site");
    QCOMPARE(site.category.clippedText(), siteCategory);
    QCOMPARE(site.description.clippedText(), QStringLiteral("Site"));
    QCOMPARE(site.originalFilename.clippedText(),
             tree.root + QStringLiteral("/Links/Tools/Site.url"));
    QCOMPARE(site.siteInfo.clippedText(),
             QStringLiteral("HTML:  Original link - Links/Tools/Site.url"));
    QCOMPARE(stored("http://weather.example/").category.clippedText(), weatherCategory);
    QCOMPARE(stored("http://example.com/caf\u00e9").description.clippedText(),
             QStringLiteral("Caf\u00e9"));
    QCOMPARE(stored("http://manual.example/").description.clippedText(),
             QStringLiteral("User manual")); // the desktop link's own name
    // For "Links: Tools" this shows that the import creates the category, as the test adds just
    // "Chosen" and "Asked".
    QVERIFY(f.store.categories.exists(siteCategory));

    // The same tree again adds nothing.
    request.categories.method = CategoryMethod::MakeBestGuess;
    const FavoritesImportOutcome again = importFavorites(tree.root, request);
    QCOMPARE(favoritesCompletionMessage(again),
             QStringLiteral("0 bookmark(s) imported. 1 linked folder(s) were not followed: "
                            "Links/Back to the top."));
    QCOMPARE(f.store.locations.records(), qint64(7));
}

// Files a real tree may hold that are no tidy shortcut: each is listed once, whatever it
// holds and whatever its name, and a second import stores nothing again.
void TestFavorites::badInputIsStoredOnce()
{
    StoreFixture f;
    const QString root = f.folders.dataFile(QStringLiteral("Favorites"));
    const FavoritesTree tree(root);
    // 20 characters of host and 4980 of path make an address of 5000.
    const QByteArray longAddress = "http://long.example/" + QByteArray(4980, 'a');
    tree.write("Odd/Long.url", "[InternetShortcut]\r\nURL=" + longAddress + "\r\n");
    QByteArray binary;
    // Since 7 and 256 have no common factor, 256 steps produce every byte value once, and 4096
    // bytes hold the whole range 16 times, with zero bytes and line ends among them.
    for (int i = 0; i < 4096; ++i)
        binary += char(i * 7 % 256);
    tree.write("Odd/Binary.url", binary);
    tree.write("Odd/Binary.dat", binary);
    // A folder that contains a link to itself would be walked without end if links were followed.
    QFile::link(root + QStringLiteral("/Odd"), root + QStringLiteral("/Odd/Itself"));
    // A name in another code page: its bytes are not UTF-8, and it is named unreadable.
    struct RawFile {
        QByteArray name;
        ~RawFile() { ::unlink(name.constData()); }
    } const codePageName{QFile::encodeName(root) + "/Odd/Caf\xe9.url"};
    // Created with the system call because the name is not valid UTF-8, and a `QString` cannot
    // carry its bytes unchanged. `RawFile` unlinks it by the same raw bytes at the end of the
    // test, before `f` is destroyed.
    const int fd = ::open(codePageName.name.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    const FavoritesImportOutcome first = importFavorites(root, ImportRequest());
    // The seven of the plain tree and the long address. The binary files hold no address, and the
    // file with the odd name cannot be opened.
    QCOMPARE(first.import.stored, 8);
    // The byte that cannot be decoded appears as the replacement character. Encoding that name
    // again gives other bytes than those on disk, so opening it fails and the file is named as
    // unreadable.
    QCOMPARE(first.unreadable, QStringList{QStringLiteral("Odd/Caf\uFFFD.url")});
    QCOMPARE(importFavorites(root, ImportRequest()).import.stored, 0);
    QCOMPARE(f.store.locations.records(), qint64(8));

    const ShortcutListing listing = listFavorites(root);
    QStringList paths;
    for (const ShortcutEntry& entry : listing.entries)
        paths << entry.path;
    // `removeDuplicates` returns how many entries it took out, so 0 means that no path was listed
    // twice, in spite of the two folder links.
    QCOMPARE(paths.removeDuplicates(), 0);
    // Files without a usable address still belong in the listing, the unreadable one under its
    // replaced name.
    for (const char* path : {"Odd/Binary.dat", "Odd/Binary.url", "Odd/Caf\uFFFD.url"})
        QVERIFY2(paths.contains(QString::fromUtf8(path)), path);
    LocationRecord probe;
    probe.location = QString::fromLatin1(longAddress);
    // The lookup uses the full address of 5000 characters and has to find the stored record by it.
    QVERIFY(f.store.locations.find(LocationsTable::K_Location, probe));
}

QTEST_GUILESS_MAIN(TestFavorites)
#include "test_favorites.moc"
