// Scheduler: per-frame updates and interval timers. (Work from other threads goes to MainThreadQueue.)
//
// Timers belong to a target (any RefCounted: a node or another object) and are told apart by a key. The
// target is kept alive while its callback runs. Scheduling a (target, key) that already exists updates
// that timer; unscheduling something that is not scheduled does nothing; a callback may unschedule
// itself or anything else. All callbacks run on the main thread, inside update().
#pragma once

#include "engine/base/RefCounted.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

constexpr unsigned kRepeatEndless = UINT_MAX - 1;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 calls every frame. The first call comes once delay (or, without delay, interval) has
    // built up; then at most once per frame, with dt = time since the previous call. repeat counts the
    // calls after the first one (kRepeatEndless: no end).
    void schedule(Callback callback, RefCounted* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void schedule(Callback callback, RefCounted* target, const std::string& key, float interval,
                  bool paused) {
        schedule(std::move(callback), target, key, interval, kRepeatEndless, 0.0f, paused);
    }
    void unschedule(const std::string& key, RefCounted* target);
    bool isScheduled(const std::string& key, const RefCounted* target) const;

    // Per-frame update before the timers; lower priority runs first, equal priority in order of arrival.
    void startUpdates(Callback callback, RefCounted* target, int priority, bool paused);
    void stopUpdates(RefCounted* target);

    // Timers and update of the target.
    void cancelAllFor(RefCounted* target);
    void unscheduleAll();

    void pauseAllOf(RefCounted* target);
    void resumeAllOf(RefCounted* target);
    bool isPausedFor(const RefCounted* target) const;

    // One tick: updates, then timers.
    void update(float dt);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

private:
    struct Timer;
    struct UpdateEntry;

    Timer* findTimer(const RefCounted* target, const std::string& key) const;
    void runTimer(Timer& timer, float dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> _timers;
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    // The updates of the tick in progress (not owning); kept to reuse its storage.
    std::vector<UpdateEntry*> _updateSnapshot;
    std::vector<const RefCounted*> _pausedTargets;
    uint64_t _nextArrival = 0;
    bool _updating = false;
    bool _needsCompact = false;
    bool _compacting = false;
    float _timeScale = 1.0f;
};

} // namespace eng
