/*
 * Animates a node's position, scale and rotation by blending between a start value and an end
 * value. startOn must run before update, because it reads the node's current transform and each
 * update computes from that reading instead of adding to the last frame. Rounding therefore does
 * not build up, and changes made elsewhere to the same property are overwritten while the action
 * runs. Without a target, update does nothing.
 */
#include "engine/actions/TransformActions.h"

#include "engine/node/Node.h"

#include <cmath>

namespace eng {

namespace {
// t = 1 returns `to` itself: from + (to - from) * 1 is not always exactly `to` in floats.
float lerp(float from, float to, float t) {
    return t >= 1.0f ? to : from + (to - from) * t;
}
// Blends each axis on its own; at t >= 1 both return their end value exactly.
Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}
} // namespace

// ---- MoveTo -------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeReleasedAtFrameEnd<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _endPosition = position;
    return initDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), _endPosition);
}

void MoveTo::startOn(Node* target) {
    TimedAction::startOn(target);
    // The origin is only a placeholder for a null target; update never applies it.
    _startPosition = target ? target->getPosition() : Vec2{};
}

void MoveTo::update(float t) {
    if (_target) {
        _target->setPosition(lerp(_startPosition, _endPosition, t));
    }
}

// ---- MoveBy -------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeReleasedAtFrameEnd<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), _delta);
}

MoveBy* MoveBy::reverse() const {
    return create(getDuration(), -_delta);
}

void MoveBy::startOn(Node* target) {
    TimedAction::startOn(target);
    _startPosition = target ? target->getPosition() : Vec2{};
}

void MoveBy::update(float t) {
    if (_target) {
        // The end is derived from the stored start, so a node at 10 with a delta of 4 is at 12 for
        // t = 0.5 and at 14 for t = 1.
        _target->setPosition(lerp(_startPosition, _startPosition + _delta, t));
    }
}

// ---- ScaleTo ------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeReleasedAtFrameEnd<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), _endX, _endY);
}

void ScaleTo::startOn(Node* target) {
    TimedAction::startOn(target);
    // Without a target the earlier start values remain, which is harmless because update then
    // skips the node.
    if (target) {
        _startX = target->getScaleX();
        _startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (_target) {
        _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
    }
}

// ---- ScaleBy ------------------------------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeReleasedAtFrameEnd<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    _factorX = factorX;
    _factorY = factorY;
    return initDuration(duration);
}

ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), _factorX, _factorY);
}

ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0.0f || _factorY == 0.0f) {
        return nullptr; // a scale to nothing cannot be undone
    }
    // Inverse factors restore the scale: 3 doubled is 6, and 6 * 0.5 is 3 again. The zero check
    // above keeps these divisions finite for a factor of 0.
    return create(getDuration(), 1.0f / _factorX, 1.0f / _factorY);
}

void ScaleBy::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) {
        _startX = target->getScaleX();
        _startY = target->getScaleY();
    }
}

void ScaleBy::update(float t) {
    if (_target) {
        // The factor applies to the start scale, not to the current one: start 2 and factor 3 give
        // 4 at t = 0.5 and 6 at the end.
        _target->setScale(lerp(_startX, _startX * _factorX, t), lerp(_startY, _startY * _factorY, t));
    }
}

// ---- RotateTo -----------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeReleasedAtFrameEnd<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    _endAngle = degrees;
    return initDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), _endAngle);
}

// Moves the start angle by whole turns instead of the end angle, so the node finishes on exactly
// the angle asked for. From 350 to 10 the difference 340 becomes -20, so the turn runs from -10 to
// 10 rather than back through 180.
void RotateTo::startOn(Node* target) {
    TimedAction::startOn(target);
    const float current = target ? target->getRotation() : 0.0f;
    // Difference wrapped into [-180, 180): the start is the same visible angle, on the near side.
    float diff = std::fmod(current - _endAngle, 360.0f);
    // fmod keeps the sign of its first argument and stays within (-360, 360), so one correction is
    // enough. A difference of exactly 180 becomes -180, so half turns run towards larger angles.
    if (diff >= 180.0f) {
        diff -= 360.0f;
    } else if (diff < -180.0f) {
        diff += 360.0f;
    }
    _startAngle = _endAngle + diff;
}

void RotateTo::update(float t) {
    if (_target) {
        _target->setRotation(lerp(_startAngle, _endAngle, t));
    }
}

// ---- RotateBy -----------------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeReleasedAtFrameEnd<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    _angle = degrees;
    return initDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), _angle);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -_angle);
}

void RotateBy::startOn(Node* target) {
    TimedAction::startOn(target);
    _startAngle = target ? target->getRotation() : 0.0f;
}

void RotateBy::update(float t) {
    if (_target) {
        // Unlike RotateTo, nothing is wrapped here: 720 degrees makes two full turns, and a
        // negative angle turns the other way.
        _target->setRotation(lerp(_startAngle, _startAngle + _angle, t));
    }
}

} // namespace eng
