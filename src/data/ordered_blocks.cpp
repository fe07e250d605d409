/*
 * Runs numbered blocks on worker threads while the calling thread takes their results up in number
 * order. Workers claim the next number under one mutex, do the block unlocked and flag its slot;
 * the caller waits for the slot it is due, takes the block and advances `taken`, which gives the
 * workers room. One condition variable serves both sides, so a woken thread rechecks its own
 * condition.
 */
#include "data/ordered_blocks.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace corvalle {

bool doBlocksInOrder(size_t blocks, int threads, size_t window, const BlockWorkStart& start,
                     const BlockTake& take, QString* error)
{
    std::mutex mutex;
    std::condition_variable changed;
    size_t nextBlock = 0; // the next block a thread takes on
    size_t taken = 0;     // the blocks taken up, all in order
    std::vector<char> done(window, 0);
    bool stopped = false;
    QString failure;

    const auto stop = [&](const QString& why) {
        // Called with the mutex held. The first reason is kept; one that comes after the stop is
        // dropped.
        if (!stopped && failure.isEmpty())
            failure = why;
        stopped = true;
        changed.notify_all();
    };
    const auto work = [&] {
        QString why;
        const BlockWork doBlock = start(&why);
        std::unique_lock lock(mutex);
        if (!doBlock)
            return stop(why);
        for (;;) {
            // With window 4 and taken 2, block 5 may start but block 6 waits, since 6 % 4 is slot
            // 2, still in use by block 2.
            changed.wait(
                lock, [&] { return stopped || nextBlock >= blocks || nextBlock < taken + window; });
            if (stopped || nextBlock >= blocks)
                return;
            const size_t block = nextBlock++;
            lock.unlock();
            const bool ok = doBlock(block, &why);
            lock.lock();
            if (!ok)
                return stop(why);
            done[block % window] = 1;
            changed.notify_all();
        }
    };

    std::vector<std::thread> workers;
    // At least one thread, but no more than there are blocks; 0 blocks start none and the run
    // succeeds.
    const size_t count = std::min(size_t(std::max(threads, 1)), blocks);
    for (size_t i = 0; i < count; ++i)
        workers.emplace_back(work);
    bool taking = true;
    for (size_t block = 0; taking && block < blocks; ++block) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopped || done[block % window]; });
        if (stopped)
            break;
        // Cleared before `taken` advances, so that a later block sharing the slot cannot have its
        // own flag wiped.
        done[block % window] = 0;
        lock.unlock();
        taking = take(block);
        lock.lock();
        taken = block + 1;
        if (!taking)
            stopped = true;
        changed.notify_all();
    }
    {
        // Threads still waiting for room see the stop and end.
        std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }
    for (std::thread& t : workers)
        t.join();
    if (error)
        *error = failure;
    return failure.isEmpty() && taking && taken == blocks;
}

} // namespace corvalle
