#pragma once

#include <cstddef>
#include <functional>

#include <QString>

// Work cut into numbered blocks, done on a few threads of its own and taken up in number order
// on the calling thread: the reading of a long list spread over several processors while its
// output keeps the list's order.
namespace corvalle {

// Does block `block`; false with `error` set when it failed.
using BlockWork = std::function<bool(size_t block, QString* error)>;
// Run on each thread before its first block: that thread's work (holding what it opened for
// it, released when the thread ends), or an empty function with `error` set.
using BlockWorkStart = std::function<BlockWork(QString* error)>;
// Takes up a done block on the calling thread; false stops the run.
using BlockTake = std::function<bool(size_t block)>;

// Runs `blocks` blocks on up to `threads` threads, at most `window` blocks ahead of the one
// taken up, so that block b may keep its results in slot b % window. False with `error` set
// when a thread could not start or a block failed: the blocks taken before it are all that
// were; false with `error` empty when `take` stopped the run.
bool doBlocksInOrder(size_t blocks, int threads, size_t window, const BlockWorkStart& start,
                     const BlockTake& take, QString* error);

} // namespace corvalle
