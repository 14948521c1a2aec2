// Action: a change of a node over time, run by the ActionManager.
//
//   Action            anything the manager can step; may run forever (RepeatEndlessly)
//   FiniteAction  an action with a duration
//   TimedAction    duration > 0 possible; progress t = elapsed / duration, eased or split by composites
//   InstantAction     duration 0; does its work on its first step
//
// Time model: the manager calls step(dt) once per frame; step turns time into progress and calls
// update(t) with t in [0, 1]. Composite actions (sequence, spawn, repeat, eases) drive their children
// through update(t) only, so a whole tree shares one clock and the leftover time of a finished child
// carries into the next. The last update of a finished action is t = 1 exactly, so end values are exact.
// A zero-length action finishes on its first step.
//
// Start values (position, scale, opacity ...) are read in startOn: when the action is run, or
// when its sequence or repeat reaches it.
//
// Ownership: an action does not own its target (the manager retains both while it runs). Composite
// actions retain their children. `create` functions return objects released at frame end.
#pragma once

#include "engine/base/RefCounted.h"

#include <cstdint>

namespace eng {

class Node; // the scene-graph element an action changes (node/Node.h)

// Accumulated frame times are compared with this slack so that n frames of 1/60 s reach n/60 s.
constexpr double kActionTimeEpsilon = 1e-6;

class Action : public RefCounted {
public:
    // A copy that has not started, released at frame end. The tag is not copied.
    virtual Action* clone() const = 0;
    // The action played backwards, released at frame end; nullptr where that has no meaning.
    virtual Action* reverse() const { return nullptr; }

    // Binds the target and reads start values. Restarting an action starts it over.
    virtual void startOn(Node* target);
    // Ends the action where it is (the target keeps its current values) and unbinds the target.
    virtual void stop();
    // Advances the action by dt seconds of its own clock.
    virtual void step(float dt) = 0;
    // Applies progress t (0 = start, 1 = end).
    virtual void update(float t);
    virtual bool isDone() const { return true; }

    // The node being changed; null while not running.
    Node* getTarget() const { return _target; }
    // Lets a stored callback action be executed on a chosen node (see Call::execute).
    void setTarget(Node* target) { _target = target; }
    // The node the action was last started on; kept after stop.
    Node* getFirstTarget() const { return _originalTarget; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    // Changes every time the action starts or stops. A composite compares it around a child's update to
    // notice that a callback inside the child stopped (or restarted) the composite itself.
    uint64_t runSerial() const { return _runSerial; }

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;

private:
    int _tag = -1;
    uint64_t _runSerial = 0;
};

class FiniteAction : public Action {
public:
    float getDuration() const { return _duration; }

    FiniteAction* clone() const override = 0;
    FiniteAction* reverse() const override { return nullptr; }

protected:
    FiniteAction() = default;
    // Negative and NaN durations count as 0.
    void setDuration(float duration) { _duration = duration > 0.0f ? duration : 0.0f; }

private:
    float _duration = 0.0f;
};

class TimedAction : public FiniteAction {
public:
    TimedAction* clone() const override = 0;
    TimedAction* reverse() const override { return nullptr; }

    void startOn(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Seconds run since start; can pass the duration by the last step's overshoot.
    double getElapsed() const { return _elapsed; }

protected:
    TimedAction() = default;
    bool initDuration(float duration);

private:
    double _elapsed = 0.0;
    bool _stepped = false;
};

class InstantAction : public FiniteAction {
public:
    InstantAction* clone() const override = 0;
    InstantAction* reverse() const override { return nullptr; }

    void startOn(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    InstantAction() = default;

private:
    bool _done = false;
};

} // namespace eng
