/*
 * Tests the search over stored locations: how typed text splits into words, which locations hold
 * them all, and whether the built text still agrees with a record. A LocationSearchText is filled
 * from the locations table before it is asked for matches, either at once with build or by
 * repeated buildStep calls. Its matches are record ids, which are looked up again to compare
 * addresses. The long-table test checks them against a plain scan of every record's
 * searchableText.
 */
#include <algorithm>
#include <memory>

#include <QTest>

#include "locations/location_search.h"
#include "support/store_fixture.h"

using namespace corvalle;

// The fixture is filled once, in initTestCase, and shared by the tests that read it, so its two
// locations must stay unchanged; a test that alters a record alters a copy.
class TestLocationSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> fixture;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { fixture.reset(); }
    void words_data();
    void words();
    void matching_data();
    void matching();
    void heldTextFollowsTheRecord();
    void longTableReadInSteps();
};

void TestLocationSearch::words_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("words"); // in any order

    QTest::newRow("none") << "  \t " << QStringList{};
    QTest::newRow("blanks of any kind part words")
        << QStringLiteral(" daily\tpaper\u00a0news\u3000x ")
        << QStringList{"daily", "paper", "news", "x"};
    QTest::newRow("letter case folded beyond ASCII")
        << QStringLiteral("ÉCOLE Straẞe ΣΟΦΊΑ") << QStringList{"straße", "σοφία", "école"};
    // The literal is split because a hex escape takes in every hex digit after it: \x01b in one
    // piece would be the single character 0x1b, and the b would be lost.
    QTest::newRow("control characters dropped") << QStringLiteral("we\x01"
                                                                  "b")
                                                << QStringList{"web"};
}

void TestLocationSearch::words()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, words);
    QStringList found;
    for (const QByteArray& word : findWords(typed))
        found << QString::fromUtf8(word);
    found.sort();
    words.sort();
    QCOMPARE(found, words);
}

void TestLocationSearch::matching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found"); // addresses

    // The locations are those of matching(): see there.
    QTest::newRow("description, any letter case")
        << "DAILY" << QStringList{"http://paper.example/"};
    QTest::newRow("every word, in any order, in any field")
        << "garden daily" << QStringList{"http://paper.example/"};
    QTest::newRow("a word that is nowhere leaves none") << "daily weather" << QStringList{};
    // exam lies inside example in both addresses. The results are compared unsorted, so they must
    // come in the order in which initTestCase adds the locations.
    QTest::newRow("part of a word, and of the address")
        << "exam" << QStringList{"http://paper.example/", "http://ecole.example/"};
    QTest::newRow("keyword and category") << "ref hobby" << QStringList{"http://paper.example/"};
    QTest::newRow("comments beyond ASCII") << "ÉCOLE" << QStringList{"http://ecole.example/"};
    // The description ends in paper and the comments begin with garden, so a text that joined
    // fields with nothing between them could match here.
    QTest::newRow("no word spans two fields") << "papergarden" << QStringList{};
    QTest::newRow("custom fields and site information are not searched")
        << "secret" << QStringList{};
}

// Two locations: one holds a word in each searched field, one a word beyond ASCII.
void TestLocationSearch::initTestCase()
{
    fixture = std::make_unique<StoreFixture>();
    fixture->addCategory(QStringLiteral("Hobby"));
    LocationRecord paper;
    paper.location = QStringLiteral("http://paper.example/");
    paper.description = QStringLiteral("Daily paper");
    paper.category = QStringLiteral("Hobby");
    paper.keyword = QStringLiteral("ref");
    paper.comments = QStringLiteral("garden pages");
    paper.custom1 = QStringLiteral("secret");
    paper.siteInfo = QStringLiteral("secret");
    fixture->addLocation(paper);
    LocationRecord ecole;
    ecole.location = QStringLiteral("http://ecole.example/");
    ecole.description = QStringLiteral("School");
    ecole.category = QStringLiteral("Hobby");
    ecole.comments = QStringLiteral("une école de musique");
    fixture->addLocation(ecole);
}

void TestLocationSearch::matching()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    LocationSearchText search;
    QVERIFY(!search.isBuilt());
    search.build(fixture->store.locations);
    QVERIFY(search.isBuilt());
    QStringList addresses;
    for (RecordId id : search.matching(findWords(typed))) {
        LocationRecord r;
        QCOMPARE(fixture->store.locations.getById(id, r), NoError);
        addresses << r.location.clippedText();
    }
    QCOMPARE(addresses, found);
}

void TestLocationSearch::heldTextFollowsTheRecord()
{
    LocationRecord r;
    r.location = QStringLiteral("http://paper.example/");
    // Read back so that r carries the stored id and fields. The edits below change only this copy,
    // never the table or the built text.
    r = fixture->store.locations.find(LocationsTable::K_Location, r).value();
    LocationSearchText search;
    search.build(fixture->store.locations);
    QVERIFY(search.holds(r));
    r.lastVisit = 80'000; // not searched
    QVERIFY(search.holds(r));
    r.description = QStringLiteral("Renamed");
    QVERIFY(!search.holds(r));
    LocationRecord unknown;
    unknown.id = r.id + 100;
    QVERIFY(!search.holds(unknown));
    search.clear();
    QVERIFY(!search.isBuilt());
}

// More text than one block holds, read in small steps, and finds typed on, erased and
// typed again: each gives what a look through every location gives.
void TestLocationSearch::longTableReadInSteps()
{
    StoreFixture store;
    store.addCategory(QStringLiteral("Hobby"));
    const QStringList words{"alpha", "beta", "gamma", "delta", "alphabet"};
    std::vector<LocationRecord> records;
    QVERIFY(store.store.locations.stream());
    for (int i = 0; i < 1500; ++i) {
        LocationRecord r;
        r.location = QStringLiteral("http://site%1.example/").arg(i);
        // The first word changes with each record and the second after every five, so 25 pairs
        // recur in turn: record 7 gets gamma (7 % 5 = 2) and beta (7 / 5 = 1).
        r.description = words[i % words.size()] + QLatin1Char(' ') + words[(i / 5) % words.size()];
        r.category = QStringLiteral("Hobby");
        r.comments = QString(900, QLatin1Char('x')); // 1,500 of these fill more than a block
        QCOMPARE(store.store.locations.add(r), NoError);
        // Kept after the add, which gives r the id that the expected lists below are made of.
        records.push_back(r);
    }
    QVERIFY(store.store.locations.flush());

    LocationSearchText search;
    int steps = 0;
    while (!search.buildStep(store.store.locations, 100)) {
        QVERIFY(!search.isBuilt());
        ++steps;
    }
    QVERIFY(search.isBuilt());
    // 1,500 records at 100 a step make 15 calls that return false; only the call after them
    // returns true, so a full last step does not yet end the build.
    QCOMPARE(steps, 15);
    for (const LocationRecord& r : {records.front(), records[777], records.back()})
        QVERIFY(search.holds(r));

    // One search object serves the whole sequence, so what one find leaves behind must not spoil
    // the next: after zzz matches nothing, a must again find all 1,500. site14 matches records 14,
    // 140 to 149 and 1400 to 1499, 111 in all.
    for (const char* typed : {"a", "al", "alp", "alpha", "alphab", "alpha", "al", "alpha beta",
                              "alpha bet", "site14", "site14 delta", "zzz", "a"}) {
        const FindWords find = findWords(QString::fromLatin1(typed));
        std::vector<RecordId> expected;
        for (const LocationRecord& r : records) {
            const QByteArray text = searchableText(r);
            if (std::all_of(find.begin(), find.end(),
                            [&](const QByteArray& w) { return text.contains(w); }))
                expected.push_back(r.id);
        }
        QCOMPARE(search.matching(find), expected);
    }
}

QTEST_GUILESS_MAIN(TestLocationSearch)
#include "test_location_search.moc"
