// Placeholder until event routing lands.
#include "engine/events/EventDispatcher.h"

namespace eng {

struct EventDispatcher::Impl {};

EventDispatcher::EventDispatcher()
    : _impl(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}

} // namespace eng
