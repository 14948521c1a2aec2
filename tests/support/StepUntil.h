// Running the Stage frame by frame while worker threads (HTTP, downloads) do their part in real time:
// stepFrame is one frame of 1/60 s of game time and a millisecond of real time; stepUntil steps until
// the condition holds, false after the limit, so a test fails rather than hangs. Shared by every test
// program.
#pragma once

#include "engine/scene/Stage.h"

#include <chrono>
#include <thread>

namespace testsupport {

inline void stepFrame() {
    eng::Stage::getInstance().step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

template <typename Condition>
bool stepUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        stepFrame();
    }
    return true;
}

} // namespace testsupport
