/*
 * Combines actions into larger ones: one after another, side by side, a fixed number of times or
 * without end. The sequence and side-by-side forms turn their own progress t back into seconds and
 * hand each child its share through update, while RepeatEndlessly has no total length and passes
 * real time to its inner action's step. A child is started when its turn comes and stopped as soon
 * as its time is up. Any call into a child may run a callback that stops or restarts the
 * composite, so runSerial is compared afterwards and the method returns before touching state that
 * belongs to another run.
 */
#include "engine/actions/CompositeActions.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace eng {

namespace {
// Enough rounds for any frame the stage lets through; beyond it the overshoot is dropped rather
// than spinning on a tiny inner action.
constexpr int kMaxRoundsPerStep = 1000;

// Progress of a part that runs from `begin` for `duration` seconds, at composite time `time`.
float partProgress(double time, double begin, double duration) {
    // A part that begins at 1 and lasts 2 seconds is at 0.5 when time is 2. The clamp holds it at
    // 0 if time falls back before its beginning.
    return static_cast<float>(std::clamp((time - begin) / duration, 0.0, 1.0));
}

bool hasNull(const std::vector<FiniteAction*>& actions) {
    return std::find(actions.begin(), actions.end(), nullptr) != actions.end();
}
} // namespace

// ---- Wait ----------------------------------------------------------------------------------

Wait* Wait::create(float duration) {
    return makeReleasedAtFrameEnd<Wait>(duration);
}

Wait* Wait::clone() const {
    return create(getDuration());
}

// Waiting is the same in both directions.
Wait* Wait::reverse() const {
    return clone();
}

// ---- PartsInSequence -------------------------------------------------------------------------------

void PartsInSequence::startOn(Node* target) {
    // On a restart, the part still running from the earlier run is ended first, while _current
    // still points to it.
    if (_currentStarted && _current < partCount()) {
        part(_current)->stop();
    }
    TimedAction::startOn(target);
    _current = 0;
    _currentStarted = false;
    if (partCount() > 0) {
        // Only the first part starts here. Later parts start in update when they are reached, so
        // they read start values that the parts before them have left behind.
        startCurrentPart();
    }
}

void PartsInSequence::stop() {
    if (_currentStarted && _current < partCount()) {
        // Cleared before the call, so that a stop coming back in from the part does not stop it a
        // second time.
        _currentStarted = false;
        part(_current)->stop();
    }
    TimedAction::stop();
}

// Returns false when starting the part stopped or restarted the composite; the caller must then
// leave at once. The started flag is set before the call so that such a stop also ends this part.
bool PartsInSequence::startCurrentPart() {
    const uint64_t serial = runSerial();
    _currentStarted = true;
    part(_current)->startOn(_target);
    return runSerial() == serial;
}

// Runs through as many parts as the time covers. With parts of 1 and 2 seconds, t = 0.5 means time
// 1.5: the first part gets update(1) and is stopped, then the second starts and gets 0.25.
// _current only moves forward within a run, so progress that falls back does not reopen a finished
// part.
void PartsInSequence::update(float t) {
    const std::size_t count = partCount();
    const bool atEnd = t >= 1.0f;
    const double time = static_cast<double>(t) * getDuration();
    const uint64_t serial = runSerial();
    while (_current < count) {
        if (!_currentStarted && !startCurrentPart()) {
            return;
        }
        FiniteAction* action = part(_current);
        const double end = partEnd(_current);
        // At t = 1 the times are not compared, so rounding in the float duration cannot leave the
        // last part unfinished. A part of zero length fails this test once its turn has come, and
        // so finishes in the same update.
        if (!atEnd && time + kActionTimeEpsilon < end) {
            const double duration = action->getDuration();
            action->update(partProgress(time, end - duration, duration));
            return;
        }
        // This part's time is up: finish it and hand what is left to the next one.
        action->update(1.0f);
        if (runSerial() != serial) {
            return;
        }
        // Cleared before stop, as a callback there may stop the composite, which would otherwise
        // stop this part again.
        _currentStarted = false;
        action->stop();
        if (runSerial() != serial) {
            return;
        }
        ++_current;
    }
}

// ---- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteAction*> actions) {
    return create(std::vector<FiniteAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteAction*>& actions) {
    return makeReleasedAtFrameEnd<Sequence>(actions);
}

// The check for null comes before any part is stored, because the loop below reads each part's
// duration.
bool Sequence::init(const std::vector<FiniteAction*>& actions) {
    if (hasNull(actions)) {
        log("Sequence: a part is missing");
        return false;
    }
    double end = 0.0;
    for (FiniteAction* action : actions) {
        _parts.emplace_back(action);
        // Each part's end is the running sum: lengths 0.5, 0 and 1 give ends 0.5, 0.5 and 1.5.
        // Summing in double keeps rounding small over many parts.
        end += action->getDuration();
        _ends.push_back(end);
    }
    return initDuration(static_cast<float>(end));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteAction*> copies;
    copies.reserve(_parts.size());
    for (const auto& action : _parts) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

// Reverses the order as well as each part. One part without a reverse makes the whole result
// nullptr, rather than a sequence with a gap.
Sequence* Sequence::reverse() const {
    std::vector<FiniteAction*> reversed;
    reversed.reserve(_parts.size());
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        FiniteAction* action = (*it)->reverse();
        if (action == nullptr) {
            return nullptr;
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

// ---- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteAction* action, unsigned times) {
    return makeReleasedAtFrameEnd<Repeat>(action, times);
}

bool Repeat::init(FiniteAction* action, unsigned times) {
    if (action == nullptr) {
        log("Repeat: the action is missing");
        return false;
    }
    _inner = action;
    _times = times;
    // One inner action serves all the rounds, so only the total is needed: 0.5 seconds three times
    // is 1.5, and zero times is 0.
    return initDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

// The inner action is cloned too, because it holds the target and progress of its own run and
// cannot serve two repeats at once.
Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

// ---- Together --------------------------------------------------------------------------------------

Together* Together::create(std::initializer_list<FiniteAction*> actions) {
    return create(std::vector<FiniteAction*>(actions));
}

Together* Together::create(const std::vector<FiniteAction*>& actions) {
    return makeReleasedAtFrameEnd<Together>(actions);
}

bool Together::init(const std::vector<FiniteAction*>& actions) {
    if (hasNull(actions)) {
        log("Together: a part is missing");
        return false;
    }
    float longest = 0.0f;
    for (FiniteAction* action : actions) {
        _parts.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    // One flag per part tells whether it is started and not yet stopped; startOn, stop and update
    // all rely on it.
    _running.assign(_parts.size(), false);
    return initDuration(longest);
}

Together* Together::clone() const {
    std::vector<FiniteAction*> copies;
    copies.reserve(_parts.size());
    for (const auto& action : _parts) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Together* Together::reverse() const {
    // Played backwards, a shorter part ends with the spawn, so it waits first.
    std::vector<FiniteAction*> reversed;
    reversed.reserve(_parts.size());
    for (const auto& action : _parts) {
        FiniteAction* back = action->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        // With parts of 1 and 3 seconds, the reversed short part waits 2 seconds and then plays
        // for 1, so both end at 3. The longest part needs no wait.
        const float wait = getDuration() - action->getDuration();
        if (wait > 0.0f) {
            back = Sequence::create({Wait::create(wait), back});
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

void Together::startOn(Node* target) {
    // Ends the parts still running from an earlier run; on a first start no flag is set, so no
    // part is touched.
    stop();
    TimedAction::startOn(target);
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        _running[i] = true;
        _parts[i]->startOn(target);
    }
}

void Together::stop() {
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (_running[i]) {
            _running[i] = false;
            _parts[i]->stop();
        }
    }
    TimedAction::stop();
}

// Parts share the start but not the end. With parts of 1 and 3 seconds at time 1.5, the first gets
// update(1) and is stopped, the second gets 0.5. A finished part is skipped from then on and no
// longer writes to the target while longer ones go on.
void Together::update(float t) {
    const bool atEnd = t >= 1.0f;
    const double time = static_cast<double>(t) * getDuration();
    const uint64_t serial = runSerial();
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (!_running[i]) {
            continue;
        }
        FiniteAction* action = _parts[i].get();
        const double duration = action->getDuration();
        const bool finished = atEnd || time + kActionTimeEpsilon >= duration;
        action->update(finished ? 1.0f : partProgress(time, 0.0, duration));
        if (runSerial() != serial) {
            return;
        }
        if (finished) {
            // The flag goes first, so a callback in stop that ends the composite does not stop
            // this part twice.
            _running[i] = false;
            action->stop();
            if (runSerial() != serial) {
                return;
            }
        }
    }
}

// ---- RepeatEndlessly ------------------------------------------------------------------------------

RepeatEndlessly* RepeatEndlessly::create(TimedAction* action) {
    return makeReleasedAtFrameEnd<RepeatEndlessly>(action);
}

bool RepeatEndlessly::init(TimedAction* action) {
    if (action == nullptr) {
        log("RepeatEndlessly: the action is missing");
        return false;
    }
    _inner = action;
    return true;
}

RepeatEndlessly* RepeatEndlessly::clone() const {
    return create(_inner->clone());
}

RepeatEndlessly* RepeatEndlessly::reverse() const {
    TimedAction* reversed = _inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatEndlessly::startOn(Node* target) {
    Action::startOn(target);
    _inner->startOn(target);
}

// The inner action is stopped first, while this action is still bound to its target.
void RepeatEndlessly::stop() {
    _inner->stop();
    Action::stop();
}

// Each round ends with a stop and a new start, so start values are read afresh, and the time left
// over goes into the next round. An inner action of 1 second that has reached 1.2 is restarted and
// stepped by 0.2. If a callback stops or restarts this action, the changed serial ends the loop.
void RepeatEndlessly::step(float dt) {
    const uint64_t serial = runSerial();
    _inner->step(dt);
    for (int round = 0; round < kMaxRoundsPerStep && runSerial() == serial && _inner->isDone(); ++round) {
        // Must be read before the restart below, which sets the elapsed time back.
        const double overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        if (runSerial() != serial) {
            return;
        }
        _inner->startOn(_target);
        // A zero-length round runs once per step; otherwise the overshoot starts the next round.
        if (overshoot <= 0.0 || _inner->getDuration() <= 0.0f) {
            return;
        }
        _inner->step(static_cast<float>(overshoot));
    }
}

} // namespace eng
