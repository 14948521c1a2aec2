/*
 * Turns frame time into action progress: startOn binds a node and resets the state, then step
 * advances it and hands update a fraction up to 1.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

// ---- Action -------------------------------------------------------------------------------------

void Action::startOn(Node* target) {
    _target = target;
    _originalTarget = target;
    ++_runSerial;
}

void Action::stop() {
    // _originalTarget stays set; only the current target is dropped.
    _target = nullptr;
    ++_runSerial;
}

void Action::update(float) {}

// ---- TimedAction -----------------------------------------------------------------------------

bool TimedAction::initDuration(float duration) {
    setDuration(duration);
    return true;
}

void TimedAction::startOn(Node* target) {
    FiniteAction::startOn(target);
    _elapsed = 0.0;
    _stepped = false;
}

void TimedAction::step(float dt) {
    _stepped = true;
    _elapsed += std::max(0.0f, dt);
    const double duration = getDuration();
    // The end is reached within the slack: report t = 1 exactly so end values come out exact.
    if (_elapsed + kActionTimeEpsilon >= duration) {
        update(1.0f);
        return;
    }
    // A zero duration has already returned above, so this division is sound: 0.5 elapsed of 2
    // gives 0.25.
    update(static_cast<float>(std::clamp(_elapsed / duration, 0.0, 1.0)));
}

bool TimedAction::isDone() const {
    // Without _stepped, a zero-length action would count as done before update(1) ever ran.
    return _stepped && _elapsed + kActionTimeEpsilon >= getDuration();
}

// ---- InstantAction ------------------------------------------------------------------------------

void InstantAction::startOn(Node* target) {
    FiniteAction::startOn(target);
    _done = false;
}

void InstantAction::step(float) {
    // One step completes it, whatever the frame time.
    _done = true;
    update(1.0f);
}

} // namespace eng
