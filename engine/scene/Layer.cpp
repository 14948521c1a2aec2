#include "engine/scene/Layer.h"

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Director.h"

namespace eng {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

Layer::Layer() = default;
// The listeners go with the node's own listeners in ~Node; here only the layer's handles drop.
Layer::~Layer() = default;

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

bool Layer::isKeyboardEnabled() const {
    return _keyboardListener && _keyboardListener->isRegistered();
}

bool Layer::isAccelerometerEnabled() const {
    return _accelerationListener && _accelerationListener->isRegistered();
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == isKeyboardEnabled()) {
        return;
    }
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (enabled) {
        EventListenerKeyboard* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this](KeyCode key, Event* event) {
            onKeyPressed(key, event);
        };
        listener->onKeyReleased = [this](KeyCode key, Event* event) {
            onKeyReleased(key, event);
        };
        dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
        _keyboardListener = listener;
    } else {
        dispatcher.removeEventListener(_keyboardListener.get());
        _keyboardListener.reset();
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == isAccelerometerEnabled()) {
        return;
    }
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (enabled) {
        EventListenerAcceleration* listener = EventListenerAcceleration::create(
            [this](Acceleration* acceleration, Event* event) { onAcceleration(acceleration, event); });
        dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
        _accelerationListener = listener;
    } else {
        dispatcher.removeEventListener(_accelerationListener.get());
        _accelerationListener.reset();
    }
}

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
