/*
 * Runs doBlocksInOrder with small work and take functions and checks what both sides saw. A start
 * function gives a thread its work function, the threads finish blocks in no fixed order, and the
 * taker gets them as 0, 1, 2 and so on. The tests cover full runs and three early ends: a block
 * that fails, a thread that gets no work function, and a taker that returns false.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <QTest>

#include "data/ordered_blocks.h"

using namespace corvalle;

namespace {

// Work that takes a little while, longer for some blocks than for others, so that the threads
// finish out of order.
void workAWhile(size_t block)
{
    // Block 6 sleeps 12 * 50 = 600 microseconds and block 7 only 50, so a later block can be done
    // before an earlier one.
    std::this_thread::sleep_for(std::chrono::microseconds((block * 7919) % 13 * 50));
}

} // namespace

class TestOrderedBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void takenInOrderAndNeverFarAhead_data();
    void takenInOrderAndNeverFarAhead();
    void aFailedBlockEndsTheRunAfterAPrefix();
    void aThreadThatCannotStartEndsTheRun();
    void theTakerStopsTheRun();
};

void TestOrderedBlocks::takenInOrderAndNeverFarAhead_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("window");
    QTest::newRow("none") << 0 << 4 << 4;
    QTest::newRow("fewer blocks than threads") << 2 << 4 << 8;
    QTest::newRow("window smaller than threads") << 200 << 4 << 2;
    QTest::newRow("one thread") << 50 << 1 << 4;
    QTest::newRow("many") << 500 << 4 << 16;
}

void TestOrderedBlocks::takenInOrderAndNeverFarAhead()
{
    QFETCH(int, blocks);
    QFETCH(int, threads);
    QFETCH(int, window);
    std::atomic<size_t> taken{0};
    std::atomic<int> aheadOfWindow{0};
    std::vector<std::atomic<int>> doneTimes(static_cast<size_t>(blocks));
    const BlockWorkStart start = [&](QString*) -> BlockWork {
        // With taken at 5 and a window of 2, blocks 5 and 6 may be worked and block 7 counts as
        // too far ahead. It is counted here and checked after the run, because QVERIFY cannot
        // return from a lambda that gives a bool.
        return [&](size_t block, QString*) {
            if (block >= taken + size_t(window))
                ++aheadOfWindow;
            workAWhile(block);
            ++doneTimes[block];
            return true;
        };
    };
    std::vector<size_t> order;
    const BlockTake take = [&](size_t block) {
        // Any other count means the block was handed over before its work was done, or was worked
        // twice.
        if (doneTimes[block] != 1)
            return false;
        order.push_back(block);
        taken = block + 1;
        return true;
    };
    QString error;
    QVERIFY(doBlocksInOrder(size_t(blocks), threads, size_t(window), start, take, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(order.size(), size_t(blocks));
    for (size_t i = 0; i < order.size(); ++i)
        QCOMPARE(order[i], i);
    QCOMPARE(aheadOfWindow.load(), 0);
}

void TestOrderedBlocks::aFailedBlockEndsTheRunAfterAPrefix()
{
    const BlockWorkStart start = [](QString*) -> BlockWork {
        return [](size_t block, QString* error) {
            workAWhile(block);
            if (block == 37) {
                *error = QStringLiteral("block 37 could not be read");
                return false;
            }
            return true;
        };
    };
    std::vector<size_t> order;
    const BlockTake take = [&](size_t block) {
        order.push_back(block);
        return true;
    };
    QString error;
    QVERIFY(!doBlocksInOrder(100, 4, 8, start, take, &error));
    QCOMPARE(error, QStringLiteral("block 37 could not be read"));
    // Blocks 0 to 36 come before the failing one, so 37 takes is the most; the failure may end the
    // run sooner.
    QVERIFY(order.size() <= 37);
    for (size_t i = 0; i < order.size(); ++i)
        QCOMPARE(order[i], i);
}

void TestOrderedBlocks::aThreadThatCannotStartEndsTheRun()
{
    std::atomic<int> started{0};
    const BlockWorkStart start = [&](QString* error) -> BlockWork {
        // The atomic increment lets exactly one thread see 2, and its empty work function is what
        // reports the failed start.
        if (++started == 2) {
            *error = QStringLiteral("the file did not open");
            return {};
        }
        return [](size_t block, QString*) {
            workAWhile(block);
            return true;
        };
    };
    size_t takes = 0;
    QString error;
    QVERIFY(!doBlocksInOrder(
        1000, 3, 8, start,
        [&](size_t) {
            ++takes;
            return true;
        },
        &error));
    QCOMPARE(error, QStringLiteral("the file did not open"));
    QVERIFY(takes < 1000);
}

void TestOrderedBlocks::theTakerStopsTheRun()
{
    std::atomic<size_t> worked{0};
    const BlockWorkStart start = [&](QString*) -> BlockWork {
        return [&](size_t, QString*) {
            ++worked;
            return true;
        };
    };
    size_t takes = 0;
    // Starts out non-empty so that the check below shows the run clears it when the taker ends it.
    QString error = QStringLiteral("unchanged?");
    // The comma counts the take before the test: blocks 0 to 8 return true and block 9 returns
    // false, which makes ten takes.
    QVERIFY(!doBlocksInOrder(
        1000, 4, 4, start, [&](size_t block) { return ++takes, block < 9; }, &error));
    QCOMPARE(takes, size_t(10));
    QVERIFY(error.isEmpty());
    // No more than the window's worth of blocks were read beyond the last one taken.
    QVERIFY(worked <= 10 + 4);
}

QTEST_GUILESS_MAIN(TestOrderedBlocks)
#include "test_ordered_blocks.moc"
