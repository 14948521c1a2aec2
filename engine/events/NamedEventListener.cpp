/*
 * Builds custom-event listeners; a clone goes back through create() with the same event name and
 * callback.
 */
#include "engine/events/NamedEventListener.h"

namespace eng {

NamedEventListener* NamedEventListener::create(const std::string& eventName, CustomCallback callback) {
    return makeReleasedAtFrameEnd<NamedEventListener>(eventName, std::move(callback));
}

NamedEventListener* NamedEventListener::clone() const {
    return create(_eventName, onEvent);
}

} // namespace eng
