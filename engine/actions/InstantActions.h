// Instant actions: do one thing on their first step (or when a sequence reaches them).
//
//   Show, Hide, ToggleVisibility   visibility (drawing only; the node's actions keep running)
//   Place                          sets the position
//   RemoveSelf                     removes the node from its parent, with cleanup by default
//   CallFunc, CallFuncN            calls a function; also usable as a stored callback (execute)
//
// RemoveSelf with cleanup stops every action of the node, the sequence it sits in included: steps after
// it in that sequence do not run. Put follow-up work before the removal or in the same callback.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 _position;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool _cleanup = true;
};

// Calls the function with the target (CallFuncN) or without (CallFunc). The function is copied into the
// action; whatever it captures lives as long as the action.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    CallFunc* clone() const override;
    // Reversing a call is the same call.
    CallFunc* reverse() const override;
    void update(float t) override;

    // Calls the function now with the current target (see Action::setTarget), outside any manager.
    // The action stays alive until the call returns, even if the function drops the last reference.
    void execute();
    // Calls the function now with `sender` as the target.
    void execute(Node* sender);

protected:
    std::function<void(Node*)> _function;
};

class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
};

} // namespace eng
