/*
 * Gives a screen-sized node and two switches that route key and tilt events to its virtual
 * handlers. Switching on creates a listener whose callbacks call the handlers, registers it for
 * this node and keeps a reference; switching off unregisters it and drops that reference.
 */
#include "engine/scene/Layer.h"

#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TiltListener.h"
#include "engine/scene/Stage.h"

namespace eng {

Layer* Layer::create() {
    return makeReleasedAtFrameEnd<Layer>();
}

Layer::Layer() = default;
// The listeners go with the node's own listeners in ~Node; here only the layer's handles drop.
Layer::~Layer() = default;

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Stage::getInstance().getScreenInDesign());
    return true;
}

bool Layer::isKeyboardEnabled() const {
    // The handle alone is not enough: it stays set when the listener is removed through the
    // router.
    return _keyboardListener && _keyboardListener->isRegistered();
}

bool Layer::isTiltEnabled() const {
    return _accelerationListener && _accelerationListener->isRegistered();
}

void Layer::setKeyboardEnabled(bool enabled) {
    // Compared with the real registration, so enabling after an outside removal makes a new
    // listener that replaces the old handle.
    if (enabled == isKeyboardEnabled()) {
        return;
    }
    EventRouter& router = Stage::getInstance().getEventRouter();
    if (enabled) {
        KeyListener* listener = KeyListener::create();
        // The callback captures a bare this, so the listener must not stay registered beyond the
        // layer's life; registering it for this node ties the two together.
        listener->onKeyPressed = [this](KeyCode key, Event* event) {
            onKeyPressed(key, event);
        };
        listener->onKeyReleased = [this](KeyCode key, Event* event) {
            onKeyReleased(key, event);
        };
        router.addListenerForNode(listener, this);
        _keyboardListener = listener;
    } else {
        // The handle cannot be null here: the test at the top lets a disable through only while a
        // listener is held and registered.
        router.removeEventListener(_keyboardListener.get());
        _keyboardListener.reset();
    }
}

void Layer::setTiltEnabled(bool enabled) {
    if (enabled == isTiltEnabled()) {
        return;
    }
    EventRouter& router = Stage::getInstance().getEventRouter();
    if (enabled) {
        TiltListener* listener = TiltListener::create(
            [this](Acceleration* acceleration, Event* event) { onAcceleration(acceleration, event); });
        router.addListenerForNode(listener, this);
        _accelerationListener = listener;
    } else {
        // Removed from the router first, while the handle still names the listener; after the
        // reset there would be nothing to pass.
        router.removeEventListener(_accelerationListener.get());
        _accelerationListener.reset();
    }
}

// Empty defaults let a subclass override just the handlers it needs.
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}
void Layer::onAcceleration(Acceleration*, Event*) {}

bool Layer::onTouchBegan(Touch*, Event*) {
    return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

} // namespace eng
