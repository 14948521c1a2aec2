/*
 * Creates acceleration listeners around one callback; clone goes through create, so a copy gets
 * fresh registration state.
 */
#include "engine/events/EventListenerAcceleration.h"

namespace eng {

EventListenerAcceleration* EventListenerAcceleration::create(AccelerationCallback callback) {
    return makeAutoreleased<EventListenerAcceleration>(std::move(callback));
}

EventListenerAcceleration* EventListenerAcceleration::clone() const {
    return create(onAcceleration);
}

} // namespace eng
