// NamedEventListener: called for custom events of one name (the notification centre's observers).
#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>
#include <utility>

namespace eng {

class NamedEvent; // the named event with its user data

class NamedEventListener : public EventListener {
public:
    using CustomCallback = std::function<void(NamedEvent*)>;

    static NamedEventListener* create(const std::string& eventName, CustomCallback callback);
    NamedEventListener()
        : EventListener(Type::Custom) {}
    bool init(const std::string& eventName, CustomCallback callback) {
        _eventName = eventName;
        onEvent = std::move(callback);
        return true;
    }

    const std::string& getEventName() const { return _eventName; }
    CustomCallback onEvent;

    bool checkAvailable() const override { return static_cast<bool>(onEvent); }
    NamedEventListener* clone() const override;

private:
    std::string _eventName;
};

} // namespace eng
