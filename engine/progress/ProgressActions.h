// Actions that animate a ProgressTimer's percentage. On any other target they do nothing.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

// From the percentage at start to `to`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float to);
    bool init(float duration, float to);

    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _from = 0.0f;
    float _to = 0.0f;
};

// From `from` to `to`, whatever the timer showed before; reversible.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    bool init(float duration, float from, float to);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

private:
    float _from = 0.0f;
    float _to = 0.0f;
};

} // namespace eng
