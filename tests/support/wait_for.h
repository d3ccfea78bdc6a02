// Waiting for something that happens outside the test's control: look again
// in short steps until it holds, and give up when the time is up.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace vorla::test {

// True once the condition holds; false when it still does not after
// timeoutMs milliseconds.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vorla::test
