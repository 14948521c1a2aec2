/*
 * Turns platform input into engine events and sends them through the stage's router before
 * returning. Touches keep state: touchDown stores the active touch, moves update it, and
 * finishTouch clears it for both a lift and a cancel. Keys and tilt keep none. The events live on
 * the stack, so a listener must not hold on to one after its handler returns.
 */
#include "engine/scene/InputInjector.h"

#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/scene/Stage.h"

namespace eng {

namespace {
void dispatch(Event& event) {
    Stage::getInstance().getEventRouter().dispatchEvent(&event);
}

Vec2 toDesign(const Vec2& framePixel) {
    return Stage::getInstance().convertToDesign(framePixel);
}
} // namespace

void InputInjector::touchDown(int id, const Vec2& framePixel) {
    // If finger 1 lands while finger 0 is down, it stays ignored after 0 lifts, since its id
    // matches no active touch; it has to press again.
    if (_activeTouch) {
        return;
    }
    RefPtr<Touch> touch(Touch::create());
    touch->begin(id, toDesign(framePixel));
    // Stored before dispatch, so a handler already sees hasActiveTouch as true and may cancel the
    // touch; the local reference keeps it alive until delivery ends.
    _activeTouch = touch;
    TouchEvent event(TouchEvent::EventCode::Began, {touch.get()});
    dispatch(event);
}

void InputInjector::touchMove(int id, const Vec2& framePixel) {
    if (!_activeTouch || _activeTouch->getId() != id) {
        return;
    }
    // Held locally: a handler may lift the touch (cancel) while it is being delivered.
    RefPtr<Touch> touch = _activeTouch;
    touch->moveTo(toDesign(framePixel));
    TouchEvent event(TouchEvent::EventCode::Moved, {touch.get()});
    dispatch(event);
}

void InputInjector::touchUp(int id, const Vec2& framePixel) {
    finishTouch(id, framePixel, false);
}

void InputInjector::touchCancel(int id, const Vec2& framePixel) {
    finishTouch(id, framePixel, true);
}

void InputInjector::finishTouch(int id, const Vec2& framePixel, bool cancelled) {
    if (!_activeTouch || _activeTouch->getId() != id) {
        return;
    }
    // The touch is over before listeners hear of it, so a handler can start the next one.
    RefPtr<Touch> touch = std::move(_activeTouch);
    // A cancel moves the touch to its last position too, just like a lift.
    touch->moveTo(toDesign(framePixel));
    TouchEvent event(cancelled ? TouchEvent::EventCode::Cancelled : TouchEvent::EventCode::Ended,
                     {touch.get()});
    dispatch(event);
}

void InputInjector::keyPressed(KeyCode key) {
    KeyEvent event(key, true);
    dispatch(event);
}

void InputInjector::keyReleased(KeyCode key) {
    KeyEvent event(key, false);
    dispatch(event);
}

void InputInjector::key(KeyCode key) {
    keyPressed(key);
    keyReleased(key);
}

void InputInjector::acceleration(double x, double y, double z) {
    // Stamps the sample with the stage's clock; callers with a timestamp of their own use the
    // other overload.
    acceleration(x, y, z, Stage::getInstance().getTotalTime());
}

void InputInjector::acceleration(double x, double y, double z, double timestamp) {
    TiltEvent event(Acceleration{x, y, z, timestamp});
    dispatch(event);
}

} // namespace eng
