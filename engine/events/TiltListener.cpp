/*
 * Builds accelerometer listeners; a clone is a second create() given a copy of the callback.
 */
#include "engine/events/TiltListener.h"

namespace eng {

TiltListener* TiltListener::create(AccelerationCallback callback) {
    return makeReleasedAtFrameEnd<TiltListener>(std::move(callback));
}

TiltListener* TiltListener::clone() const {
    return create(onAcceleration);
}

} // namespace eng
