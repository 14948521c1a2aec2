#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

// ---- Action -------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
    ++_runSerial;
}

void Action::stop() {
    _target = nullptr;
    ++_runSerial;
}

void Action::update(float) {}

// ---- ActionInterval -----------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _stepped = false;
}

void ActionInterval::step(float dt) {
    _stepped = true;
    _elapsed += std::max(0.0f, dt);
    const double duration = getDuration();
    // The end is reached within the slack: report t = 1 exactly so end values come out exact.
    if (_elapsed + kActionTimeEpsilon >= duration) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(_elapsed / duration, 0.0, 1.0)));
}

bool ActionInterval::isDone() const {
    return _stepped && _elapsed + kActionTimeEpsilon >= getDuration();
}

// ---- ActionInstant ------------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

} // namespace eng
