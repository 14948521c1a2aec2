/*
 * A button that takes nodes as backgrounds, one per state, and reports touches as control events.
 * The touch handlers let Widget update the highlight, then pass an event to send, which calls the
 * registered callbacks. refreshLook centres the backgrounds and applies or undoes the press zoom.
 * The backgrounds are held in slots rather than added as children, so enter, exit, opacity, colour
 * and drawing are forwarded to them by hand.
 */
#include "engine/ui/ControlButton.h"

#include "engine/events/Touch.h"

namespace eng::ui {

namespace {
// An absolute scale for the whole button, set in place of its current one.
constexpr float kZoomedScale = 1.1f;
}

ControlButton* ControlButton::create() {
    return makeAutoreleased<ControlButton>();
}

ControlButton* ControlButton::create(Node* normalBackground, Node* highlightedBackground) {
    ControlButton* button = create();
    if (button) {
        button->setBackgroundForState(normalBackground, State::NORMAL);
        button->setBackgroundForState(highlightedBackground, State::HIGHLIGHTED);
    }
    return button;
}

ControlButton::ControlButton() = default;

ControlButton::~ControlButton() {
    for (const auto& background : _backgrounds) {
        if (background && background->isRunning()) {
            background->onExit();
        }
    }
}

bool ControlButton::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

void ControlButton::setBackgroundForState(Node* background, State state) {
    RefPtr<Node>& slot = _backgrounds[static_cast<int>(state)];
    // The old background must exit before the slot lets go of it, as that may be its last
    // reference. The new one enters at once if the button is already running; otherwise onEnter
    // does it later.
    if (slot && slot->isRunning()) {
        slot->onExit();
    }
    slot = background;
    if (background && isRunning()) {
        background->onEnter();
    }
    // Only the normal background sizes the button; clearing it gives a zero size.
    if (state == State::NORMAL) {
        setContentSize(background ? background->getContentSize() : Size{});
    }
    refreshLook();
}

ControlButton::State ControlButton::getState() const {
    if (!isEnabled()) {
        return State::DISABLED;
    }
    return isHighlighted() ? State::HIGHLIGHTED : State::NORMAL;
}

// Can still be null when the normal slot is empty, and draw then shows nothing.
Node* ControlButton::shownBackground() const {
    Node* shown = getBackgroundForState(getState());
    return shown ? shown : getBackgroundForState(State::NORMAL);
}

void ControlButton::refreshLook() {
    const Vec2 centre{_contentSize.width * 0.5f, _contentSize.height * 0.5f};
    for (const auto& background : _backgrounds) {
        if (background) {
            background->setAnchorPoint({0.5f, 0.5f});
            background->setPosition(centre);
            background->updateDisplayedOpacity(_displayedOpacity);
            background->updateDisplayedColor(_displayedColor);
        }
    }
    // _zoomed makes this act only on changes. A press at scale 1 stores 1 and sets 1.1; without
    // the flag a second refresh during the press would store 1.1 and the release would leave the
    // button enlarged.
    const bool zoom = _zoomOnTouchDown && isEnabled() && isHighlighted();
    if (zoom && !_zoomed) {
        _scaleBeforeZoom = getScaleX();
        _zoomed = true;
        setScale(kZoomedScale);
    } else if (!zoom && _zoomed) {
        _zoomed = false;
        setScale(_scaleBeforeZoom);
    }
}

// The general callback gets every event and goes first; the second one fires just for a release
// inside.
void ControlButton::send(EventType event) {
    // Copies: a handler may replace the callbacks or drop the button's last outside reference.
    if (_controlCallback) {
        const ControlCallback callback = _controlCallback;
        callback(this, event);
    }
    if (event == EventType::TOUCH_UP_INSIDE && _touchUpInside) {
        const auto callback = _touchUpInside;
        callback(this);
    }
}

bool ControlButton::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    send(EventType::TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event* event) {
    // The highlight read below must be the one for the new touch position, so the base runs first.
    Widget::onTouchMoved(touch, event);
    send(isHighlighted() ? EventType::DRAG_INSIDE : EventType::DRAG_OUTSIDE);
}

void ControlButton::onTouchEnded(Touch* touch, Event* event) {
    // Tested before the zoom goes: the release point is judged against the box the finger saw.
    const bool inside = hitTest(touch->getLocation());
    // The base runs before the event is sent, so callbacks find the press already ended.
    Widget::onTouchEnded(touch, event);
    send(inside ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    send(EventType::TOUCH_CANCEL);
}

void ControlButton::onEnter() {
    Widget::onEnter();
    for (const auto& background : _backgrounds) {
        if (background && !background->isRunning()) {
            background->onEnter();
        }
    }
}

void ControlButton::onExit() {
    setHighlighted(false);
    _zoomed = false;
    setScale(1.0f);
    // Mirrors onEnter: the backgrounds leave before the button does.
    for (const auto& background : _backgrounds) {
        if (background && background->isRunning()) {
            background->onExit();
        }
    }
    Widget::onExit();
}

void ControlButton::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Base first, as it settles the displayed opacity that the backgrounds inherit.
    Widget::updateDisplayedOpacity(parentOpacity);
    for (const auto& background : _backgrounds) {
        if (background) {
            background->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void ControlButton::updateDisplayedColor(const Color3B& parentColor) {
    Widget::updateDisplayedColor(parentColor);
    for (const auto& background : _backgrounds) {
        if (background) {
            background->updateDisplayedColor(_displayedColor);
        }
    }
}

void ControlButton::draw(Renderer& renderer, const AffineTransform& transform) {
    if (Node* shown = shownBackground()) {
        shown->visit(renderer, transform);
    }
}

} // namespace eng::ui
