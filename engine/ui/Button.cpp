/*
 * Shows one of three sprites, normal, pressed or disabled, according to the widget's enabled and
 * highlighted state. The sprites are held by the button and not added as children, so it passes
 * enter, exit, opacity, colour and drawing on to them itself. Loading a picture or changing the
 * zoom ends in refreshLook, which places and tints all three sprites. The choice of sprite is made
 * again on each draw.
 */
#include "engine/ui/Button.h"

namespace eng::ui {

Button* Button::create() {
    return makeReleasedAtFrameEnd<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       PictureSource type) {
    auto* button = new Button();
    // Missing pictures don't fail init, because loadInto ignores the loaders' results; only a
    // failing Widget::init does. The button is queued for release after this check, so the failure
    // path can delete it directly.
    if (!button->init(normal, pressed, disabled, type)) {
        delete button;
        return nullptr;
    }
    button->releaseAtFrameEnd();
    return button;
}

Button::Button() = default;

Button::~Button() {
    // The renderers were entered with the button; leave them as we found them.
    for (Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()}) {
        // The pointers are null if Widget::init failed before the sprites were made.
        if (sprite && sprite->isRunning()) {
            sprite->onExit();
        }
    }
}

bool Button::init() {
    return init("", "", "", PictureSource::File);
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  PictureSource type) {
    if (!Widget::init()) {
        return false;
    }
    // The sprites must exist before setPictures, since loadInto takes them by reference.
    _normal = Sprite::create();
    _pressed = Sprite::create();
    _disabled = Sprite::create();
    setPictures(normal, pressed, disabled, type);
    setTouchEnabled(true);
    return true;
}

// Reinitialises the existing sprite, so pointers to it stay valid across picture changes. A
// picture that can't be loaded leaves that sprite empty. Callers must run refreshLook afterwards
// to set placement and tint again.
void Button::loadInto(Sprite& sprite, const std::string& name, PictureSource type) {
    if (name.empty()) {
        sprite.init(); // empty: the normal picture stands in
    } else if (type == PictureSource::Atlas) {
        sprite.initFromFrameName(name);
    } else {
        sprite.initFromFile(name);
    }
}

void Button::setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                         PictureSource type) {
    // Loaded directly and not through their setters, so refreshLook runs once for the whole set.
    loadInto(*_pressed, pressed, type);
    loadInto(*_disabled, disabled, type);
    setNormalPicture(normal, type); // last: it sets the size and the look
}

void Button::setNormalPicture(const std::string& name, PictureSource type) {
    loadInto(*_normal, name, type);
    // Only the normal picture sizes the button; a larger pressed or disabled picture overhangs the
    // box evenly on all sides.
    setContentSize(_normal->getContentSize());
    refreshLook();
}

void Button::setPressedPicture(const std::string& name, PictureSource type) {
    loadInto(*_pressed, name, type);
    refreshLook();
}

void Button::setDisabledPicture(const std::string& name, PictureSource type) {
    loadInto(*_disabled, name, type);
    refreshLook();
}

// A disabled button never shows the pressed picture, even while highlighted. States without a
// picture of their own fall back to the normal sprite, which is null until init has run.
Sprite* Button::getShownSprite() const {
    if (!isEnabled() && hasPicture(_disabled.get())) {
        return _disabled.get();
    }
    if (isEnabled() && isHighlighted() && hasPicture(_pressed.get())) {
        return _pressed.get();
    }
    return _normal.get();
}

void Button::setPressZoomEnabled(bool enabled) {
    _pressZoomEnabled = enabled;
    refreshLook();
}

// The value is added to 1, so 0.1 draws the pressed button at 1.1 times its size.
void Button::setPressZoom(float scale) {
    _zoomScale = scale;
    refreshLook();
}

void Button::refreshLook() {
    if (!_normal) {
        return; // still constructing
    }
    const Vec2 centre{_contentSize.width * 0.5f, _contentSize.height * 0.5f};
    const bool zoomed = _pressZoomEnabled && isEnabled() && isHighlighted();
    Sprite* shown = getShownSprite();
    // All three are updated, not just the shown one, so a sprite that was zoomed is back at 1.0
    // when its state returns. This also overwrites any anchor, position or scale set on a sprite
    // from elsewhere.
    for (Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()}) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(centre);
        sprite->setScale(sprite == shown && zoomed ? 1.0f + _zoomScale : 1.0f);
        sprite->propagateOpacity(_drawnOpacity);
        sprite->propagateColor(_drawnColor);
    }
}

void Button::onEnter() {
    Widget::onEnter();
    // So actions the game runs on a renderer play while the button is on screen.
    for (Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()}) {
        // The running check keeps a sprite from being entered twice.
        if (sprite && !sprite->isRunning()) {
            sprite->onEnter();
        }
    }
}

void Button::onExit() {
    // Reverse of onEnter: the sprites leave before the widget does.
    for (Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (sprite && sprite->isRunning()) {
            sprite->onExit();
        }
    }
    Widget::onExit();
}

void Button::propagateOpacity(uint8_t parentOpacity) {
    // The base call comes first because the sprites are handed _drawnOpacity, the button's own
    // resulting value, and not parentOpacity.
    Widget::propagateOpacity(parentOpacity);
    for (Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (sprite) {
            sprite->propagateOpacity(_drawnOpacity);
        }
    }
}

void Button::propagateColor(const Rgb& parentColor) {
    Widget::propagateColor(parentColor);
    for (Sprite* sprite : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (sprite) {
            sprite->propagateColor(_drawnColor);
        }
    }
}

void Button::draw(Renderer& renderer, const Transform2D& transform) {
    if (Sprite* shown = getShownSprite()) {
        // Goes through visit and not draw, so the centring and zoom that refreshLook stored on the
        // sprite are applied on top of the button's transform.
        shown->visit(renderer, transform);
    }
}

} // namespace eng::ui
