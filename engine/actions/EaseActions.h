// Eases: reshape the time of an inner action.
//
//   EaseIn(rate)     t -> t^rate
//   EaseOut(rate)    t -> t^(1/rate)
//   EaseInOut(rate)  t^rate on the first half, mirrored on the second
//
// The formulas hold for every rate > 0; a rate below 1 turns an ease-in into a fast start (0.2 gives
// t^0.2), which the game relies on. Both ends stay exact: t = 0 and t = 1 map to themselves.
//
// Ownership: an ease retains its inner action and drives it through update(t).
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefCounted.h"

namespace eng {

class PowerEase : public TimedAction {
public:
    void startOn(Node* target) override;
    void stop() override;
    void update(float t) override;

    TimedAction* getWrappedAction() const { return _inner.get(); }
    float getRate() const { return _rate; }

protected:
    // Fails for a missing action or a rate that is not > 0.
    bool initEasing(TimedAction* action, float rate);
    virtual float ease(float t) const = 0;

    RefPtr<TimedAction> _inner;
    float _rate = 1.0f;
};

class EaseIn : public PowerEase {
public:
    static EaseIn* create(TimedAction* action, float rate);
    bool init(TimedAction* action, float rate) { return initEasing(action, rate); }

    EaseIn* clone() const override;
    // The reversed action with an ease-out of the same rate.
    PowerEase* reverse() const override;

protected:
    float ease(float t) const override;
};

class EaseOut : public PowerEase {
public:
    static EaseOut* create(TimedAction* action, float rate);
    bool init(TimedAction* action, float rate) { return initEasing(action, rate); }

    EaseOut* clone() const override;
    // The reversed action with an ease-in of the same rate.
    PowerEase* reverse() const override;

protected:
    float ease(float t) const override;
};

class EaseInOut : public PowerEase {
public:
    static EaseInOut* create(TimedAction* action, float rate);
    bool init(TimedAction* action, float rate) { return initEasing(action, rate); }

    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace eng
