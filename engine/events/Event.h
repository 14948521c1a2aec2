// Events handed to listeners: touches, keys, accelerations and named custom events.
//
// An event lives on the dispatching caller's stack for one dispatch; listeners must not keep it.
// It names the node of the listener being called (the current target) and lets that listener stop
// the event from reaching the listeners after it.
#pragma once

#include "engine/events/KeyCode.h"

#include <string>
#include <utility>
#include <vector>

namespace eng {

class Node;  // the scene-graph element a listener is attached to
class Touch; // a finger, owned by the input source

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Custom };

    explicit Event(Type type)
        : _type(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return _type; }
    // The node of the listener now being called; null for fixed-priority listeners. Not owned.
    Node* getCurrentTarget() const { return _currentTarget; }
    // Listeners after the current one get nothing more of this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

    // Set by the router around each callback.
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    Node* _currentTarget = nullptr;
    bool _stopped = false;
};

class TouchEvent : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    // The touches are not owned; the caller keeps them alive for the dispatch.
    TouchEvent(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch)
        , _code(code)
        , _touches(std::move(touches)) {}

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

class KeyEvent : public Event {
public:
    KeyEvent(KeyCode keyCode, bool pressed)
        : Event(Type::Keyboard)
        , _keyCode(keyCode)
        , _pressed(pressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    // true for a press, false for a release.
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

// One accelerometer sample. x, y, z are in g (1 = gravity, so a device at rest reads a length of about 1);
// the timestamp is in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class TiltEvent : public Event {
public:
    explicit TiltEvent(const Acceleration& acceleration)
        : Event(Type::Acceleration)
        , _acceleration(acceleration) {}

    const Acceleration& getAcceleration() const { return _acceleration; }
    Acceleration& getAcceleration() { return _acceleration; }

private:
    Acceleration _acceleration;
};

class NamedEvent : public Event {
public:
    explicit NamedEvent(std::string eventName)
        : Event(Type::Custom)
        , _eventName(std::move(eventName)) {}

    const std::string& getEventName() const { return _eventName; }
    // Not owned: whoever dispatches keeps the data alive for the dispatch.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

} // namespace eng
