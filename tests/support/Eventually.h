// Waiting for what another thread does in real time (the mixer, the HTTP worker, a child process):
// true as soon as the condition holds, false after the limit, so a test fails rather than hangs.
// Shared by every test program.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testsupport
