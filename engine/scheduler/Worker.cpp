/*
 * Runs posted jobs one after another on a thread that the first post starts, and hands each answer
 * to the MainThreadQueue. The job list and both flags change only under _mutex: _wake signals new
 * work or the end, _idle signals that nothing is left. Both build variants pass through finish, so
 * answers travel the same way in each.
 */
#include "engine/scheduler/Worker.h"

#include "engine/scheduler/MainThreadQueue.h"

namespace eng {

Worker::Worker() = default;

Worker::~Worker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        // run returns only once the list is empty, so after the join no further answer can be
        // queued, and clearing _alive covers those still waiting.
        _thread.join();
    }
    *_alive = false;
}

void Worker::post(std::function<void()> work, std::function<void()> answer) {
    Job job{std::move(work), std::move(answer)};
#ifdef __EMSCRIPTEN__
    finish(job);
#else
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable()) {
            _thread = std::thread([this] { run(); });
        }
    }
    _wake.notify_one();
#endif
}

void Worker::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        // The wait ended with no job, so _stopping is set; jobs still listed at destruction are
        // run first.
        if (_jobs.empty()) {
            return;
        }
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Set under the same lock as the pop: otherwise waitUntilIdle could see an empty list
        // while this job still runs.
        _busy = true;
        lock.unlock();
        finish(job);
        lock.lock();
        _busy = false;
        if (_jobs.empty()) {
            _idle.notify_all();
        }
    }
}

void Worker::finish(Job& job) {
    if (job.work) {
        job.work();
    }
    // Destroys what the work captured before its answer is queued, and outside the lock.
    job.work = nullptr;
    // The answer may hold the main thread's objects: it is released there, run or not.
    if (job.answer) {
        MainThreadQueue::post([alive = _alive, answer = std::move(job.answer)] {
            if (*alive) {
                answer();
            }
        });
    }
}

void Worker::waitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

bool Worker::isIdle() const {
    std::lock_guard lock(_mutex);
    return _jobs.empty() && !_busy;
}

} // namespace eng
