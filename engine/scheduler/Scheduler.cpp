/*
 * Runs per-frame updates and keyed timers from a single update call, during which callbacks may
 * add, cancel or re-schedule entries freely. Removing an entry only marks it; compact frees marked
 * entries when no tick is in progress, so the pointers used by the loops stay valid. Paused
 * targets are also kept in a list, so entries made after pauseAllOf start paused too. Targets are
 * held as plain pointers between callbacks, so cancelAllFor must be called before a target dies.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <iterator>

namespace eng {

namespace {
// Accumulated frame times are compared with this slack so that n frames of 1/60 s reach n/60 s.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

struct Scheduler::Timer {
    Callback callback;
    RefCounted* target = nullptr;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    // Time built up since the previous call, or since scheduling if there was none. A double keeps
    // the sum of many small steps accurate.
    double elapsed = 0.0;
    unsigned repeat = kRepeatEndless;
    unsigned timesExecuted = 0;
    // While set, the next call is due after delay instead of interval; the first call clears it.
    bool waitingForDelay = false;
    bool paused = false;
    // Hides the timer from findTimer and the tick until compact frees it.
    bool removed = false;
};

struct Scheduler::UpdateEntry {
    Callback callback;
    RefCounted* target = nullptr;
    int priority = 0;
    uint64_t arrival = 0;
    bool paused = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const RefCounted* target, const std::string& key) const {
    for (const auto& timer : _timers) {
        // Removed timers are skipped, so a key unscheduled during a tick can be scheduled again at
        // once and gets a fresh timer.
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, RefCounted* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    Timer* timer = findTimer(target, key);
    if (timer == nullptr) {
        _timers.push_back(std::make_unique<Timer>());
        timer = _timers.back().get();
        timer->target = target;
        timer->key = key;
        // Applies to new timers only: re-scheduling an existing one leaves its paused state as it
        // was.
        timer->paused = paused || isPausedFor(target);
        timer->elapsed = 0.0;
        timer->timesExecuted = 0;
    }
    // An existing timer keeps its elapsed time so that re-scheduling every touch does not starve it.
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    // The delay counts only before the first call; re-scheduling a timer that has already fired
    // goes by the interval.
    timer->waitingForDelay = delay > 0.0f && timer->timesExecuted == 0;
}

void Scheduler::unschedule(const std::string& key, RefCounted* target) {
    if (Timer* timer = findTimer(target, key)) {
        timer->removed = true;
        _needsCompact = true;
    }
    // During a tick the marked timer stays in the list, as its callback may be the one running;
    // update compacts at the end.
    if (!_updating) {
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const RefCounted* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::startUpdates(Callback callback, RefCounted* target, int priority, bool paused) {
    for (auto& entry : _updates) {
        if (!entry->removed && entry->target == target) {
            entry->callback = std::move(callback);
            entry->priority = priority;
            return;
        }
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    entry->arrival = _nextArrival++;
    entry->paused = paused || isPausedFor(target);
    // Kept sorted by (priority, arrival); new entries join after their equals.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    // With priorities 0, 0 and 5 in the list, a new 0 goes in at index 2, after its equals and
    // before the 5.
    _updates.insert(pos, std::move(entry));
}

void Scheduler::stopUpdates(RefCounted* target) {
    for (auto& entry : _updates) {
        if (entry->target == target) {
            entry->removed = true;
            _needsCompact = true;
        }
    }
    if (!_updating) {
        compact();
    }
}

void Scheduler::cancelAllFor(RefCounted* target) {
    for (auto& timer : _timers) {
        if (timer->target == target) {
            timer->removed = true;
            _needsCompact = true;
        }
    }
    // Its compact call also frees the timers marked above.
    stopUpdates(target);
    // The list compares addresses, so a leftover entry would make a later object at the same
    // address start out paused.
    std::erase(_pausedTargets, target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : _timers) {
        timer->removed = true;
    }
    for (auto& entry : _updates) {
        entry->removed = true;
    }
    _needsCompact = true;
    _pausedTargets.clear();
    if (!_updating) {
        compact();
    }
}

void Scheduler::pauseAllOf(RefCounted* target) {
    // The target is listed even if it has nothing scheduled yet, so that what it schedules later
    // starts paused.
    if (!isPausedFor(target)) {
        _pausedTargets.push_back(target);
    }
    for (auto& timer : _timers) {
        if (timer->target == target) {
            timer->paused = true;
        }
    }
    for (auto& entry : _updates) {
        if (entry->target == target) {
            entry->paused = true;
        }
    }
}

void Scheduler::resumeAllOf(RefCounted* target) {
    std::erase(_pausedTargets, target);
    for (auto& timer : _timers) {
        if (timer->target == target) {
            timer->paused = false;
        }
    }
    for (auto& entry : _updates) {
        if (entry->target == target) {
            entry->paused = false;
        }
    }
}

bool Scheduler::isPausedFor(const RefCounted* target) const {
    return std::find(_pausedTargets.begin(), _pausedTargets.end(), target) != _pausedTargets.end();
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    const double due = timer.waitingForDelay ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon < due) {
        return;
    }
    // The callback gets the real time passed, and the excess is not carried over: with interval
    // 0.1 and frames of 0.06 s, it is called every 0.12 s with dt 0.12.
    const float callDt = static_cast<float>(timer.elapsed);
    timer.elapsed = 0.0;
    timer.waitingForDelay = false;
    ++timer.timesExecuted;
    // The first call is not a repeat: with repeat 2 the third call is the last, as 3 > 2.
    const bool last = timer.repeat != kRepeatEndless && timer.timesExecuted > timer.repeat;
    if (last) {
        // Marked before the callback runs, so the last call already sees the key as free and may
        // schedule it anew.
        timer.removed = true;
        _needsCompact = true;
    }
    // The callback may replace this timer's callback (re-schedule) or destroy the target.
    Callback callback = timer.callback;
    RefPtr<RefCounted> keepAlive(timer.target);
    callback(callDt);
}

void Scheduler::update(float dt) {
    // The scale reaches both updates and timers, so at 0.5 a one-second interval takes two seconds
    // of incoming time.
    dt *= _timeScale;
    _updating = true;
    // Entries added during this tick wait for the next one. A snapshot, because a new entry is inserted
    // by priority and would shift the ones after it; entries are only freed by compact, after the loop.
    _updateSnapshot.clear();
    for (const auto& entry : _updates) {
        _updateSnapshot.push_back(entry.get());
    }
    for (UpdateEntry* entry : _updateSnapshot) {
        // Checked just before each call, because an earlier callback in this tick may have stopped
        // or paused this entry.
        if (entry->removed || entry->paused) {
            continue;
        }
        Callback callback = entry->callback;
        RefPtr<RefCounted> keepAlive(entry->target);
        callback(dt);
    }
    // New timers are appended, so the count taken here leaves them for the next tick. The loop
    // goes by index because an append may move the vector's storage; the Timer objects themselves
    // stay in place.
    const std::size_t timerCount = _timers.size();
    for (std::size_t i = 0; i < timerCount && i < _timers.size(); ++i) {
        Timer* timer = _timers[i].get();
        if (timer->removed || timer->paused) {
            continue;
        }
        runTimer(*timer, dt);
    }
    // Cleared before compact, so targets released from here on can compact again through their own
    // unschedule calls.
    _updating = false;
    compact();
}

void Scheduler::compact() {
    if (!_needsCompact || _compacting) {
        return;
    }
    // A callback may hold the last reference to a node whose death unschedules more: the dead go
    // after the lists are whole again, so that unschedule may compact once more.
    _compacting = true;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    // The partition must be stable: timers keep their calling order, and the updates below stay
    // sorted by priority.
    const auto timersEnd = std::stable_partition(_timers.begin(), _timers.end(),
                                                 [](const std::unique_ptr<Timer>& t) { return !t->removed; });
    std::move(timersEnd, _timers.end(), std::back_inserter(deadTimers));
    _timers.erase(timersEnd, _timers.end());
    const auto updatesEnd = std::stable_partition(
        _updates.begin(), _updates.end(), [](const std::unique_ptr<UpdateEntry>& e) { return !e->removed; });
    std::move(updatesEnd, _updates.end(), std::back_inserter(deadUpdates));
    _updates.erase(updatesEnd, _updates.end());
    _needsCompact = false;
    _compacting = false;
    // Destroying a callback frees what it captured, which may call back into the scheduler. The
    // dead entries are in local lists by now, so such a call finds only live ones in the members.
    deadTimers.clear();
    deadUpdates.clear();
}

} // namespace eng
