/*
 * Creates listeners bound to one event name; clone hands name and callback to create, never the
 * enabled flag.
 */
#include "engine/events/EventListenerCustom.h"

namespace eng {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, CustomCallback callback) {
    return makeAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

EventListenerCustom* EventListenerCustom::clone() const {
    return create(_eventName, onEvent);
}

} // namespace eng
