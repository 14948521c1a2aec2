/*
 * Relays touches and shakes to whatever level layer the level source names at that moment, unless
 * something covers the level. A touch's id is remembered when its beginning is passed on, and its
 * moves and end are passed on only while that id is held. The level and its cover are looked up
 * afresh for each event, so a screen opened in the middle of a touch cuts the level off at once.
 */
#include "game/level/TouchLayer.h"

#include "guilib/Classes/gui/kzuUIDialog.h"

#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Stage.h"

#include <cmath>

TouchLayer* TouchLayer::create() {
    return eng::makeReleasedAtFrameEnd<TouchLayer>();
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
    // The level is not told of a cancelled touch. The id must still go, or a later touch with the
    // same id could hand on moves without a beginning.
    listener->onTouchCancelled = [this](eng::Touch* touch, eng::Event*) {
        m_forwarded.erase(touch->getId());
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, this);
    setTiltEnabled(true);
    return true;
}

eng::Layer* TouchLayer::currentLevel() const {
    return m_levelSource ? m_levelSource() : nullptr;
}

namespace {

// The screens the level opens over itself, by the names it gives them.
constexpr const char* kCoveringScreens[] = {"finishLayer", "cameraLayer", "albumLayer"};

// Looks at direct children only, and a hidden dialog does not count.
bool holdsDialog(const eng::Node* node) {
    for (const eng::Node* child : node->getChildren()) {
        if (dynamic_cast<const kzuUIDialog*>(child) != nullptr && child->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool TouchLayer::isLevelCovered() const {
    const eng::Layer* level = currentLevel();
    // No level counts as not covered, so callers have to test for a null level themselves.
    if (level == nullptr) {
        return false;
    }
    for (const char* name : kCoveringScreens) {
        // These screens count by being present, even when invisible; dialogs must also be visible.
        if (level->getChildByName(name) != nullptr) {
            return true;
        }
    }
    return holdsDialog(level) || (getParent() != nullptr && holdsDialog(getParent()));
}

bool TouchLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    eng::Layer* level = currentLevel();
    if (level != nullptr && !isLevelCovered()) {
        m_forwarded.insert(touch->getId());
        level->onTouchBegan(touch, event);
    }
    // Always taken, so moves and the end reach the level whatever it answered.
    return true;
}

void TouchLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    eng::Layer* level = currentLevel();
    if (level != nullptr && m_forwarded.count(touch->getId()) != 0 && !isLevelCovered()) {
        level->onTouchMoved(touch, event);
    }
}

void TouchLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    // The id is dropped before the cover is checked. A touch that opened a dialog is thus
    // forgotten when it ends, although the level does not get that end.
    const bool forwarded = m_forwarded.erase(touch->getId()) != 0;
    eng::Layer* level = currentLevel();
    if (level != nullptr && forwarded && !isLevelCovered()) {
        level->onTouchEnded(touch, event);
    }
}

void TouchLayer::onAcceleration(eng::Acceleration* acceleration, eng::Event* event) {
    if (acceleration == nullptr) {
        return;
    }
    // The sum is truncated after adding: 1.2 + 0.9 + 0.8 = 2.9 becomes 2 and is ignored, while 1.0
    // + 1.0 + 1.0 passes.
    const int sum = static_cast<int>(std::fabs(acceleration->x) + std::fabs(acceleration->y) +
                                     std::fabs(acceleration->z));
    if (sum < 3 || isLevelCovered()) {
        return;
    }
    if (eng::Layer* level = currentLevel()) {
        level->onAcceleration(acceleration, event);
    }
}

// Empty on purpose of the override: the inherited handling of a key release does not run for this
// layer.
void TouchLayer::onKeyReleased(eng::KeyCode, eng::Event*) {}
