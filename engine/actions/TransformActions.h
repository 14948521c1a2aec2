// Actions on a node's transform: move, scale and rotate, each "to" a value or "by" an amount.
//
// Start values are read when the action starts; the last step sets the end value exactly.
// Angles are degrees, positive clockwise (as Node::setRotation).
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class MoveTo : public TimedAction {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    Vec2 _startPosition;
    Vec2 _endPosition;
};

// Adds delta to the position the node has when the action starts.
class MoveBy : public TimedAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    Vec2 _delta;
    Vec2 _startPosition;
};

class ScaleTo : public TimedAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    float _startX = 1.0f, _startY = 1.0f;
    float _endX = 1.0f, _endY = 1.0f;
};

// Multiplies the scale the node has when the action starts; the reverse divides by the same factors.
class ScaleBy : public TimedAction {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    float _factorX = 1.0f, _factorY = 1.0f;
    float _startX = 1.0f, _startY = 1.0f;
};

// Turns the shorter way round to the angle and ends on it exactly. The start angle is taken modulo 360
// first, so a node at -210 turning to 0 goes through 150, 75, ... 0.
class RotateTo : public TimedAction {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    RotateTo* clone() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    float _endAngle = 0.0f;
    float _startAngle = 0.0f;
};

class RotateBy : public TimedAction {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    float _angle = 0.0f;
    float _startAngle = 0.0f;
};

} // namespace eng
