/*
 * Checks that the locations table gives its records in the order asked for, whichever way they are
 * read. Before each test, init fills a new store with 41 records and keeps copies in `all`;
 * sorted() puts such copies in order without the database, as the reference for pages, positions,
 * ids and parallel reads. The in-memory sort is compared with the order the engine gives instead.
 * The last two tests look below the results, at the query plans of the keyed reads and at the
 * stored definition of an index.
 */
#include <algorithm>
#include <set>
#include <string>

#include <sqlite3.h>

#include <QTest>

#include "data/sql_filter.h"
#include "support/store_fixture.h"

using namespace corvalle;

// Lets QTest carry a ReadOrder in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(corvalle::ReadOrder)

namespace {

int field(const char* label)
{
    return locationsLayout().fieldIndex(QString::fromLatin1(label));
}

// The order `order` gives, worked out here from the values: text compared as the keys
// compare it, then the stored order in the direction of the last term.
std::vector<LocationRecord> sorted(std::vector<LocationRecord> rows, const ReadOrder& order)
{
    // The first term on which the rows differ decides. Ids differ between rows, so the fallback on
    // them leaves no ties and std::sort has a single possible result.
    auto compare = [&order](const LocationRecord& a, const LocationRecord& b) {
        const Row ra = LocationsTable::toRow(a);
        const Row rb = LocationsTable::toRow(b);
        for (const OrderTerm& t : order) {
            const FieldValue& va = ra.values[static_cast<size_t>(t.field)];
            const FieldValue& vb = rb.values[static_cast<size_t>(t.field)];
            int c = 0;
            // A field holds the same type in both rows, so the type found in the first row also
            // picks the std::get for the second, which would throw on a mismatch.
            if (const auto* text = std::get_if<QString>(&va)) {
                const QByteArray x = text->toUtf8();
                const QByteArray y = std::get<QString>(vb).toUtf8();
                c = compareKeyText(x.constData(), int(x.size()), y.constData(), int(y.size()));
            } else {
                const qint64 x = std::get<qint64>(va);
                const qint64 y = std::get<qint64>(vb);
                // Compared rather than subtracted, since the difference of two qint64 values can
                // overflow.
                c = x < y ? -1 : x > y ? 1 : 0;
            }
            if (c != 0)
                return t.descending ? c > 0 : c < 0;
        }
        // With comments descending and then description ascending, equal rows go by rising id;
        // with last visit ascending and then rating descending, by falling id. An empty order is
        // plain rising id.
        const bool lastDescending = !order.empty() && order.back().descending;
        return lastDescending ? a.id > b.id : a.id < b.id;
    };
    std::sort(rows.begin(), rows.end(), compare);
    return rows;
}

QList<RecordId> ids(const std::vector<LocationRecord>& rows)
{
    QList<RecordId> out;
    for (const LocationRecord& r : rows)
        out << r.id;
    return out;
}

} // namespace

class TestPagedReads : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> fixture;
    // The records as added, in stored order and with their ids; tests work on copies and leave it
    // as it is.
    std::vector<LocationRecord> all;

    LocationsTable& locations() { return fixture->store.locations; }

private Q_SLOTS:
    void init();
    void cleanup();
    void pagesFollowTheOrder_data();
    void pagesFollowTheOrder();
    void headingOrdersSortedInMemory_data();
    void headingOrdersSortedInMemory();
    void parallelReadsOfManyBlocks();
    void keyedReadsSearchTheirIndex();
    void indexOfAnOlderFormIsRebuilt();
};

// Runs before every test function and every data row, so each starts from the same 41 records
// whatever the one before did to the store.
void TestPagedReads::init()
{
    fixture = std::make_unique<StoreFixture>();
    for (const char* name : {"News", "Tools", "news mirror"}) {
        CategoryRecord c;
        c.category = QString::fromLatin1(name);
        QCOMPARE(fixture->store.categories.add(c), NoError);
    }
    // Many ties, letter cases that compare equal and trailing blanks, so that every term
    // of every key has to break ties.
    const char* descriptions[] = {"alpha", "Alpha", "beta ", "BETA", "gamma", ""};
    const char* categories[] = {"News", "Tools", "news mirror"};
    const char* keywords[] = {"", "kw", "KW", "zeta"};
    // The test object outlives a single test, so the records of the last one are still here.
    all.clear();
    for (int i = 0; i < 41; ++i) {
        LocationRecord r;
        // 17 and 41 have no common factor, so each number from 0 to 40 comes up once: 0, 17, 34,
        // 10 and so on. Addresses are unique but not in stored order.
        r.location = QStringLiteral("http://site%1.example/").arg((i * 17) % 41);
        r.description = QString::fromLatin1(descriptions[i % 6]);
        r.category = QString::fromLatin1(categories[i % 3]);
        // Ratings 0 to 3 in turn; ratings 1 and 2 fall on 10 records each, which gives the 20 that
        // the rating filters keep.
        r.rating = static_cast<Rating>(i % 4);
        r.keyword = QString::fromLatin1(keywords[(i / 2) % 4]);
        r.comments = QStringLiteral("c%1").arg(i % 5);
        r.lastVisit = 1000 + (i * 7) % 9;
        QCOMPARE(locations().add(r), NoError);
        // Copied only after the add, because the checks compare by the id the record has then.
        all.push_back(r);
    }
}

void TestPagedReads::cleanup()
{
    // Without this, the assignment in init would build the next fixture while the old one still
    // existed.
    fixture.reset();
}

void TestPagedReads::pagesFollowTheOrder_data()
{
    QTest::addColumn<ReadOrder>("order");
    QTest::addColumn<bool>("filtered");
    // Data functions run before init, so the orders can come from the layout but not from the
    // fixture.
    const TableLayout& layout = locationsLayout();
    // Taking the keys from the layout means a key added there is tested without a change here,
    // once unfiltered and once filtered.
    for (size_t k = 0; k < layout.keys.size(); ++k) {
        ReadOrder order;
        for (const KeyComponent& c : layout.keys[k].components)
            order.push_back({c.field, c.descending});
        for (bool filtered : {false, true})
            QTest::addRow("%s%s", qPrintable(layout.keys[k].label), filtered ? ", filtered" : "")
                << order << filtered;
    }
    QTest::newRow("comments descending")
        << ReadOrder{{field("URL:Comments"), true}, {field("URL:Description"), false}} << false;
    QTest::newRow("last visit, then rating descending")
        << ReadOrder{{field("URL:LastVisit"), false}, {field("URL:Rating"), true}} << true;
}

void TestPagedReads::pagesFollowTheOrder()
{
    QFETCH(ReadOrder, order);
    QFETCH(bool, filtered);
    // The upper bound is exclusive: ratings 1 and 2 pass and 3 does not, as the copy_if below
    // repeats by hand.
    const SqlFilter ratedFilter = locations().valueRange(field("URL:Rating"), qint64(1), qint64(3));
    const SqlFilter* filter = filtered ? &ratedFilter : nullptr;
    std::vector<LocationRecord> kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept), [&](const LocationRecord& r) {
        return !filtered || (r.rating >= 1 && r.rating < 3);
    });
    const QList<RecordId> expected = ids(sorted(kept, order));

    QCOMPARE(locations().count(filter), qint64(expected.size()));
    // The limit of 1000 is well above the 41 records, so this one page is the whole list.
    QCOMPARE(ids(locations().readPageAt(order, filter, 0, 1000)), expected);

    // Page by page from either end, each page after the last row of the one before.
    QList<RecordId> forward, backward;
    // A null row starts at the end of the list that the flag picks. Unfiltered, 41 rows make ten
    // pages of 4 and one of 1; the empty page after them ends the loop.
    std::vector<LocationRecord> page = locations().readPage(order, filter, nullptr, true, 4);
    while (!page.empty()) {
        forward << ids(page);
        // The pointer into the old page stays good during the call, as the vector is replaced only
        // once the new page has been returned.
        page = locations().readPage(order, filter, &page.back(), true, 4);
    }
    QCOMPARE(forward, expected);
    // Rows now come last to first, also within a page, so page.back() is again the row furthest
    // along and the whole list is reversed before it is compared.
    page = locations().readPage(order, filter, nullptr, false, 3);
    while (!page.empty()) {
        backward << ids(page);
        page = locations().readPage(order, filter, &page.back(), false, 3);
    }
    std::reverse(backward.begin(), backward.end());
    QCOMPARE(backward, expected);

    // Every row's place, and a read from it.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        LocationRecord r;
        QCOMPARE(locations().getById(expected[i], r), NoError);
        // A row's place is the number of rows before it, so the row at index 7 must have 7, even
        // where its key values tie with a neighbour's.
        QCOMPARE(locations().countBefore(order, filter, r), qint64(i));
        // For the last row mid() gives a single id, so a read that runs past the end must return
        // just what is left.
        QCOMPARE(ids(locations().readPageAt(order, filter, i, 2)), expected.mid(i, 2));
    }
    QCOMPARE(locations().readIds(order, filter),
             std::vector<RecordId>(expected.begin(), expected.end()));

    // Read on connections beside this one, the filter applied to the ids or to the rows.
    for (bool asRange : {true, false}) {
        QList<RecordId> parallel;
        QStringList addresses;
        // The filter goes in as the second argument in one pass and as the third in the other, and
        // both must keep the same rows. In the unfiltered cases both are null.
        QVERIFY(locations().readInParallel(order, asRange ? filter : nullptr,
                                           asRange ? nullptr : filter, {}, [&](LocationRecord& r) {
                                               parallel << r.id;
                                               addresses << r.location.clippedText();
                                               return true;
                                           }));
        QCOMPARE(parallel, expected);
        // Ids alone would not show a row that arrived with another row's values, so the addresses
        // are compared too.
        QStringList expectedAddresses;
        for (const LocationRecord& r : sorted(kept, order))
            expectedAddresses << r.location.clippedText();
        QCOMPARE(addresses, expectedAddresses);
    }
}

// A read of many blocks keeps the order across them, stops where its taker stops it, and
// fails (reported once) when a connection beside this one cannot open what the read needs.
void TestPagedReads::parallelReadsOfManyBlocks()
{
    // The stream keeps the write lock until the flush, which has to come before the reads on other
    // connections.
    QVERIFY(locations().stream());
    for (int i = 0; i < 5000; ++i) {
        LocationRecord r;
        r.location = QStringLiteral("http://many%1.example/").arg(i);
        // 7919 and 5003 have no common factor and i stays below 5003, so no description repeats:
        // d0, d2916, d829 and so on. Reading by description therefore jumps about in the stored
        // order.
        r.description = QStringLiteral("d%1").arg((i * 7919) % 5003);
        r.category = QStringLiteral("Tools");
        QCOMPARE(locations().add(r), NoError);
    }
    QVERIFY(locations().flush());
    const ReadOrder order = locations().keyOrder(LocationsTable::K_Description);
    const std::vector<RecordId> expected = locations().readIds(order, nullptr);
    // The 41 records from init and the 5000 added here.
    QCOMPARE(expected.size(), size_t(5041));

    std::vector<RecordId> read;
    const auto keep = [&](LocationRecord& r) {
        read.push_back(r.id);
        return true;
    };
    QVERIFY(locations().readInParallel(order, nullptr, nullptr, {}, keep));
    QCOMPARE(read, expected);

    read.clear();
    // The record that brings the count to 3000 is stored before the taker returns false, so
    // exactly 3000 are kept.
    QVERIFY(!locations().readInParallel(order, nullptr, nullptr, {}, [&](LocationRecord& r) {
        read.push_back(r.id);
        return read.size() < 3000;
    }));
    QCOMPARE(read, std::vector<RecordId>(expected.begin(), expected.begin() + 3000));
    // A stop by the taker also returns false, so lastError is what tells it from a failed read.
    QCOMPARE(locations().lastError(), NoError);

    TableLayout missing = importLayout();
    // The layout names a file that is not in the data folder, so opening it beside the locations
    // has to fail before a record reaches the taker.
    missing.file.fileName = fixture->folders.data() + QStringLiteral("/absent.TPS");
    read.clear();
    QVERIFY(!locations().readInParallel(order, nullptr, nullptr, {missing}, keep));
    QVERIFY(read.empty());
    QVERIFY(locations().lastError() != NoError);
    QCOMPARE(fixture->shownTexts().size(), 1);
}

void TestPagedReads::headingOrdersSortedInMemory_data()
{
    QTest::addColumn<ReadOrder>("order");
    QTest::addColumn<int>("filter"); // 0: none, 1: half the rows, 2: one row
    const OrderTerm description{field("URL:Description")};
    const OrderTerm location{field("URL:Location")};
    const OrderTerm byRating{field("URL:Rating"), true};
    const OrderTerm keyword{field("URL:Keyword")};
    // The records leave the user name blank, so in the last case the first term ties throughout
    // and the description decides.
    const struct {
        const char* name;
        ReadOrder order;
    } cases[] = {
        {"comments descending, by description", {{field("URL:Comments"), true}, description}},
        {"last visit, by description", {{field("URL:LastVisit")}, description}},
        {"last visit descending, by rating",
         {{field("URL:LastVisit"), true}, byRating, description, location}},
        {"rating ascending, by keyword", {{field("URL:Rating")}, keyword, description, location}},
        {"keyword descending, by rating",
         {{field("URL:Keyword"), true}, byRating, description, location}},
        {"user name (all blank), by description", {{field("URL:UserName")}, description}},
    };
    // Six orders with three filters each make 18 rows.
    for (const auto& c : cases)
        for (int filter : {0, 1, 2})
            QTest::addRow("%s, filter %d", c.name, filter) << c.order << filter;
}

// The ids of a heading's order sorted in memory are those the engine's own sort gives.
void TestPagedReads::headingOrdersSortedInMemory()
{
    QFETCH(ReadOrder, order);
    QFETCH(int, filter);
    // Entry 0 has no condition. It stands for no filter below, where a null pointer is passed in
    // its place, but is passed itself when it is the other filter.
    const SqlFilter filters[] = {
        {},
        locations().valueRange(field("URL:Rating"), qint64(1), qint64(3)),
        locations().valueEquals(field("URL:Location"), all[5].location.clippedText()),
    };
    const SqlFilter* used = filter ? &filters[filter] : nullptr;
    const std::vector<RecordId> expected = locations().readIds(order, used);
    // All 41 records, the 20 rated 1 or 2, or the single one with the address of all[5].
    QCOMPARE(expected.size(), size_t(filter == 0 ? 41 : filter == 1 ? 20 : 1));
    QCOMPARE(locations().readIdsSortedFirst(order, used), expected);
    // The values kept from a read under another filter serve this one.
    TableManagerBase::KeptValues kept;
    // The other filter is the next in the array, so the values kept may cover less than the second
    // read needs or more: 20 rows before a read of 41, one before 20, and 41 before one.
    QCOMPARE(locations().readIdsSortedFirst(order, &filters[(filter + 1) % 3], &kept),
             locations().readIds(order, &filters[(filter + 1) % 3]));
    QCOMPARE(locations().readIdsSortedFirst(order, used, &kept), expected);
}

void TestPagedReads::keyedReadsSearchTheirIndex()
{
    // A set, since the same statement text may run many times and one plan for each is enough.
    std::set<std::string> statements;
    // SQLite takes a plain function pointer, so the lambda captures nothing and reaches the set
    // through the context. The text from sqlite3_sql still has its placeholders and can be
    // prepared again below.
    auto trace = [](unsigned, void* context, void* statement, void*) -> int {
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
            static_cast<std::set<std::string>*>(context)->insert(sql);
        return 0;
    };
    sqlite3* db = fixture->store.database().handle();
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, &statements);
    for (int key = 0; key < int(locationsLayout().keys.size()); ++key) {
        const ReadOrder order = locations().keyOrder(key);
        // Row 20 of 41 has 20 rows on either side, so the reads in both directions from it have
        // something to return.
        const std::vector<LocationRecord> middle = locations().readPageAt(order, nullptr, 20, 1);
        QVERIFY(!middle.empty());
        locations().readPage(order, nullptr, &middle.front(), true, 30);
        locations().readPage(order, nullptr, &middle.front(), false, 30);
        locations().countBefore(order, nullptr, middle.front());
    }
    // Taken off before the plans are stepped, or their own text would join the set while it is
    // being walked.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);

    for (const std::string& sql : statements) {
        // Searching back from position 0 can match only there, so this tests whether the text
        // starts with SELECT.
        if (sql.rfind("SELECT", 0) != 0)
            continue;
        sqlite3_stmt* plan = nullptr;
        // The statement is explained, not run, so its placeholders can stay unbound.
        QCOMPARE(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr),
                 SQLITE_OK);
        while (sqlite3_step(plan) == SQLITE_ROW) {
            // Column 3 of a plan row is its description. TEMP B-TREE in it would mean SQLite sorts
            // the rows itself instead of taking them in index order.
            const QString detail =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
            // A bounded read seeks its index; only a read from the start scans one.
            const bool bounded = sql.find(" WHERE ") != std::string::npos;
            QVERIFY2(detail.contains(QLatin1String("INDEX")) &&
                         detail.startsWith(QLatin1String(bounded ? "SEARCH" : "SCAN")) &&
                         !detail.contains(QLatin1String("TEMP B-TREE")),
                     qPrintable(QString::fromStdString(sql) + QStringLiteral(" -> ") + detail));
        }
        sqlite3_finalize(plan);
    }
}

void TestPagedReads::indexOfAnOlderFormIsRebuilt()
{
    Database& db = fixture->store.database();
    // The index put in its place has the same name but sorts on the negated rating, so a check for
    // the name alone would accept it.
    QVERIFY(db.execute(QStringLiteral("DROP INDEX main.\"Locations_URL_K_Rating\"")));
    QVERIFY(db.execute(QStringLiteral("CREATE INDEX main.\"Locations_URL_K_Rating\" ON "
                                      "\"Locations\" ((-\"Rating\"), \"Description\", "
                                      "\"Location\")")));
    // The change was made behind the store's back; closing and opening again is what gives it the
    // chance to notice.
    fixture->store.closeAll();
    QVERIFY(fixture->store.openAll());

    {
        auto stored = db.statement(QStringLiteral(
            "SELECT sql FROM main.sqlite_master WHERE name = 'Locations_URL_K_Rating'"));
        QCOMPARE(stored->step(), SQLITE_ROW);
        // The engine keeps the text of CREATE INDEX, and the form made above has no DESC, so
        // finding it proves the index was made anew.
        QVERIFY(stored->text(0).contains(QLatin1String("\"Rating\" DESC")));
    }
    const ReadOrder order = locations().keyOrder(LocationsTable::K_Rating);
    QCOMPARE(ids(locations().readPageAt(order, nullptr, 0, 1000)), ids(sorted(all, order)));
}

QTEST_GUILESS_MAIN(TestPagedReads)
#include "test_paged_reads.moc"
