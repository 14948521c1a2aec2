/*
 * A sprite that acts as a button: it shows a press by zooming or swapping its picture, and runs
 * one callback when touched and another when tapped. The factories choose the press effect and may
 * centre a node or label inside. A listener is registered while the sprite is on stage and wanted,
 * and removed on exit. Single and multi touch modes both end in TouchBegin, TouchMoved and
 * TouchEnded, which share m_inside and m_moved to decide whether a touch was a tap.
 */
#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "guilib/Classes/gui/kzuLabel.h"
#include "guilib/Classes/gui/kzuLayout.h"
#include "guilib/Classes/gui/kzuSound.h"
#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/text/Label.h"

namespace {

constexpr int kPressZoomTag = 0x6b7a75; // keeps one zoom running at a time
constexpr float kZoomSeconds = 0.1f;

// A null frame gives a sprite without a picture, used as a holder for a node or label. The result
// is released at the end of the frame unless something retains it.
kzuUISpriteEx* makeSpriteEx(eng::AtlasFrame* frame, bool zoom) {
    auto* sprite = new kzuUISpriteEx();
    if (frame) {
        sprite->initFromAtlasFrame(frame);
    } else {
        sprite->init();
    }
    sprite->releaseAtFrameEnd();
    sprite->setZoomOnTouch(zoom);
    return sprite;
}

void centreChild(eng::Node* parent, eng::Node* child) {
    child->setAnchorPoint({0.5f, 0.5f});
    kzu_ToNodeCenter(child, parent);
    parent->addChild(child);
}

} // namespace

kzuUISpriteEx* kzuUISpriteEx::create() {
    return makeSpriteEx(nullptr, false);
}

kzuUISpriteEx* kzuUISpriteEx::create(const std::string& name) {
    kzuUISpriteEx* sprite = makeSpriteEx(kzu_GetSpriteFrame(name), true);
    // Kept by name so that TouchEnded can put the normal picture back after a press.
    sprite->m_normalPicture = name;
    return sprite;
}

kzuUISpriteEx* kzuUISpriteEx::create(const std::string& name, const std::string& pressed) {
    // Zoom is off here because the pressed picture already shows the press.
    kzuUISpriteEx* sprite = makeSpriteEx(kzu_GetSpriteFrame(name), false);
    sprite->m_normalPicture = name;
    sprite->m_pressedPicture = pressed;
    return sprite;
}

kzuUISpriteEx* kzuUISpriteEx::create(const std::string& name, eng::Node* node) {
    kzuUISpriteEx* sprite = create(name);
    if (node) {
        centreChild(sprite, node);
    }
    return sprite;
}

kzuUISpriteEx* kzuUISpriteEx::createWitNode(eng::Node* node) {
    kzuUISpriteEx* sprite = makeSpriteEx(nullptr, true);
    if (node) {
        // The size has to be set before centring, since the child is placed in the middle of this
        // sprite's area.
        sprite->setContentSize(node->getContentSize());
        centreChild(sprite, node);
    }
    return sprite;
}

kzuUISpriteEx* kzuUISpriteEx::createWithString(const std::string& text) {
    kzuUISpriteEx* sprite = makeSpriteEx(nullptr, true);
    sprite->m_label = kzu_CreateLabel(text);
    sprite->setContentSize(sprite->m_label->getContentSize());
    centreChild(sprite, sprite->m_label);
    return sprite;
}

kzuUISpriteEx* kzuUISpriteEx::createWithSpriteFrameName(const std::string& name) {
    return makeSpriteEx(eng::FrameAtlas::getInstance().findFrame(name), false);
}

kzuUISpriteEx* kzuUISpriteEx::createWithSpriteFrame(eng::AtlasFrame* frame) {
    return makeSpriteEx(frame, false);
}

kzuUISpriteEx::~kzuUISpriteEx() = default;

void kzuUISpriteEx::setBeginTouchCallback(eng::Call* callback) {
    m_beginCallback = callback; // RefPtr retains the new one before releasing the old
}

void kzuUISpriteEx::setEndTouchCallback(eng::Call* callback) {
    m_endCallback = callback;
}

// Works on a sprite that has a label and does nothing on others. The new text may have another
// size, so the touch area follows it and the label is centred again.
void kzuUISpriteEx::setString(const std::string& text) {
    if (m_label) {
        m_label->setString(text);
        setContentSize(m_label->getContentSize());
        kzu_ToNodeCenter(m_label, this);
    }
}

void kzuUISpriteEx::setNormalSpriteFrame(const std::string& name) {
    m_normalPicture = name;
    showPicture(name);
}

void kzuUISpriteEx::setDownSpriteFrame(const std::string& name) {
    m_pressedPicture = name;
}

void kzuUISpriteEx::showPicture(const std::string& name) {
    setAtlasFrame(kzu_GetSpriteFrame(name));
}

void kzuUISpriteEx::setScale(float scale) {
    eng::Sprite::setScale(scale);
    // The scale at rest, to which zooms are added and return. With a base of 1.0 and a zoom amount
    // of 0.1, a press aims at 1.1 and the release at 1.0.
    m_baseScale = scale;
}

void kzuUISpriteEx::setTouchEnable(bool on) {
    m_touchEnabled = on;
    if (on == m_listenerRegistered) {
        return;
    }
    // This flag records that a listener is wanted, not that one exists. Off stage it is just
    // stored, and onEnter does the registering.
    m_listenerRegistered = on;
    removeListener();
    if (on && isRunning()) {
        registerListener();
    }
}

void kzuUISpriteEx::setConsumesTouches(bool swallow) {
    m_swallowTouches = swallow;
    // The type check guards the cast, as m_listener may be a multi-touch listener. Otherwise the
    // stored value is used at the next single-touch registration.
    if (m_listener && m_listener->getType() == eng::EventListener::Type::SingleTouch) {
        static_cast<eng::TouchListener*>(m_listener)->setConsumesTouches(swallow);
    }
}

void kzuUISpriteEx::setEnableGray(bool gray, bool) {
    setShaderKind(gray ? eng::ShaderKind::Grayscale : eng::ShaderKind::TextureColor);
}

void kzuUISpriteEx::onEnter() {
    eng::Sprite::onEnter();
    if (m_listenerRegistered) {
        registerListener();
    }
}

void kzuUISpriteEx::onExit() {
    // The closures hold a bare pointer to this sprite, so the listener goes when the sprite leaves
    // the stage. m_listenerRegistered is left alone, which lets onEnter bring it back.
    removeListener();
    eng::Sprite::onExit();
}

void kzuUISpriteEx::registerListener() {
    // Dropping any earlier listener first keeps one touch from being handled twice.
    removeListener();
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    if (m_touchMode == 1) {
        auto* listener = eng::MultiTouchListener::create();
        listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            TouchesBegan(t, e);
        };
        listener->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            TouchesMoved(t, e);
        };
        listener->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            TouchesEnded(t, e);
        };
        m_listener = listener;
    } else {
        auto* listener = eng::TouchListener::create();
        listener->setConsumesTouches(m_swallowTouches);
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) {
            return TouchBegin(t, e);
        };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) {
            TouchMoved(t, e);
        };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) {
            TouchEnded(t, e);
        };
        m_listener = listener;
    }
    dispatcher.addListenerForNode(m_listener, this);
}

void kzuUISpriteEx::removeListener() {
    if (m_listener) {
        eng::Stage::getInstance().getEventRouter().removeEventListener(m_listener);
        m_listener = nullptr;
    }
}

bool kzuUISpriteEx::hitTest(const eng::Vec2& worldPoint) const {
    const eng::Vec2 p = toLocal(worldPoint);
    const eng::Size size = getContentSize();
    // The margins' origin extends the left and bottom edges, their size the right and top. A 100
    // by 40 sprite with origin (10, 5) and size (20, 15) accepts x from -10 to 120 and y from -5
    // to 55. Negative margins shrink the area, and an empty one takes no touch.
    const eng::Rect area(-m_touchMargins.origin.x, -m_touchMargins.origin.y,
                         size.width + m_touchMargins.origin.x + m_touchMargins.size.width,
                         size.height + m_touchMargins.origin.y + m_touchMargins.size.height);
    return area.size.width > 0 && area.size.height > 0 && area.containsPoint(p);
}

void kzuUISpriteEx::zoomTo(float scale) {
    // The target is absolute, so a release in mid-zoom starts from the scale reached and still
    // ends at the exact rest scale.
    stopActionByTag(kPressZoomTag);
    eng::Action* zoom = eng::ScaleTo::create(kZoomSeconds, scale);
    zoom->setTag(kPressZoomTag);
    startAction(zoom);
}

void kzuUISpriteEx::runCallback(const eng::RefPtr<eng::Call>& callback) {
    if (callback) {
        // Both stay alive through the call, even if it removes this sprite or replaces the callback.
        eng::RefPtr<eng::Call> hold = callback;
        eng::RefPtr<kzuUISpriteEx> self(this);
        hold->execute(m_sender);
    }
}

bool kzuUISpriteEx::TouchBegin(eng::Touch* touch, eng::Event*) {
    if (!m_touchEnabled || !isVisibleInScene(this)) {
        return false;
    }
    // Cleared before the hit test so that nothing from the previous touch counts towards this one.
    m_moved = false;
    m_pressedShown = false;
    m_inside = hitTest(touch->getLocation());
    if (!m_inside) {
        return false;
    }
    if (m_zoomOnTouch) {
        zoomTo(m_baseScale + m_zoomAmount);
    }
    if (!m_pressedPicture.empty()) {
        showPicture(m_pressedPicture);
        m_pressedShown = true;
    }
    // The callback may remove this sprite, so no member is used after it.
    runCallback(m_beginCallback);
    return true;
}

void kzuUISpriteEx::TouchMoved(eng::Touch* touch, eng::Event*) {
    // No distance is summed here: a single event with a delta longer than the tolerance marks the
    // touch as moved, and it stays so until the next TouchBegin.
    if (touch->getDelta().length() > static_cast<float>(m_moveTolerance)) {
        m_moved = true;
    }
    // Once the touch has left the area, coming back does not make it a tap again.
    if (m_inside) {
        m_inside = hitTest(touch->getLocation());
    }
}

void kzuUISpriteEx::TouchEnded(eng::Touch* touch, eng::Event*) {
    eng::RefPtr<kzuUISpriteEx> self(this);
    // The look is restored for every ending, tap or not, and before the end callback, so a picture
    // or scale set by that callback is not overwritten here.
    if (m_zoomOnTouch) {
        zoomTo(m_baseScale);
    }
    if (m_pressedShown && !m_normalPicture.empty()) {
        showPicture(m_normalPicture);
    }
    const bool tapped = m_inside && !m_moved && hitTest(touch->getLocation());
    // Cleared before the callback, so the sprite is already at rest if the callback touches it
    // again.
    m_inside = false;
    if (!tapped) {
        return;
    }
    if (m_playSound) {
        // m_touchSound comes first and m_touchMusic is the fallback; with both empty the tap is
        // silent.
        const std::string& sound = m_touchSound.empty() ? m_touchMusic : m_touchSound;
        if (!sound.empty()) {
            kzu_PlayEffect(sound, false);
        }
    }
    runCallback(m_endCallback);
}

void kzuUISpriteEx::TouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (!touches.empty()) {
        // The first touch of the batch stands for all of them. The result is ignored, so moves and
        // ends still arrive after a refused touch; a miss leaves m_inside false, which keeps its
        // end from counting as a tap.
        TouchBegin(touches.front(), event);
    }
}

void kzuUISpriteEx::TouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (!touches.empty()) {
        TouchMoved(touches.front(), event);
    }
}

void kzuUISpriteEx::TouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (!touches.empty()) {
        TouchEnded(touches.front(), event);
    }
}
