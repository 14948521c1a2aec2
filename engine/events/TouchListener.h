// Touch listeners.
//
// One-by-one: each touch is offered separately. onTouchBegan answers whether the listener claims the touch;
// only a claimant gets that touch's moved, ended and cancelled. A swallowing claimant hides the touch from
// every listener after it. All-at-once: gets every touch of an event that no swallowing one-by-one listener
// took, with no claiming.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

#include <functional>
#include <vector>

namespace eng {

class Event; // the event being dispatched; its current target is the listener's node

class TouchListener : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static TouchListener* create();
    TouchListener()
        : EventListener(Type::SingleTouch) {}
    bool init() { return true; }

    // Required. Return true to claim the touch.
    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    // Can be changed at any time; applies from the next event.
    void setConsumesTouches(bool swallow) { _consumesTouches = swallow; }
    bool consumesTouches() const { return _consumesTouches; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    TouchListener* clone() const override;

private:
    friend class EventRouter;

    bool _consumesTouches = false;
    // Touches this listener claimed and that have not ended yet.
    std::vector<RefPtr<Touch>> _claimedTouches;
};

class MultiTouchListener : public EventListener {
public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static MultiTouchListener* create();
    MultiTouchListener()
        : EventListener(Type::MultiTouch) {}
    bool init() { return true; }

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
    MultiTouchListener* clone() const override;
};

} // namespace eng
