// Actions that animate a FillSprite's percentage. On any other target they do nothing.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

// From the percentage at start to `to`.
class FillTo : public TimedAction {
public:
    static FillTo* create(float duration, float to);
    bool init(float duration, float to);

    FillTo* clone() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    float _from = 0.0f;
    float _to = 0.0f;
};

// From `from` to `to`, whatever the timer showed before; reversible.
class FillFromTo : public TimedAction {
public:
    static FillFromTo* create(float duration, float from, float to);
    bool init(float duration, float from, float to);

    FillFromTo* clone() const override;
    FillFromTo* reverse() const override;
    void update(float t) override;

private:
    float _from = 0.0f;
    float _to = 0.0f;
};

} // namespace eng
