// KeyListener: key presses and releases. The game acts on releases of Back and Menu.
#pragma once

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

#include <functional>

namespace eng {

class Event; // the keyboard event; a handler may stop its propagation

class KeyListener : public EventListener {
public:
    using KeyCallback = std::function<void(KeyCode, Event*)>;

    static KeyListener* create();
    KeyListener()
        : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    KeyListener* clone() const override;
};

} // namespace eng
