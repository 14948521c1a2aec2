/*
 * Moves a FillSprite's percentage in a straight line over the action's time. Both actions write
 * through one helper that checks the target's type, and differ in where the start value comes
 * from.
 */
#include "engine/progress/ProgressActions.h"

#include "engine/progress/FillSprite.h"

namespace eng {

namespace {
void setPercentageOf(Node* target, float percentage) {
    if (auto* timer = dynamic_cast<FillSprite*>(target)) {
        timer->setPercentage(percentage);
    }
}
} // namespace

FillTo* FillTo::create(float duration, float to) {
    return makeReleasedAtFrameEnd<FillTo>(duration, to);
}

bool FillTo::init(float duration, float to) {
    _to = to;
    return initDuration(duration);
}

// The start value is not copied, as startOn reads it afresh from the target.
FillTo* FillTo::clone() const {
    return create(getDuration(), _to);
}

void FillTo::startOn(Node* target) {
    TimedAction::startOn(target);
    const auto* timer = dynamic_cast<FillSprite*>(target);
    _from = timer ? timer->getPercentage() : 0.0f;
}

void FillTo::update(float t) {
    // From 20 to 80, t = 0.5 gives 50. setPercentage clamps results outside 0..100.
    setPercentageOf(_target, _from + (_to - _from) * t);
}

FillFromTo* FillFromTo::create(float duration, float from, float to) {
    return makeReleasedAtFrameEnd<FillFromTo>(duration, from, to);
}

bool FillFromTo::init(float duration, float from, float to) {
    _from = from;
    _to = to;
    return initDuration(duration);
}

FillFromTo* FillFromTo::clone() const {
    return create(getDuration(), _from, _to);
}

// A new action with the ends swapped; this one stays unchanged.
FillFromTo* FillFromTo::reverse() const {
    return create(getDuration(), _to, _from);
}

void FillFromTo::update(float t) {
    setPercentageOf(_target, _from + (_to - _from) * t);
}

} // namespace eng
