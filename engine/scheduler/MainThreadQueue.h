// MainThreadQueue: work for the main thread, posted from any thread.
//
// Reaching the queue creates nothing else (not the stage, no singleton), so a thread the engine does not
// own may post before, while or after the stage exists. The stage runs what was posted at each step,
// after the scheduler's tick, first in first out. The queue owns the functions until they have run.
#pragma once

#include <functional>

namespace eng {

class MainThreadQueue {
public:
    // Thread-safe.
    static void post(std::function<void()> fn);
    // Main thread: runs, and removes, everything posted before the call. Work posted while it runs
    // waits for the next call.
    static void runPending();
    // Main thread: drops what is waiting without running it (tests, shutdown).
    static void clear();
};

} // namespace eng
