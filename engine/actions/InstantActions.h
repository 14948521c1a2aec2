// Instant actions: do one thing on their first step (or when a sequence reaches them).
//
//   Show, Hide, FlipVisibility   visibility (drawing only; the node's actions keep running)
//   PlaceAt                          sets the position
//   DetachTarget                     removes the node from its parent, with cleanup by default
//   Call, CallWithNode            calls a function; also usable as a stored callback (execute)
//
// DetachTarget with cleanup stops every action of the node, the sequence it sits in included: steps after
// it in that sequence do not run. Put follow-up work before the removal or in the same callback.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace eng {

class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    InstantAction* reverse() const override;
    void update(float t) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    InstantAction* reverse() const override;
    void update(float t) override;
};

class FlipVisibility : public InstantAction {
public:
    static FlipVisibility* create();
    bool init() { return true; }
    FlipVisibility* clone() const override;
    FlipVisibility* reverse() const override;
    void update(float t) override;
};

class PlaceAt : public InstantAction {
public:
    static PlaceAt* create(const Vec2& position);
    bool init(const Vec2& position);
    PlaceAt* clone() const override;
    void update(float t) override;

private:
    Vec2 _position;
};

class DetachTarget : public InstantAction {
public:
    static DetachTarget* create(bool cleanup = true);
    bool init(bool cleanup);
    DetachTarget* clone() const override;
    void update(float t) override;

private:
    bool _cleanup = true;
};

// Calls the function with the target (CallWithNode) or without (Call). The function is copied into the
// action; whatever it captures lives as long as the action.
class Call : public InstantAction {
public:
    static Call* create(std::function<void()> function);
    bool init(std::function<void()> function);
    Call* clone() const override;
    // Reversing a call is the same call.
    Call* reverse() const override;
    void update(float t) override;

    // Calls the function now with the current target (see Action::setTarget), outside any manager.
    // The action stays alive until the call returns, even if the function drops the last reference.
    void execute();
    // Calls the function now with `sender` as the target.
    void execute(Node* sender);

protected:
    std::function<void(Node*)> _function;
};

class CallWithNode : public Call {
public:
    static CallWithNode* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    CallWithNode* clone() const override;
};

} // namespace eng
