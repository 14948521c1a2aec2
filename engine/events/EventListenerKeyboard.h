// EventListenerKeyboard: key presses and releases. The game acts on releases of Back and Menu.
#pragma once

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

#include <functional>

namespace eng {

class Event; // the keyboard event; a handler may stop its propagation

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(KeyCode, Event*)>;

    static EventListenerKeyboard* create();
    EventListenerKeyboard()
        : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() const override;
};

} // namespace eng
