/*
 * A picture that acts as a button. create loads the picture, stores the callback and registers a
 * touch listener, in that order. A touch that begins on the sprite gives it the pressed look; its
 * end restores the look and, if still inside, calls activate, which plays the sound and runs the
 * callback. With m_calledBegin set, the callback runs at the press instead. Leaving the scene
 * drops the listener.
 */
#include "game/shell/MySprite.h"

#include "game/shell/Audio.h"

#include "guilib/Classes/gui/kzuLayout.h"

#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Stage.h"

namespace {
constexpr eng::Rgb kPressedTint{166, 166, 166};
}

MySprite* MySprite::create(const std::string& name, Callback callback) {
    // A name needs two characters, since "#" alone would name no frame; for anything shorter the
    // caller gets null.
    if (name.size() < 2) {
        return nullptr;
    }
    auto* sprite = new MySprite();
    // A failed load leaves a valid empty sprite, which is what a missing picture should show.
    if (name[0] == '#') {
        // "#" marks a sprite frame: "#ok.png" loads the frame "ok.png", while "ok.png" loads the
        // file.
        sprite->initFrameName(name.substr(1));
    } else {
        sprite->init(name);
    }
    sprite->releaseAtFrameEnd();
    sprite->initWithCallback(std::move(callback));
    sprite->initListener();
    return sprite;
}

bool MySprite::init(const std::string& name) {
    return initFromFile(name);
}

bool MySprite::initFrameName(const std::string& frameName) {
    return initFromFrameName(frameName);
}

void MySprite::initWithCallback(Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    m_callback = std::move(callback);
    m_enabled = true;
    m_selected = false;
}

void MySprite::initListener() {
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    // A second call replaces the listener; with two registered, the sprite would be listening
    // twice.
    if (m_touchListener) {
        dispatcher.removeEventListener(m_touchListener);
    }
    m_touchListener = eng::TouchListener::create();
    m_touchListener->setConsumesTouches(true);
    m_touchListener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        return onTouchBegan(touch);
    };
    m_touchListener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        onTouchEnded(touch);
    };
    m_touchListener->onTouchCancelled = [this](eng::Touch*, eng::Event*) {
        onTouchCancelled();
    };
    dispatcher.addListenerForNode(m_touchListener, this);
}

void MySprite::setSwallTouchs(bool swallow) {
    if (m_touchListener) {
        m_touchListener->setConsumesTouches(swallow);
    }
}

void MySprite::onExit() {
    if (m_touchListener) {
        eng::Stage::getInstance().getEventRouter().removeEventListener(m_touchListener);
        // With the pointer cleared, setSwallTouchs does nothing until initListener runs again.
        m_touchListener = nullptr;
    }
    eng::Sprite::onExit();
}

void MySprite::activate() {
    if (!m_enabled || !m_callback) {
        return;
    }
    // The callback may remove this sprite or replace its own callback.
    eng::RefPtr<MySprite> keepAlive(this);
    if (m_playDefaultSound) {
        Audio::getInstance()->playDefaultEffect();
    }
    Callback callback = m_callback;
    callback(this);
}

void MySprite::setEnableChangeScale(bool on, float pressScale) {
    m_changeScale = on;
    m_pressScale = pressScale;
}

void MySprite::setScale(float scale) {
    eng::Sprite::setScale(scale);
    // Kept as the resting scale that restoreLook returns to after a press.
    m_baseScale = scale;
}

void MySprite::setVisible(bool visible) {
    eng::Sprite::setVisible(visible);
    // Hiding also disables, and showing enables again, even a sprite that was disabled for another
    // reason.
    m_enabled = visible;
}

bool MySprite::isVisibleInScene() const {
    return ::isVisibleInScene(this);
}

eng::Rect MySprite::rect() const {
    const eng::Size size = getContentSize();
    const eng::Vec2& anchor = getAnchorPoint();
    const eng::Vec2& position = getPosition();
    // In the parent's space and without the scale: a 100 x 50 sprite anchored at its middle at
    // (200, 300) gives the origin (150, 275).
    return {position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height};
}

// An empty sprite (missing picture) has no area at all, not even its origin.
bool MySprite::isInside(const eng::Vec2& worldPoint) const {
    const eng::Size size = getContentSize();
    return size.width > 0 && size.height > 0 && hitArea().containsPoint(toLocal(worldPoint));
}

eng::Rect MySprite::hitArea() const {
    const eng::Size size = getContentSize();
    const float w = size.width * m_responseScale;
    const float h = size.height * m_responseScale;
    // Grows or shrinks around the middle: a 100 x 50 sprite with a response scale of 1.2 answers
    // in 120 x 60 from (-10, -5).
    return {(size.width - w) / 2, (size.height - h) / 2, w, h};
}

bool MySprite::onTouchBegan(eng::Touch* touch) {
    if (!m_enabled || !isVisibleInScene()) {
        return false;
    }
    if (!isInside(touch->getLocation())) {
        return false;
    }
    if (m_changeColor) {
        setColor(kPressedTint);
    }
    if (m_changeScale) {
        changeScale(m_pressScale);
    }
    // Comes after the pressed look is set, so a callback that changes the sprite has the last
    // word.
    if (m_calledBegin) {
        activate();
    }
    return true;
}

void MySprite::onTouchEnded(eng::Touch* touch) {
    // Done before the callback, which may remove or restyle the sprite, and also when the finger
    // was lifted outside.
    restoreLook();
    if (isInside(touch->getLocation()) && !m_calledBegin && isVisibleInScene()) {
        activate();
    }
}

// The system took the touch away (a call, a system gesture): look as before, do nothing.
void MySprite::onTouchCancelled() {
    restoreLook();
}

void MySprite::restoreLook() {
    // The colour returns to plain white, not to a tint set earlier.
    setColor(eng::Rgb::white());
    changeScale(m_baseScale);
}
