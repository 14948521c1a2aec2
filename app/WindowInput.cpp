/*
 * Translates SDL mouse, finger and key events into touches and keys for the injector. handle sorts
 * events by type and returns whether it took them; positions are converted to drawable pixels on
 * the way. Mouse and finger share the two down flags: a press is taken only while both are clear,
 * and moves and releases pass only for the pointer that holds the touch.
 */
#include "app/WindowInput.h"

#include "engine/events/KeyCode.h"
#include "engine/scene/InputInjector.h"

#include <algorithm>

namespace app {

namespace {

// Touch ids the injector sees; only one is down at a time.
constexpr int kMouseTouch = 1;
constexpr int kFingerTouch = 2;

eng::KeyCode keyFor(SDL_Keycode sym) {
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK)
        return eng::KeyCode::Back;
    if (sym == SDLK_F1 || sym == SDLK_MENU)
        return eng::KeyCode::Menu;
    return eng::KeyCode::None;
}

} // namespace

eng::Vec2 WindowInput::pointToFrame(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    // Mouse positions are in window units, which differ from pixels on a high-density screen: x =
    // 100 in a window 450 wide with a 900 pixel drawable gives 200. The max avoids dividing by
    // zero.
    return {static_cast<float>(x) * dw / std::max(ww, 1), static_cast<float>(y) * dh / std::max(wh, 1)};
}

eng::Vec2 WindowInput::fingerToFrame(float x, float y) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    // SDL gives finger positions as fractions of the window, so 0.5 of 900 pixels is 450; the
    // clamp holds strays at the edge.
    return {std::clamp(x, 0.0f, 1.0f) * dw, std::clamp(y, 0.0f, 1.0f) * dh};
}

void WindowInput::fingerEvent(const SDL_TouchFingerEvent& f, Uint32 type) {
    const eng::Vec2 at = fingerToFrame(f.x, f.y);
    if (type == SDL_FINGERDOWN) {
        // A finger while the mouse holds the touch (or a second finger) is ignored, as on a phone.
        if (_fingerDown || _mouseDown)
            return;
        _fingerDown = true;
        _finger = f.fingerId;
        _input.touchDown(kFingerTouch, at);
        return;
    }
    // Drops the moves and the lift of a finger whose press was ignored, so it cannot end the touch
    // of the one being followed.
    if (!_fingerDown || f.fingerId != _finger)
        return;
    if (type == SDL_FINGERMOTION) {
        _input.touchMove(kFingerTouch, at);
    } else {
        _fingerDown = false;
        _input.touchUp(kFingerTouch, at);
    }
}

bool WindowInput::handle(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events; those are left out here, or one finger would
        // count twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
            return false;
        if (ev.type == SDL_MOUSEBUTTONDOWN && !_mouseDown && !_fingerDown) {
            _mouseDown = true;
            _input.touchDown(kMouseTouch, pointToFrame(ev.button.x, ev.button.y));
        } else if (ev.type == SDL_MOUSEBUTTONUP && _mouseDown) {
            _mouseDown = false;
            _input.touchUp(kMouseTouch, pointToFrame(ev.button.x, ev.button.y));
        }
        return true;
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        if (_mouseDown)
            _input.touchMove(kMouseTouch, pointToFrame(ev.motion.x, ev.motion.y));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        fingerEvent(ev.tfinger, ev.type);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const eng::KeyCode key = keyFor(ev.key.keysym.sym);
        // A held key repeats its down event; only the first is passed on.
        if (ev.key.repeat || key == eng::KeyCode::None)
            return false;
        if (ev.type == SDL_KEYDOWN)
            _input.keyPressed(key);
        else
            _input.keyReleased(key);
        return true;
    }
    default:
        return false;
    }
}

} // namespace app
