// EventRouter: routes touches, keys, accelerations and custom events to listeners.
//
// Order of listeners for one event:
//   1. fixed priority < 0, lowest first;
//   2. scene-graph priority: by the drawing order of their nodes in the running scene, the node drawn last
//      first (so a node's listeners come after its children with z >= 0 and before those with z < 0;
//      listeners of one node in the order they were added);
//   3. fixed priority > 0, lowest first.
// A listener is skipped while disabled or paused, and a scene-graph listener while its node is not running
// or not in the running scene. Touch began additionally skips listeners whose node, or any ancestor, is
// invisible; a touch already claimed keeps reaching its claimant. Any handler can stop the event from
// reaching the listeners after it (Event::stopPropagation).
//
// Re-entrancy: each dispatch works on a snapshot. Listeners added during a dispatch are not called for the
// event in flight; removed ones are skipped. The listener being called and its node are retained until the
// callback returns, so a handler may remove itself, its node or the node's ancestors.
//
// Ownership: registered listeners are retained by the router until removed. Nodes are not retained;
// a node removes its listeners when it dies. Main thread only.
#pragma once

#include "engine/node/NodeServices.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Event;              // what is dispatched
class NamedEvent;         // a named event with user data
class EventListener;      // a set of callbacks
class NamedEventListener; // callbacks for one custom event name
class Node;               // the scene-graph element a listener is attached to

class EventRouter final : public NodeListeners {
public:
    EventRouter();
    ~EventRouter();
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    // ---- Registration ------------------------------------------------------------------------------
    // The listener follows the node's place in the drawing order. It stays paused until the node enters the
    // running scene. A listener already registered, without its required callback, or without a node is
    // refused (logged).
    void addListenerForNode(EventListener* listener, Node* node);
    // Lower runs first; < 0 before every scene-graph listener, > 0 after them. 0 is refused (it is the
    // scene graph's).
    void addListenerWithPriority(EventListener* listener, int fixedPriority);
    // Observer of the custom events of one name, at fixed priority 1. The router owns the returned
    // listener while it is registered.
    NamedEventListener* addNamedListener(const std::string& eventName,
                                         std::function<void(NamedEvent*)> callback);

    // Doing nothing for a listener that is not registered.
    void removeEventListener(EventListener* listener);
    // Every listener attached to the node (and with recursive, to its descendants).
    void removeListenersOf(Node* target, bool recursive = false) override;
    void removeNamedListeners(const std::string& eventName);

    // Node::onEnter/onExit/pause/resume call these.
    void pauseListenersOf(Node* target, bool recursive = false) override;
    void resumeListenersOf(Node* target, bool recursive = false) override;

    // The root of the running scene, asked at each dispatch (the stage gives it); without one no
    // scene-graph listener is called.
    void setSceneRoot(std::function<const Node*()> sceneRoot);

    // A disabled router delivers nothing.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    // ---- Dispatch ----------------------------------------------------------------------------------
    // Synchronous: every listener has been called when this returns. The event is not kept.
    void dispatchEvent(Event* event);
    // Posts a notification: an NamedEvent with that name and (not owned) user data.
    void sendNamedEvent(const std::string& eventName, void* userData = nullptr);

    // Told true when the first acceleration listener is registered and false when the last one goes, so the
    // platform can run the sensor only while someone listens. Told the current state at once if it is on.
    void setAccelerometerSwitch(std::function<void(bool enabled)> sensorSwitch);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace eng
