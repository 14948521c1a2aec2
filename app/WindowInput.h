// WindowInput: turns an SDL window's pointer and key events into the game's input.
//
// The left mouse button and fingers both play as the one touch; SDL's own touch-to-mouse copies are
// ignored so a finger never counts twice. Shared by the desktop window and the browser page.
//
// Ownership: borrows the injector and the window; both outlive it.
#pragma once

#include "engine/base/Geometry.h"

#include <SDL.h>

namespace eng {
class InputInjector;
}

namespace app {

class WindowInput {
public:
    WindowInput(eng::InputInjector& input, SDL_Window* window)
        : _input(input)
        , _window(window) {}

    // Returns true when it took the event.
    bool handle(const SDL_Event& ev);

    // A window point (mouse) in frame pixels; the drawable differs from the window on HiDPI screens.
    eng::Vec2 pointToFrame(int x, int y) const;
    // A finger position (0..1 across the window) in frame pixels.
    eng::Vec2 fingerToFrame(float x, float y) const;

private:
    void fingerEvent(const SDL_TouchFingerEvent& f, Uint32 type);

    eng::InputInjector& _input;
    SDL_Window* _window;
    bool _mouseDown = false;
    bool _fingerDown = false;
    SDL_FingerID _finger = 0;
};

} // namespace app
