/*
 * Runs a touch from claim to release: setTouchEnabled registers a listener that forwards to the
 * onTouch methods, which hit-test the point, update the highlight and then report the phase to the
 * callback. Changes of the enabled or highlighted flag go through updatePressState, which calls
 * the look hook a subclass overrides, so the hooks see the new flags.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Stage.h"

#include <cmath>

namespace eng::ui {

Widget* Widget::create() {
    return makeReleasedAtFrameEnd<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() = default; // the node's destructor removes its listeners

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Cleared directly rather than through setHighlighted, so the look hook runs once, with both
    // flags settled.
    if (!enabled) {
        _highlighted = false;
    }
    updatePressState();
}

void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) {
        return;
    }
    _touchEnabled = enabled;
    EventRouter& router = Stage::getInstance().getEventRouter();
    if (enabled) {
        // Each enabling makes a new listener, because the router owns it and the pointer is
        // dropped on removal.
        _listener = TouchListener::create();
        _listener->setConsumesTouches(_consumesTouches);
        _listener->onTouchBegan = [this](Touch* t, Event* e) {
            return onTouchBegan(t, e);
        };
        _listener->onTouchMoved = [this](Touch* t, Event* e) {
            onTouchMoved(t, e);
        };
        _listener->onTouchEnded = [this](Touch* t, Event* e) {
            onTouchEnded(t, e);
        };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) {
            onTouchCancelled(t, e);
        };
        router.addListenerForNode(_listener, this);
    } else if (_listener) {
        router.removeEventListener(_listener);
        _listener = nullptr;
        if (_highlighted) {
            _highlighted = false;
            updatePressState();
        }
    }
}

void Widget::setConsumesTouches(bool swallow) {
    _consumesTouches = swallow;
    if (_listener) {
        _listener->setConsumesTouches(swallow);
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) {
        return;
    }
    _highlighted = highlighted;
    updatePressState();
}

void Widget::updatePressState() {
    // Disabled wins over highlighted, whichever changed last.
    if (!_enabled) {
        onShowDisabled();
    } else if (_highlighted) {
        onShowPressed();
    } else {
        onShowNormal();
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Transform2D toWorld = getLocalToWorld();
    // A collapsed transform (scale 0) has no inverse: nothing can be inside it.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) {
        return false;
    }
    const Vec2 local = toWorld.inverted().apply(worldPoint);
    // Testing in local space covers rotation and scale: at scale 2, a point 150 units along x from
    // the widget's origin becomes 75, inside a width of 100.
    return Rect{Vec2{}, getContentSize()}.containsPoint(local);
}

bool Widget::isVisibleInScene() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void Widget::emit(TouchPhase type) {
    if (_touchCallback) {
        // The callback may drop the last outside reference to this widget (the router keeps it alive
        // until the handler returns); keep a copy so the callable itself outlives the call.
        const TouchPhaseCallback callback = _touchCallback;
        callback(this, type);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!_enabled || !_touchEnabled || !isVisibleInScene() || !hitTest(touch->getLocation())) {
        return false;
    }
    setHighlighted(true);
    emit(TouchPhase::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    // A widget disabled during the touch still reports Moved but cannot light up again.
    setHighlighted(_enabled && hitTest(touch->getLocation()));
    emit(TouchPhase::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    // Measured before the highlight goes, since the look hook may change the transform: a
    // SkinButton grown to 1.1 shrinks back, and a release near its edge would then fall outside.
    const bool inside = hitTest(touch->getLocation());
    setHighlighted(false);
    emit(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    setHighlighted(false);
    emit(TouchPhase::Cancelled);
}

} // namespace eng::ui
