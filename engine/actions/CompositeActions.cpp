#include "engine/actions/CompositeActions.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace eng {

namespace {
// Enough rounds for any frame the director lets through; beyond it the overshoot is dropped rather
// than spinning on a tiny inner action.
constexpr int kMaxRoundsPerStep = 1000;

// Progress of a part that runs from `begin` for `duration` seconds, at composite time `time`.
float partProgress(double time, double begin, double duration) {
    return static_cast<float>(std::clamp((time - begin) / duration, 0.0, 1.0));
}

bool hasNull(const std::vector<FiniteTimeAction*>& actions) {
    return std::find(actions.begin(), actions.end(), nullptr) != actions.end();
}
} // namespace

// ---- DelayTime ----------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return clone();
}

// ---- SerialAction -------------------------------------------------------------------------------

void SerialAction::startWithTarget(Node* target) {
    if (_currentStarted && _current < partCount()) {
        part(_current)->stop();
    }
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
    if (partCount() > 0) {
        startCurrentPart();
    }
}

void SerialAction::stop() {
    if (_currentStarted && _current < partCount()) {
        _currentStarted = false;
        part(_current)->stop();
    }
    ActionInterval::stop();
}

bool SerialAction::startCurrentPart() {
    const uint64_t serial = runSerial();
    _currentStarted = true;
    part(_current)->startWithTarget(_target);
    return runSerial() == serial;
}

void SerialAction::update(float t) {
    const std::size_t count = partCount();
    const bool atEnd = t >= 1.0f;
    const double time = static_cast<double>(t) * getDuration();
    const uint64_t serial = runSerial();
    while (_current < count) {
        if (!_currentStarted && !startCurrentPart()) {
            return;
        }
        FiniteTimeAction* action = part(_current);
        const double end = partEnd(_current);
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
        _currentStarted = false;
        action->stop();
        if (runSerial() != serial) {
            return;
        }
        ++_current;
    }
}

// ---- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (hasNull(actions)) {
        log("Sequence: a part is missing");
        return false;
    }
    double end = 0.0;
    for (FiniteTimeAction* action : actions) {
        _parts.emplace_back(action);
        end += action->getDuration();
        _ends.push_back(end);
    }
    return initWithDuration(static_cast<float>(end));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_parts.size());
    for (const auto& action : _parts) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_parts.size());
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (action == nullptr) {
            return nullptr;
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

// ---- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        log("Repeat: the action is missing");
        return false;
    }
    _inner = action;
    _times = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

// ---- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (hasNull(actions)) {
        log("Spawn: a part is missing");
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        _parts.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    _running.assign(_parts.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_parts.size());
    for (const auto& action : _parts) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    // Played backwards, a shorter part ends with the spawn, so it waits first.
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_parts.size());
    for (const auto& action : _parts) {
        FiniteTimeAction* back = action->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        const float wait = getDuration() - action->getDuration();
        if (wait > 0.0f) {
            back = Sequence::create({DelayTime::create(wait), back});
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    stop();
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        _running[i] = true;
        _parts[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (_running[i]) {
            _running[i] = false;
            _parts[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const bool atEnd = t >= 1.0f;
    const double time = static_cast<double>(t) * getDuration();
    const uint64_t serial = runSerial();
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (!_running[i]) {
            continue;
        }
        FiniteTimeAction* action = _parts[i].get();
        const double duration = action->getDuration();
        const bool finished = atEnd || time + kActionTimeEpsilon >= duration;
        action->update(finished ? 1.0f : partProgress(time, 0.0, duration));
        if (runSerial() != serial) {
            return;
        }
        if (finished) {
            _running[i] = false;
            action->stop();
            if (runSerial() != serial) {
                return;
            }
        }
    }
}

// ---- RepeatForever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (action == nullptr) {
        log("RepeatForever: the action is missing");
        return false;
    }
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    const uint64_t serial = runSerial();
    _inner->step(dt);
    for (int round = 0; round < kMaxRoundsPerStep && runSerial() == serial && _inner->isDone(); ++round) {
        const double overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        if (runSerial() != serial) {
            return;
        }
        _inner->startWithTarget(_target);
        // A zero-length round runs once per step; otherwise the overshoot starts the next round.
        if (overshoot <= 0.0 || _inner->getDuration() <= 0.0f) {
            return;
        }
        _inner->step(static_cast<float>(overshoot));
    }
}

} // namespace eng
