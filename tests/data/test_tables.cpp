/*
 * Exercises a store's tables through their public calls and checks the results, the messages shown
 * and, where it matters, the bytes on disk. Qt Test runs init() before a test function or data row
 * and cleanup() after it, so the shared fixture in world starts fresh with a single category,
 * News. A typical test builds records with location(), adds them, then reads them back by id or
 * through a cursor. The fixture's prompter records messages in shown and takes queued answers,
 * which lets the tests check dialogs without a user. Tests that touch the files directly close the
 * store first and then open a second one on the same folder.
 */
#include <limits>
#include <memory>

#include <QDir>
#include <QFile>
#include <QTest>

#include "data/prompter.h"
#include "data/settings.h"
#include "data/store.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// Builds an unsaved record whose default category is the one init() creates, so insert() accepts
// it. The id stays unset here; add() fills it in on the record passed to it, which is why tests
// can use r.id right afterwards.
LocationRecord location(const QString& address, const QString& category = QStringLiteral("News"),
                        const QString& description = {}, int rating = 0)
{
    LocationRecord r;
    r.location = address;
    r.category = category;
    r.description = description;
    r.rating = static_cast<Rating>(rating);
    return r;
}

// Reads the raw bytes without text conversion, so two results can be compared byte for byte. A
// file that cannot be opened gives an empty array.
QByteArray contents(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestTables : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // Walks a cursor over the given key and lists the addresses in the order it delivers them.
    // Nothing is sorted here, so the list shows the key's own order. With from set, reading starts
    // at that key value instead of at the end of the key.
    QStringList addresses(int key, bool forward = true,
                          std::optional<LocationRecord> from = std::nullopt)
    {
        QStringList out;
        auto cursor = world->store.locations.read(key, forward, from);
        LocationRecord r;
        while (cursor.next(r))
            out << r.location.clippedText();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each data row too, so rows of one test cannot see each other's records.
        world = std::make_unique<StoreFixture>();
        // insert() refuses a location whose category is not in the categories table, so News has
        // to exist before the tests add theirs.
        world->addCategory(QStringLiteral("News"));
    }
    // Destroys the fixture before the next init(). Without this, make_unique would build the new
    // fixture while the old one still existed, because the old one is released only by the
    // assignment that follows.
    void cleanup() { world.reset(); }

    // Each row is the first address in a form that the key treats as equal, so the second record
    // must collide with it.
    void duplicateAddressIsRefused_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("same") << "http://a.example/";
        QTest::newRow("letter case") << "HTTP://A.Example/";
        QTest::newRow("trailing blanks") << "http://a.example/   ";
    }
    void duplicateAddressIsRefused()
    {
        QFETCH(QString, second);
        LocationRecord first = location(QStringLiteral("http://a.example/"));
        QCOMPARE(world->store.locations.add(first), NoError);
        LocationRecord again = location(second);
        // add() reports the duplicate through its return value alone, while insert() below returns
        // the same code and also shows a message. Checking shown between the two calls keeps their
        // effects apart.
        QCOMPARE(world->store.locations.add(again), DuplicateKeyError);
        QVERIFY(world->prompter.shown.isEmpty()); // the silent insert says nothing

        QCOMPARE(world->store.locations.insert(again), DuplicateKeyError);
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Duplicate Key Error"));
        QCOMPARE(world->prompter.shown[0].text,
                 QStringLiteral("Adding this record creates a duplicate entry for the key: "
                                "Site Location"));
        // Neither refused call may leave a record behind, so only the first one counts.
        QCOMPARE(world->store.locations.records(), 1);
    }

    // A write of some fields leaves the others as stored, whatever the record holds.
    void fieldsWrittenAlone()
    {
        LocationRecord stored = location(QStringLiteral("http://a.example/"));
        QCOMPARE(world->store.locations.add(stored), NoError);
        // Copied after add(), so it carries the stored id, which putFields() uses to find the
        // record to write.
        LocationRecord changed = stored;
        changed.description = QStringLiteral("not written");
        changed.comments = QStringLiteral("written");
        changed.siteInfo = QStringLiteral("also written");
        const TableLayout& layout = locationsLayout();
        // Fields are chosen by their index in the table layout, looked up by name. Description
        // differs in the record too but is not listed, so the read below must still return the
        // stored, empty description.
        QCOMPARE(world->store.locations.putFields(
                     changed, {layout.fieldIndex(QStringLiteral("URL:Comments")),
                               layout.fieldIndex(QStringLiteral("URL:SiteInfo"))}),
                 NoError);
        LocationRecord read;
        QCOMPARE(world->store.locations.getById(stored.id, read), NoError);
        QCOMPARE(read.description.clippedText(), stored.description.clippedText());
        QCOMPARE(read.comments.clippedText(), QStringLiteral("written"));
        QCOMPARE(read.siteInfo.clippedText(), QStringLiteral("also written"));
        // One record exists, so an id 100 higher matches none. Writing a field must then fail and
        // not create a record.
        changed.id = stored.id + 100;
        QCOMPARE(world->store.locations.putFields(changed, {0}), RecordNotFoundError);
    }

    void keysOrderRecords()
    {
        // The values make each part of the rating key decide something: 10 puts a first and 0 puts
        // c last, while b and d tie on rating 5 and on "alpha" without regard to case, so their
        // addresses settle the order.
        LocationRecord records[] = {
            location(QStringLiteral("http://c/"), QStringLiteral("News"), QStringLiteral("beta"),
                     0),
            location(QStringLiteral("http://a/"), QStringLiteral("News"), QStringLiteral("Alpha"),
                     10),
            location(QStringLiteral("http://b/"), QStringLiteral("News"), QStringLiteral("alpha"),
                     5),
            location(QStringLiteral("http://d/"), QStringLiteral("news"), QStringLiteral("Alpha"),
                     5),
        };
        for (LocationRecord& r : records)
            QCOMPARE(world->store.locations.add(r), NoError);

        QCOMPARE(addresses(LocationsTable::K_Location),
                 QStringList({"http://a/", "http://b/", "http://c/", "http://d/"}));
        // Descending rating first, then description (case-insensitive), then address.
        QCOMPARE(addresses(LocationsTable::K_Rating),
                 QStringList({"http://a/", "http://b/", "http://d/", "http://c/"}));
        // Reading backward must give the exact reverse, including the tie between b and d.
        QCOMPARE(addresses(LocationsTable::K_Rating, false),
                 QStringList({"http://c/", "http://d/", "http://b/", "http://a/"}));
        // From a key value: the first record at or after it.
        LocationRecord from;
        // No record has exactly this key. a, with rating 10, and b, with rating 5, the same
        // description and a lower address, both sort before it; the cursor therefore starts at d
        // and goes on to c.
        from.rating = 5;
        from.description = QStringLiteral("ALPHA");
        from.location = QStringLiteral("http://c/");
        QCOMPARE(addresses(LocationsTable::K_Rating, true, from),
                 QStringList({"http://d/", "http://c/"}));
    }

    // The order of every text key: letter case and trailing blanks do not count, letters
    // come before "_" as in upper case, and beyond ASCII the upper-cased texts compare.
    void keyTextOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // The expected sign of a compared with b: -1 when a sorts first, 0 when the key treats
        // them as equal, 1 when b sorts first.
        QTest::addColumn<int>("order");
        QTest::newRow("letter case") << "abc"
                                     << "ABC" << 0;
        QTest::newRow("trailing blanks") << "abc  "
                                         << "ABC" << 0;
        QTest::newRow("blank and empty") << "   "
                                         << "" << 0;
        QTest::newRow("last letter") << "abc"
                                     << "ABD" << -1;
        QTest::newRow("shorter first") << "ab"
                                       << "abc" << -1;
        // Only trailing blanks are ignored. The inner blank is compared with "B" and sorts before
        // it.
        QTest::newRow("inner blank counts") << "a b"
                                            << "ab" << -1;
        // The direction depends on upper-casing: "_" is 0x5F, above "B" at 0x42 but below "b" at
        // 0x62. Comparing lower-cased text would turn this row around.
        QTest::newRow("underscore after letters") << "x_"
                                                  << "xb" << 1;
        // The texts differ only in case until the 32nd and last character, where 6 sorts before 7.
        // A comparison that works on blocks of bytes must carry on correctly through several equal
        // ones.
        QTest::newRow("past eight equal bytes") << "https://host123.example/path/456"
                                                << "HTTPS://HOST123.EXAMPLE/PATH/457" << -1;
        // Sixteen equal characters, then G against g, then h against i. The case difference must
        // not decide the order; the letter after it must.
        QTest::newRow("case, then a difference, past a word") << "0123456789abcdefGh"
                                                              << "0123456789abcdefgi" << -1;
        QTest::newRow("accent in both cases") << "café"
                                              << "CAFÉ" << 0;
        QTest::newRow("accent after plain letter") << "café"
                                                   << "cafe" << 1;
        QTest::newRow("accented letter after Z") << "Ärger"
                                                 << "Zebra" << 1;
        // In upper case these are the UTF-8 bytes C3 89 and C3 88, so the first byte is equal and
        // the second puts é after è.
        QTest::newRow("second byte differs") << "é"
                                             << "è" << 1;
        // One character becomes two in upper case, so texts with different character counts can
        // still be equal.
        QTest::newRow("sharp s upper-cases to SS") << "straße"
                                                   << "STRASSE" << 0;
        // The dotless i takes two bytes in UTF-8 and its upper case takes one, so equal keys may
        // differ in byte length.
        QTest::newRow("dotless i upper-cases to I") << "ıx"
                                                    << "IX" << 0;
        QTest::newRow("same accent, then case, then a difference") << "Naïve x"
                                                                   << "NAïVE Y" << -1;
        QTest::newRow("accented rest with trailing blanks") << "Tür "
                                                            << "TÜR" << 0;
    }
    void keyTextOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        // Kept in named variables because compareKeyText() takes raw pointers into them. The
        // lengths passed are byte counts, not character counts.
        const QByteArray x = a.toUtf8();
        const QByteArray y = b.toUtf8();
        // Reduces the result to its sign, since the rows state a direction and not a size.
        auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
        QCOMPARE(sign(compareKeyText(x.constData(), int(x.size()), y.constData(), int(y.size()))),
                 order);
        // Swapping the arguments must reverse the sign. An ordering that fails this would make the
        // position of a record depend on which side of the comparison it was on.
        QCOMPARE(sign(compareKeyText(y.constData(), int(y.size()), x.constData(), int(x.size()))),
                 -order);
    }

    void cursorReadsBeyondOnePage()
    {
        // Starts a batch, so the 2000 adds belong to one unit of work that flush() ends, as
        // opposed to the rollback in batchRollsBackAsOne().
        world->store.locations.stream();
        for (int i = 0; i < 2000; ++i) {
            // Zero padding to five digits makes text order match number order: 7 gives site00007,
            // which sorts before site00010. The shared description makes all records tie on the
            // description itself, so the cursor must keep its place among equal values when it
            // moves to the next page.
            LocationRecord r =
                location(QStringLiteral("http://site%1/").arg(i, 5, 10, QLatin1Char('0')),
                         QStringLiteral("News"), QStringLiteral("same"));
            QCOMPARE(world->store.locations.add(r), NoError);
        }
        QVERIFY(world->store.locations.flush());
        const QStringList all = addresses(LocationsTable::K_Description);
        QCOMPARE(all.size(), 2000);
        QCOMPARE(all.first(), QStringLiteral("http://site00000/"));
        QCOMPARE(all.last(), QStringLiteral("http://site01999/"));
        // The size check alone would miss one record skipped and another read twice, since the
        // total would still be 2000. The set drops repeats and exposes that.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(),
                 2000); // no record twice across pages, which grow
    }

    void overLongValuesAreCut()
    {
        // The address is 9 + 9000 = 9009 characters and must come back as 8192; the 1500 of
        // siteInfo must come back as 1000. add() still returns NoError, so the caller gets no sign
        // of the cut.
        LocationRecord r = location(QStringLiteral("http://x/") + QString(9000, QLatin1Char('a')));
        r.siteInfo = QString(1500, QLatin1Char('s'));
        QCOMPARE(world->store.locations.add(r), NoError);
        LocationRecord stored;
        QCOMPARE(world->store.locations.getById(r.id, stored), NoError);
        QCOMPARE(stored.location.str().size(), 8192);
        QCOMPARE(stored.siteInfo.str().size(), 1000);
    }

    void categoryRuleGuardsNewLocations()
    {
        LocationRecord r = location(QStringLiteral("http://a/"), QStringLiteral("Missing"));
        QCOMPARE(world->store.locations.insert(r), FieldContentsError);
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Field contents error"));
        // The rule's message, and how to add a category.
        QVERIFY(world->prompter.shown[0].text.startsWith(
            QStringLiteral("The value of Category must be found in the Categories file.\n\n")));
        QVERIFY(world->prompter.shown[0].text.contains(QStringLiteral("New in Select Category")));
        // The category is matched by the key rules, so case and trailing blanks do not stop "NEWS
        // " from finding News. The same record can be inserted after its earlier refusal.
        r.category = QStringLiteral("NEWS  ");
        QCOMPARE(world->store.locations.insert(r), NoError);
        // A stored location stays savable when its category has gone (its visit, its test).
        r.category = QStringLiteral("Gone");
        QCOMPARE(world->store.locations.change(r), NoError);
        QCOMPARE(world->store.locations.records(), 1);
    }

    void renamingCategoryCarriesThrough()
    {
        for (int i = 0; i < 3; ++i) {
            // The first location stores the category as "news" and the others as "News", so the
            // rename has to find its children without regard to case.
            LocationRecord r = location(QStringLiteral("http://%1/").arg(i), i ? "News" : "news");
            QCOMPARE(world->store.locations.add(r), NoError);
        }
        CatHtmlRecord html;
        html.category = QStringLiteral("News");
        html.typeOfHtml = QStringLiteral("Before");
        QCOMPARE(world->store.catHtml.add(html), NoError);

        CategoryRecord news;
        // Looks the category up by key value and fills news with the stored record, including the
        // id that change() needs.
        QCOMPARE(world->store.categories.get(CategoriesTable::K_Category,
                                             CategoryRecord{0, "News", 0, {}}, news),
                 NoError);
        news.category = QStringLiteral("World");
        // One change to the parent must rewrite the category in the locations and in the category
        // HTML, which the rest of the test reads back.
        QCOMPARE(world->store.categories.change(news), NoError);

        auto cursor = world->store.locations.read(LocationsTable::K_Location);
        LocationRecord r;
        int moved = 0;
        while (cursor.next(r))
            moved += r.category == QStringLiteral("World");
        QCOMPARE(moved, 3);
        CatHtmlRecord storedHtml;
        QCOMPARE(world->store.catHtml.getById(html.id, storedHtml), NoError);
        QCOMPARE(storedHtml.category.clippedText(), QStringLiteral("World"));
    }

    void renameOntoExistingNameChangesNothing()
    {
        world->addCategory(QStringLiteral("World"));
        LocationRecord r = location(QStringLiteral("http://a/"));
        QCOMPARE(world->store.locations.add(r), NoError);
        CategoryRecord news;
        QCOMPARE(world->store.categories.get(CategoriesTable::K_Category,
                                             CategoryRecord{0, "news", 0, {}}, news),
                 NoError);
        // Differs from the existing World only in case, so it is a duplicate under the key.
        news.category = QStringLiteral("WORLD");
        // The refusal must cover the children as well. If they were moved before the parent was
        // checked, the location would now name the wrong category.
        QCOMPARE(world->store.categories.change(news), DuplicateKeyError);
        LocationRecord stored;
        QCOMPARE(world->store.locations.getById(r.id, stored), NoError);
        QCOMPARE(stored.category.clippedText(), QStringLiteral("News"));
    }

    void deletingCategoryDeletesItsChildren()
    {
        world->addCategory(QStringLiteral("Other"));
        for (int i = 0; i < 3; ++i) {
            LocationRecord r = location(QStringLiteral("http://%1/").arg(i));
            QCOMPARE(world->store.locations.add(r), NoError);
        }
        LocationRecord kept = location(QStringLiteral("http://kept/"), QStringLiteral("Other"));
        QCOMPARE(world->store.locations.add(kept), NoError);
        for (const char* type : {"Before", "After"}) {
            CatHtmlRecord html;
            // Stored in another case than the parent's name, so the delete must match its children
            // by the key rules.
            html.category = QStringLiteral("NEWS");
            html.typeOfHtml = QString::fromLatin1(type);
            QCOMPARE(world->store.catHtml.add(html), NoError);
        }
        CategoryRecord news;
        QCOMPARE(world->store.categories.get(CategoriesTable::K_Category,
                                             CategoryRecord{0, "News", 0, {}}, news),
                 NoError);
        // The answer has to be queued before erase(), which asks during the call. After No it
        // returns false and all four locations remain.
        world->prompter.answers.enqueue(No);
        QVERIFY(!world->store.categories.erase(news));
        QCOMPARE(world->store.locations.records(), 4);
        world->prompter.answers.enqueue(Yes);
        QVERIFY(world->store.categories.erase(news));
        QCOMPARE(world->prompter.shown.last().caption, QStringLiteral("Confirm Delete"));
        // Of the four locations only the one under Other remains. Both HTML records go with News,
        // and Other is the one category left.
        QCOMPARE(world->store.locations.records(), 1);
        QCOMPARE(world->store.catHtml.records(), 0);
        QCOMPARE(world->store.categories.records(), 1);
    }

    void historyComesNewestFirst()
    {
        // Deliberately out of order, so the expected list cannot come from the order of insertion.
        const int days[] = {100, 300, 200};
        for (int day : days) {
            HistoryRecord h;
            h.type = QStringLiteral("Import");
            h.fieldContents = QStringLiteral("file%1").arg(day);
            h.date = day;
            h.time = 5;
            QCOMPARE(world->store.history.add(h), NoError);
        }
        HistoryRecord other;
        other.type = QStringLiteral("Export");
        other.date = 999;
        QCOMPARE(world->store.history.add(other), NoError);

        HistoryRecord from;
        from.type = QStringLiteral("import");
        // Dates run downward within a type, so the largest possible date stands before the type's
        // own records. A default date here would start the read beyond them.
        from.date = std::numeric_limits<DayNumber>::max();
        auto cursor = world->store.history.read(HistoryTable::KeyType, true, from);
        QStringList files;
        HistoryRecord h;
        // Stops at the first record of another type. The Export record has the highest date of all
        // and must still not appear, because the type comes before the date in the key.
        while (cursor.next(h) && h.type == QStringLiteral("Import"))
            files << h.fieldContents.clippedText();
        QCOMPARE(files, QStringList({"file300", "file200", "file100"}));
    }

    void batchRollsBackAsOne()
    {
        QVERIFY(world->store.locations.stream());
        LocationRecord r = location(QStringLiteral("http://a/"));
        QCOMPARE(world->store.locations.add(r), NoError);
        // The add has already returned NoError, yet inside a batch it lasts only if the batch
        // does: rolling back leaves the table empty.
        world->store.database().rollback();
        QCOMPARE(world->store.locations.records(), 0);
    }

    void locationsAreEncryptedAndOthersPlain()
    {
        LocationRecord r = location(QStringLiteral("http://secret.example/"));
        QCOMPARE(world->store.locations.add(r), NoError);
        // Closes the files before their bytes are read, so the store no longer holds them open and
        // the copy in data can serve as the reference for the last check.
        world->store.closeAll();
        const QByteArray data = contents(world->folders.dataFile(QStringLiteral("URLDATA.TPS")));
        // An ordinary SQLite file begins with this text. The locations file must show neither it
        // nor the stored address, while the categories file below does begin with it.
        QVERIFY(!data.startsWith("SQLite format 3"));
        QVERIFY(!data.contains("secret.example"));
        QVERIFY(contents(world->folders.dataFile(QStringLiteral("URL_C.TPS")))
                    .startsWith("SQLite format 3"));

        // Another owner password cannot open it, and the file stays as it was.
        DataStore other(QStringLiteral("."), QStringLiteral("another owner password"));
        world->prompter.shown.clear();
        QCOMPARE(other.locations.open(), FileSystemError);
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("File Access Error"));
        QVERIFY(world->prompter.shown[0].text.startsWith(
            QStringLiteral("File (URLDATA.TPS) could not be opened.  Error: ")));
        // A percent sign left in the text would mean that a placeholder of the message was not
        // filled in.
        QVERIFY(!world->prompter.shown[0].text.contains(QLatin1Char('%')));
        QCOMPARE(contents(world->folders.dataFile(QStringLiteral("URLDATA.TPS"))), data);
    }

    void notADatabaseIsReportedAndLeftAlone()
    {
        // The store has to let go of the file before it is removed and replaced.
        world->store.closeAll();
        const QString path = world->folders.dataFile(QStringLiteral("URL_C.TPS"));
        QFile::remove(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        DataStore reopened;
        // Messages from the second store reach the same prompter, so the list is emptied to count
        // only what open() reports.
        world->prompter.shown.clear();
        QCOMPARE(reopened.categories.open(), FileSystemError);
        QCOMPARE(world->prompter.shown.size(), 1);
        QVERIFY(world->prompter.shown[0].text.startsWith(
            QStringLiteral("File (URL_C.TPS) could not be opened.  Error: ")));
        // A failed open must not overwrite or recreate the file, so the 4096 bytes have to be
        // unchanged.
        QCOMPARE(contents(path), QByteArray(4096, 'x'));
        QVERIFY(!reopened.categories.isOpen());
    }

    void unusableFolderIsReported()
    {
        world->store.closeAll();
        // A folder inside a plain file can be neither made nor written, even by the superuser.
        const QString blocker = world->folders.dataFile(QStringLiteral("plain-file"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        DataStore inside(blocker + QStringLiteral("/data"));
        world->prompter.shown.clear();
        // A folder that cannot be used gives AccessDeniedError, while a file that cannot be read
        // as a database gives FileSystemError in the tests above. Both use the same caption.
        QCOMPARE(inside.locations.open(), AccessDeniedError);
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("File Access Error"));
        QVERIFY(!QFile::exists(blocker + QStringLiteral("/data/URLDATA.TPS")));
    }

    void closedTableSaysFileNotOpen()
    {
        world->store.locations.close();
        LocationRecord r = location(QStringLiteral("http://a/"));
        // A closed table is not opened on demand: add() fails, and the same record can be added
        // once open() has been called.
        QCOMPARE(world->store.locations.add(r), FileNotOpenError);
        QCOMPARE(world->store.locations.open(), NoError);
        QCOMPARE(world->store.locations.open(), NoError); // opening an open table succeeds
        QCOMPARE(world->store.locations.add(r), NoError);
    }

    void importTableOpensUnderAGivenName()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("old")));
        // The name is set before open(), which then creates the table in that file and leaves none
        // under the plain name in the current folder.
        world->store.import.setFileName(QStringLiteral("old/URL_L.TPS"));
        QCOMPARE(world->store.import.open(), NoError);
        ImportRecord r;
        r.location = QStringLiteral("http://old.example/");
        r.keyword = QStringLiteral("longer than ten");
        QCOMPARE(world->store.import.add(r), NoError);
        world->store.import.close();
        QVERIFY(QFile::exists(QStringLiteral("old/URL_L.TPS")));
        QVERIFY(!QFile::exists(QStringLiteral("URL_L.TPS")));

        world->store.import.setFileName(QStringLiteral("old/URL_L.TPS"));
        QCOMPARE(world->store.import.open(), NoError);
        auto cursor = world->store.import.read(ImportTable::K_Location);
        ImportRecord stored;
        QVERIFY(cursor.next(stored));
        // The keyword field holds ten characters, so the 15 of "longer than ten" are cut to
        // "longer tha", blank included.
        QCOMPARE(stored.keyword.clippedText(), QStringLiteral("longer tha"));
    }

    void olderStructureIsUpgradedOnOpen()
    {
        world->store.closeAll();
        // Makes room for the hand-made file below; the fixture's own history table already has the
        // present structure.
        QFile::remove(world->folders.dataFile(QStringLiteral("URL_Y.TPS")));
        {
            // A history table of an older structure: no time column, version below today's.
            Database db(QStringLiteral("."), ownerPassword());
            // The tables of this file are reached through the name his in the SQL that follows.
            // The enclosing block ends the connection before the second store opens the file.
            QVERIFY(db.attach(historyFile, nullptr) == NoError);
            QVERIFY(db.execute(QStringLiteral(
                "CREATE TABLE his.History (Type TEXT, FieldContents TEXT, Date INTEGER)")));
            QVERIFY(db.execute(
                QStringLiteral("INSERT INTO his.History VALUES ('Import', 'old.htm', 5)")));
        }
        DataStore reopened;
        QCOMPARE(reopened.history.open(), NoError);
        auto cursor = reopened.history.read(storedOrder);
        HistoryRecord h;
        QVERIFY(cursor.next(h));
        QCOMPARE(h.fieldContents.clippedText(), QStringLiteral("old.htm"));
        // The old row survives the upgrade, and the column it never had reads as 0.
        QCOMPARE(h.time, 0);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"
