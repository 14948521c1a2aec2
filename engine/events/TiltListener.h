// TiltListener: accelerometer samples in g. While at least one is registered the router
// asks the platform to keep the sensor on (EventRouter::setAccelerometerSwitch).
#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <utility>

namespace eng {

class Event;         // the acceleration event
struct Acceleration; // one sample: x, y, z in g, timestamp in seconds

class TiltListener : public EventListener {
public:
    using AccelerationCallback = std::function<void(Acceleration*, Event*)>;

    static TiltListener* create(AccelerationCallback callback);
    TiltListener()
        : EventListener(Type::Acceleration) {}
    bool init(AccelerationCallback callback) {
        onAcceleration = std::move(callback);
        return true;
    }

    AccelerationCallback onAcceleration;

    bool checkAvailable() const override { return static_cast<bool>(onAcceleration); }
    TiltListener* clone() const override;
};

} // namespace eng
