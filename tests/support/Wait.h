#pragma once
// Bounded waits for tests: a wait that would hang becomes a failed check.

#include <chrono>
#include <future>
#include <thread>

namespace Test {

// How long a test waits for something another thread does before it fails.
inline constexpr std::chrono::milliseconds kWaitLimit{10000};

// Polls `done` until it holds (true) or `limit` passes (false).
template <typename Condition>
bool WaitUntil(Condition&& done, std::chrono::milliseconds limit = kWaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// True when the future is ready within `limit`.
template <typename Future>
bool Ready(Future& future, std::chrono::milliseconds limit = kWaitLimit) {
    return future.wait_for(limit) == std::future_status::ready;
}

} // namespace Test
