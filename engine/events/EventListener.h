// EventListener: the base of every listener kind. A listener is a set of callbacks plus flags; the
// router decides when it is called.
//
// Ownership: the creator gets the listener released at frame end; registering it with the EventRouter gives the
// router a reference until the listener is removed (or its node dies). A listener can be registered
// once; to put the same callbacks on another node, register a clone. The node a listener is attached to is
// not owned by the listener.
#pragma once

#include "engine/base/RefCounted.h"

#include <cstdint>

namespace eng {

class Node; // the scene-graph element a listener may be attached to

class EventListener : public RefCounted {
public:
    enum class Type { SingleTouch, MultiTouch, Keyboard, Acceleration, Custom };

    Type getType() const { return _type; }
    // Whether the callbacks the kind needs are set; the router refuses listeners that are not.
    virtual bool checkAvailable() const = 0;
    // A new, unregistered listener, released at frame end, with the same callbacks (and swallow setting).
    virtual EventListener* clone() const = 0;

    // A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Paused while its node is not running or was paused; only the router changes it.
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    // The node for scene-graph priority, null for fixed priority or when not registered.
    Node* getAssociatedNode() const { return _node; }
    // 0 for scene-graph priority.
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type)
        : _type(type) {}

private:
    friend class EventRouter;

    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Registration sequence; breaks ties between listeners of one node or one fixed priority.
    uint64_t _registrationOrder = 0;
};

} // namespace eng
