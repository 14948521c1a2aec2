/*
 * Shows one background node per state and reports touches as control events. The backgrounds are
 * held in slots and not added as children, so entering, leaving, opacity, colour and drawing are
 * all passed on to them by hand. Touch handlers let Widget update its state first and then send
 * the event. The look is refreshed from that state: backgrounds are centred, and the press zoom is
 * applied or undone.
 */
#include "engine/ui/SkinButton.h"

#include "engine/events/Touch.h"

namespace eng::ui {

namespace {
constexpr float kZoomedScale = 1.1f;
}

SkinButton* SkinButton::create() {
    return makeReleasedAtFrameEnd<SkinButton>();
}

SkinButton* SkinButton::create(Node* normalBackground, Node* highlightedBackground) {
    SkinButton* button = create();
    if (button) {
        button->setStateBackground(normalBackground, State::NORMAL);
        button->setStateBackground(highlightedBackground, State::HIGHLIGHTED);
    }
    return button;
}

SkinButton::SkinButton() = default;

SkinButton::~SkinButton() {
    for (const auto& background : _backgrounds) {
        // A background still running must get its exit before the slots give up their references.
        if (background && background->isRunning()) {
            background->onExit();
        }
    }
}

bool SkinButton::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

void SkinButton::setStateBackground(Node* background, State state) {
    RefPtr<Node>& slot = _backgrounds[static_cast<int>(state)];
    // The old background leaves before the assignment, which may drop its last reference. The new
    // one enters at once if the button is already running, as onEnter has passed by then.
    if (slot && slot->isRunning()) {
        slot->onExit();
    }
    slot = background;
    if (background && isRunning()) {
        background->onEnter();
    }
    // The normal background alone sets the button's size, so it must be in place before
    // refreshLook centres the others on it. Clearing it makes the size zero.
    if (state == State::NORMAL) {
        setContentSize(background ? background->getContentSize() : Size{});
    }
    refreshLook();
}

SkinButton::State SkinButton::getState() const {
    if (!isEnabled()) {
        return State::DISABLED;
    }
    return isHighlighted() ? State::HIGHLIGHTED : State::NORMAL;
}

Node* SkinButton::shownBackground() const {
    Node* shown = getStateBackground(getState());
    // A state without its own background shows the normal one; with that missing too, the result
    // is null and nothing is drawn.
    return shown ? shown : getStateBackground(State::NORMAL);
}

void SkinButton::refreshLook() {
    // Hidden backgrounds are placed as well, so a state change needs no layout. A 100 by 40 button
    // puts the middle of each at (50, 20).
    const Vec2 centre{_contentSize.width * 0.5f, _contentSize.height * 0.5f};
    for (const auto& background : _backgrounds) {
        if (background) {
            background->setAnchorPoint({0.5f, 0.5f});
            background->setPosition(centre);
            background->propagateOpacity(_drawnOpacity);
            background->propagateColor(_drawnColor);
        }
    }
    const bool zoom = _zoomOnTouchDown && isEnabled() && isHighlighted();
    // Runs once per press: a button at scale 1 saves 1 and goes to 1.1. Without the flag, a second
    // refresh during the press would save 1.1, and the button would stay enlarged after release.
    if (zoom && !_zoomed) {
        _scaleBeforeZoom = getScaleX();
        _zoomed = true;
        setScale(kZoomedScale);
    } else if (!zoom && _zoomed) {
        _zoomed = false;
        setScale(_scaleBeforeZoom);
    }
}

void SkinButton::send(EventType event) {
    // Copies: a handler may replace the callbacks or drop the button's last outside reference.
    if (_controlCallback) {
        const ControlCallback callback = _controlCallback;
        callback(this, event);
    }
    // A release inside reaches both callbacks, the general one first.
    if (event == EventType::RELEASED_INSIDE && _touchUpInside) {
        const auto callback = _touchUpInside;
        callback(this);
    }
}

bool SkinButton::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    // Sent only for a touch that Widget has claimed.
    send(EventType::PRESSED);
    return true;
}

void SkinButton::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    // The base call comes first, so the event follows the highlight as it stands after this move.
    send(isHighlighted() ? EventType::DRAG_INSIDE : EventType::DRAG_OUTSIDE);
}

void SkinButton::onTouchEnded(Touch* touch, Event* event) {
    // Tested before the zoom goes: the release point is judged against the box the finger saw.
    const bool inside = hitTest(touch->getLocation());
    Widget::onTouchEnded(touch, event);
    send(inside ? EventType::RELEASED_INSIDE : EventType::RELEASED_OUTSIDE);
}

void SkinButton::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    send(EventType::PRESS_CANCELLED);
}

void SkinButton::onEnter() {
    Widget::onEnter();
    for (const auto& background : _backgrounds) {
        // The check prevents a second enter for a background already started by
        // setStateBackground.
        if (background && !background->isRunning()) {
            background->onEnter();
        }
    }
}

void SkinButton::onExit() {
    setHighlighted(false);
    _zoomed = false;
    setScale(1.0f);
    // Backgrounds leave before the button does, the reverse of onEnter.
    for (const auto& background : _backgrounds) {
        if (background && background->isRunning()) {
            background->onExit();
        }
    }
    Widget::onExit();
}

void SkinButton::propagateOpacity(uint8_t parentOpacity) {
    // The base call comes first because the backgrounds are given _drawnOpacity, the button's own
    // result, as their parent value. Colour works the same way.
    Widget::propagateOpacity(parentOpacity);
    for (const auto& background : _backgrounds) {
        if (background) {
            background->propagateOpacity(_drawnOpacity);
        }
    }
}

void SkinButton::propagateColor(const Rgb& parentColor) {
    Widget::propagateColor(parentColor);
    for (const auto& background : _backgrounds) {
        if (background) {
            background->propagateColor(_drawnColor);
        }
    }
}

void SkinButton::draw(Renderer& renderer, const Transform2D& transform) {
    if (Node* shown = shownBackground()) {
        // Visiting with the button's transform as parent applies the background's own position and
        // anchor.
        shown->visit(renderer, transform);
    }
}

} // namespace eng::ui
