#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Runs work that may never return (a call to a program that accepts and stays silent) on a
// thread of its own, and waits for it at most a given time. A caller that stops waiting
// abandons the work: it goes on alone and its result is handed to `discard` when it comes.
namespace corvalle {

template <typename T>
std::optional<T> callWithin(std::chrono::milliseconds limit, std::function<T()> work,
                            std::function<void(T&)> discard = {})
{
    struct Handoff {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<T> result;
        bool abandoned = false;
    };
    const auto handoff = std::make_shared<Handoff>();
    std::thread([handoff, work = std::move(work), discard = std::move(discard)] {
        T result = work();
        const std::lock_guard lock(handoff->mutex);
        if (handoff->abandoned) {
            if (discard)
                discard(result);
            return;
        }
        handoff->result = std::move(result);
        handoff->done.notify_one();
    }).detach();
    std::unique_lock lock(handoff->mutex);
    if (!handoff->done.wait_for(lock, limit, [&] { return handoff->result.has_value(); })) {
        handoff->abandoned = true;
        return std::nullopt;
    }
    return std::move(handoff->result);
}

} // namespace corvalle
