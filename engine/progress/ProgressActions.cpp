#include "engine/progress/ProgressActions.h"

#include "engine/progress/ProgressTimer.h"

namespace eng {

namespace {
void setPercentageOf(Node* target, float percentage) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        timer->setPercentage(percentage);
    }
}
} // namespace

ProgressTo* ProgressTo::create(float duration, float to) {
    return makeAutoreleased<ProgressTo>(duration, to);
}

bool ProgressTo::init(float duration, float to) {
    _to = to;
    return initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const {
    return create(getDuration(), _to);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const auto* timer = dynamic_cast<ProgressTimer*>(target);
    _from = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    setPercentageOf(_target, _from + (_to - _from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return makeAutoreleased<ProgressFromTo>(duration, from, to);
}

bool ProgressFromTo::init(float duration, float from, float to) {
    _from = from;
    _to = to;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(getDuration(), _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(getDuration(), _to, _from);
}

void ProgressFromTo::update(float t) {
    setPercentageOf(_target, _from + (_to - _from) * t);
}

} // namespace eng
