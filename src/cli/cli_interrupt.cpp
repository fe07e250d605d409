/*
 * Turns SIGINT into a flag for as long as a guard lives, then restores the earlier handling.
 */
#include "cli/cli_interrupt.h"

namespace corvalle {
namespace {

std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onInterrupt(int)
{
    interruptRequested.store(true);
}

} // namespace

InterruptGuard::InterruptGuard()
{
    // Cleared before the handler is installed, so an interrupt from an earlier guard does not stop
    // this run.
    interruptRequested = false;
    struct sigaction action = {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_);
}

InterruptGuard::~InterruptGuard()
{
    sigaction(SIGINT, &previous_, nullptr);
}

const std::atomic<bool>& InterruptGuard::requested() const
{
    return interruptRequested;
}

} // namespace corvalle
