// EventDispatcher: routes touches, keys, accelerations and custom events to listeners.
#pragma once

#include <memory>

namespace eng {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace eng
