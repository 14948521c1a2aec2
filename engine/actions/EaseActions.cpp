/*
 * Bends the timing of an inner timed action: the progress given to update runs through a power
 * curve, and the result drives the inner action's own update. The wrapper takes over the inner
 * duration and passes start and stop on, so the pair acts as one action. Clones and reverses wrap
 * a cloned or reversed inner action at the same rate.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Log.h"

#include <cmath>

namespace eng {

// ---- PowerEase -----------------------------------------------------------------------------

bool PowerEase::initEasing(TimedAction* action, float rate) {
    if (action == nullptr) {
        log("ease: the action is missing");
        return false;
    }
    // Written as a negation so that NaN fails too; `rate <= 0` would let it through.
    if (!(rate > 0.0f)) {
        log("ease: rate %g is not above 0", static_cast<double>(rate));
        return false;
    }
    _inner = action;
    _rate = rate;
    return initDuration(action->getDuration());
}

void PowerEase::startOn(Node* target) {
    TimedAction::startOn(target);
    _inner->startOn(target);
}

void PowerEase::stop() {
    _inner->stop();
    TimedAction::stop();
}

void PowerEase::update(float t) {
    // The ends are passed through untouched so that start and end values are exact.
    _inner->update(t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : ease(t));
}

// ---- EaseIn / EaseOut / EaseInOut ---------------------------------------------------------------

EaseIn* EaseIn::create(TimedAction* action, float rate) {
    return makeReleasedAtFrameEnd<EaseIn>(action, rate);
}

EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}

PowerEase* EaseIn::reverse() const {
    // An inner action without a reverse makes the whole ease irreversible, hence the nullptr.
    TimedAction* reversed = _inner->reverse();
    return reversed ? EaseOut::create(reversed, _rate) : nullptr;
}

float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(TimedAction* action, float rate) {
    return makeReleasedAtFrameEnd<EaseOut>(action, rate);
}

EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}

PowerEase* EaseOut::reverse() const {
    TimedAction* reversed = _inner->reverse();
    return reversed ? EaseIn::create(reversed, _rate) : nullptr;
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5: half of the inner action is done after a quarter of the
    // time.
    return std::pow(t, 1.0f / _rate);
}

EaseInOut* EaseInOut::create(TimedAction* action, float rate) {
    return makeReleasedAtFrameEnd<EaseInOut>(action, rate);
}

EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}

EaseInOut* EaseInOut::reverse() const {
    TimedAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _rate) : nullptr;
}

// With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875; the halves
// meet at 0.5.
float EaseInOut::ease(float t) const {
    const float twice = t * 2.0f;
    if (twice < 1.0f) {
        return 0.5f * std::pow(twice, _rate);
    }
    return 1.0f - 0.5f * std::pow(2.0f - twice, _rate);
}

} // namespace eng
