/*
 * Fades, tints and blinks a node by writing its opacity, colour or visibility for a progress t.
 * startOn reads the node's current value, and update works out the new one from that start value,
 * the action's settings and t, never from the previous frame's result, so rounding does not add up
 * over the frames. While no target is bound, update writes nothing. The value read at start is
 * kept apart from the settings, so clone passes on the settings alone and the copy reads its own
 * start value.
 */
#include "engine/actions/AppearanceActions.h"

#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rounded to the nearest step; t = 1 gives `to` itself.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // A t above 1 also lands on the end value, so progress that overshoots cannot carry the
    // channel past it.
    if (t >= 1.0f) {
        return to;
    }
    // From 210 to 0 at t = 0.25 the value is 157.5, which lround takes to 158. The clamp comes
    // before the cast, so a t below 0 cannot wrap the byte.
    const float value = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

Rgb lerpColor(const Rgb& from, const Rgb& to, float t) {
    return {lerpByte(from.r, to.r, t), lerpByte(from.g, to.g, t), lerpByte(from.b, to.b, t)};
}

// The sum is an int and cannot wrap before the clamp: 200 + 100 gives 255, and 20 - 50 gives 0.
uint8_t addClamped(uint8_t value, int16_t delta) {
    return static_cast<uint8_t>(std::clamp(value + delta, 0, 255));
}
} // namespace

// ---- Fades --------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeReleasedAtFrameEnd<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    _endOpacity = opacity;
    return initDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), _endOpacity);
}

// Without a target the 255 is only a filler, since update then has no node to write to.
void FadeTo::startOn(Node* target) {
    TimedAction::startOn(target);
    _startOpacity = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (_target) {
        _target->setOpacity(lerpByte(_startOpacity, _endOpacity, t));
    }
}

FadeIn* FadeIn::create(float duration) {
    return makeReleasedAtFrameEnd<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

// The way back is a fade to 0, whatever opacity this action started from.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

FadeOut* FadeOut::create(float duration) {
    return makeReleasedAtFrameEnd<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

// ---- Tints --------------------------------------------------------------------------------------

ColorTo* ColorTo::create(float duration, const Rgb& color) {
    return makeReleasedAtFrameEnd<ColorTo>(duration, color);
}

bool ColorTo::init(float duration, const Rgb& color) {
    _endColor = color;
    return initDuration(duration);
}

ColorTo* ColorTo::clone() const {
    return create(getDuration(), _endColor);
}

void ColorTo::startOn(Node* target) {
    TimedAction::startOn(target);
    _startColor = target ? target->getColor() : Rgb::white();
}

void ColorTo::update(float t) {
    if (_target) {
        _target->setColor(lerpColor(_startColor, _endColor, t));
    }
}

ColorBy* ColorBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return makeReleasedAtFrameEnd<ColorBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool ColorBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return initDuration(duration);
}

ColorBy* ColorBy::clone() const {
    return create(getDuration(), _deltaR, _deltaG, _deltaB);
}

// Only the amounts are negated; the new action reads its own start colour when it is started.
// Negating an int16_t yields an int, hence the casts.
ColorBy* ColorBy::reverse() const {
    return create(getDuration(), static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                  static_cast<int16_t>(-_deltaB));
}

// The end colour is worked out once per start, from the colour found then, so running the action
// again adds the amounts again: red 100 with +40 ends at 140, and a second run ends at 180.
void ColorBy::startOn(Node* target) {
    TimedAction::startOn(target);
    _startColor = target ? target->getColor() : Rgb::white();
    _endColor = {addClamped(_startColor.r, _deltaR), addClamped(_startColor.g, _deltaG),
                 addClamped(_startColor.b, _deltaB)};
}

void ColorBy::update(float t) {
    if (_target) {
        _target->setColor(lerpColor(_startColor, _endColor, t));
    }
}

// ---- Blink --------------------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) {
    return makeReleasedAtFrameEnd<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times) {
    _times = times;
    return initDuration(duration);
}

Blink* Blink::clone() const {
    return create(getDuration(), _times);
}

// The on-off pattern has no direction, so a copy serves as the reverse.
Blink* Blink::reverse() const {
    return clone();
}

void Blink::startOn(Node* target) {
    TimedAction::startOn(target);
    _originalVisible = target ? target->isVisible() : true;
}

// The visibility must go back before the base stop unbinds the target; a blink cut short in a
// hidden half would otherwise leave the node hidden.
void Blink::stop() {
    if (_target) {
        _target->setVisible(_originalVisible);
    }
    TimedAction::stop();
}

void Blink::update(float t) {
    // Zero blinks leave the node alone and keep the division below from dividing by 0.
    if (_target == nullptr || _times == 0) {
        return;
    }
    if (t >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each blink is one slice: hidden for its first half, shown for the second.
    const float slice = 1.0f / static_cast<float>(_times);
    // With 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.3 is past 0.25 and shown, and t = 0.6
    // is 0.1 into the second slice, so hidden again.
    const float within = std::fmod(t, slice);
    _target->setVisible(within > slice * 0.5f);
}

} // namespace eng
