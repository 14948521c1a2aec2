#include "game/level/TouchLayer.h"

#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Stage.h"

#include <cmath>

TouchLayer* TouchLayer::create() {
    return eng::makePooled<TouchLayer>();
}

bool TouchLayer::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setConsumesTouches(false);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, this);
    setTiltEnabled(true);
    return true;
}

eng::Layer* TouchLayer::currentLevel() const {
    return m_levelSource ? m_levelSource() : nullptr;
}

bool TouchLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (eng::Layer* level = currentLevel()) {
        level->onTouchBegan(touch, event);
    }
    // Always taken, so moves and the end reach the level whatever it answered.
    return true;
}

void TouchLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (eng::Layer* level = currentLevel()) {
        level->onTouchMoved(touch, event);
    }
}

void TouchLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (eng::Layer* level = currentLevel()) {
        level->onTouchEnded(touch, event);
    }
}

void TouchLayer::onAcceleration(eng::Acceleration* acceleration, eng::Event* event) {
    if (acceleration == nullptr) {
        return;
    }
    const int sum = static_cast<int>(std::fabs(acceleration->x) + std::fabs(acceleration->y) +
                                     std::fabs(acceleration->z));
    if (sum < 3) {
        return;
    }
    if (eng::Layer* level = currentLevel()) {
        level->onAcceleration(acceleration, event);
    }
}

void TouchLayer::onKeyReleased(eng::KeyCode, eng::Event*) {}
