// Worker: one thread for slow file work (encoding and writing pictures), so the main thread goes on
// drawing while it runs.
//
// Jobs run one at a time, in the order posted. A job's answer comes back on the main thread through the
// MainThreadQueue, inside a later Stage::step, so game code never runs on the worker. Work must touch
// only what it owns alone (a picture handed over whole, paths, bytes): nothing the main thread uses.
//
// Destruction waits for the work already posted (a file being written is finished, never cut off) and
// drops the answers not yet run: they are released on the main thread without running.
//
// In a build without threads (the page) the work runs at once inside post, and its answer still comes
// through the queue at the next step. Main thread only, except the work itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace eng {

class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // work on the worker thread, then answer (may be empty) on the main thread.
    void post(std::function<void()> work, std::function<void()> answer = nullptr);
    // Blocks until everything posted so far has run; its answers are then waiting in the queue, for the
    // next step. For runs that must replay exactly (headless scripts, tests).
    void waitUntilIdle();
    // Nothing queued or running.
    bool isIdle() const;

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> answer;
    };
    void run();
    void finish(Job& job);

    // Cleared at destruction, so answers still in the queue then do not run.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs; // guarded by _mutex
    bool _busy = false;    // guarded by _mutex
    bool _stopping = false;
    std::thread _thread; // started with the first job
};

} // namespace eng
