/*
 * Checks how the result of testing one stored location gets back into the store. The function
 * under test reads the record by its id, hands it to a callback that stands for the link test, and
 * saves what the callback changed only if the result is passed or failed. No network or window is
 * involved, since the callbacks return fixed results.
 */
#include <memory>

#include <QTest>

#include "data/prompter.h"
#include "data/store.h"
#include "linkcheck/test_highlighted.h"
#include "support/store_fixture.h"

using namespace corvalle;

class TestTestHighlighted : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    RecordId id = 0;

private Q_SLOTS:
    void init()
    {
        // A new store for each data row, so a result saved by one row cannot be taken for the next
        // one's.
        world = std::make_unique<StoreFixture>();
        world->addCategory(QStringLiteral("News"));
        id = world->addLocation(QStringLiteral("http://news.test/"), QStringLiteral("News")).id;
    }
    void cleanup() { world.reset(); }

    void storesOnlyADecision_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unknown") << int(LinkUnknown) << false;
        QTest::newRow("cancelled") << int(LinkCancelled) << false;
        QTest::newRow("passed") << int(LinkPassed) << true;
        QTest::newRow("failed") << int(LinkFailed) << true;
    }
    void storesOnlyADecision()
    {
        QFETCH(int, result);
        QFETCH(bool, saved);
        QString testedAddress;
        // Changes the record in each case, even when the result is no decision; MovedTo in the
        // store then shows whether the record was written back.
        const auto test = [&](LocationRecord& r) {
            testedAddress = r.location.clippedText();
            r.movedTo = QStringLiteral("http://news.test/moved/");
            return LinkTestResult(result);
        };
        LocationRecord shown;
        QCOMPARE(int(testHighlightedLocation(id, test, &shown)), result);
        QCOMPARE(testedAddress, QStringLiteral("http://news.test/"));

        LocationRecord stored;
        QCOMPARE(world->store.locations.getById(id, stored), NoError);
        QCOMPARE(!stored.movedTo.isBlank(), saved);
        // Passed and failed have the same numbers as a link test result and as a stored
        // validation, so the result is compared directly.
        QCOMPARE(int(stored.validated), saved ? result : int(ValidationUnknown));
        QCOMPARE(stored.lastValidated, saved ? today() : 0);
        // The caller's copy is filled only when the record was saved; otherwise it keeps the id 0
        // it started with.
        QCOMPARE(shown.id, saved ? id : 0);
        QVERIFY(world->prompter.shown.isEmpty());
    }

    void resultIsSavedWhenTheCategoryHasGone()
    {
        LocationRecord r;
        QCOMPARE(world->store.locations.getById(id, r), NoError);
        // The fixture has no category of this name. The result must still be saved, without a
        // message to the user.
        r.category = QStringLiteral("Gone");
        QCOMPARE(world->store.locations.put(r), NoError);
        QCOMPARE(testHighlightedLocation(id, [](LocationRecord&) { return LinkFailed; }),
                 LinkFailed);
        QCOMPARE(world->store.locations.getById(id, r), NoError);
        QCOMPARE(int(r.validated), int(ValidationFailed));
        QVERIFY(world->prompter.shown.isEmpty());
    }

    void missingLocationIsNotTested()
    {
        bool ran = false;
        const auto test = [&](LocationRecord&) {
            ran = true;
            return LinkPassed;
        };
        // The store holds a single location, so this id does not exist. The callback would return
        // LinkPassed, so LinkUnknown can only come from the function itself.
        QCOMPARE(testHighlightedLocation(id + 100, test), LinkUnknown);
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestTestHighlighted)
#include "test_test_highlighted.moc"
