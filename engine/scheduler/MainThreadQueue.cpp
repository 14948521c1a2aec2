#include "engine/scheduler/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace eng {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

// Made on first use, which C++ makes safe from any thread; never destroyed, so a late post from a
// thread still running at exit finds it.
Queue& queue() {
    static Queue* const instance = new Queue();
    return *instance;
}
} // namespace

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(fn));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> due;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        due.swap(q.pending);
    }
    for (auto& fn : due) {
        fn();
    }
}

void MainThreadQueue::clear() {
    std::vector<std::function<void()>> dropped;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    dropped.swap(q.pending);
}

} // namespace eng
