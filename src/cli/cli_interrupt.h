#pragma once

#include <atomic>

#include <csignal>

// Ctrl+C during a long command: while a guard lives, SIGINT only sets a flag that the command
// looks at between steps, so it stops cleanly and keeps what it has done.
namespace corvalle {

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // Set once Ctrl+C was pressed since the guard began.
    const std::atomic<bool>& requested() const;

private:
    struct sigaction previous_ = {};
};

} // namespace corvalle
