#include "engine/events/EventRouter.h"

#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/KeyListener.h"
#include "engine/events/NamedEventListener.h"
#include "engine/events/TiltListener.h"
#include "engine/events/TouchListener.h"
#include "engine/node/Node.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {

// Listeners are grouped by what they listen to: the kind, plus the event name for custom listeners.
struct GroupKey {
    EventListener::Type type;
    std::string eventName;

    // Strict ordering for the map: by kind first, then by name, so custom listeners with different
    // names land in different groups.
    bool operator<(const GroupKey& other) const {
        return std::tie(type, eventName) < std::tie(other.type, other.eventName);
    }
};

// The cast relies on the Custom type being used by NamedEventListener alone. Other kinds get no
// name, so each of them has a single group.
GroupKey groupKeyOf(const EventListener& listener) {
    if (listener.getType() == EventListener::Type::Custom) {
        return {EventListener::Type::Custom, static_cast<const NamedEventListener&>(listener).getEventName()};
    }
    return {listener.getType(), {}};
}

using Snapshot = std::vector<RefPtr<EventListener>>;

// Walks up through the parents, so one hidden ancestor is enough to hide the node. A null node
// gives true, which lets fixed-priority listeners pass.
bool isVisibleInScene(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// Numbers every node of the tree in drawing order: children with z < 0, the node, children with z >= 0.
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, uint64_t>& order,
                          uint64_t& next) {
    // The first loop stops at the first child that is not negative, so the split relies on
    // children being sorted by draw order. Example: node P with children A (-1), B (0) and C (2)
    // gives A=0, P=1, B=2, C=3.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getDrawOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
}

} // namespace

struct EventRouter::Impl {
    // Registered listeners per group, in order of registration. Holding the router's reference.
    std::map<GroupKey, std::vector<RefPtr<EventListener>>> groups;
    // Scene-graph listeners per node (not owning; the group holds the reference).
    std::unordered_map<const Node*, std::vector<EventListener*>> listenersByNode;
    uint64_t nextRegistration = 0;
    bool enabled = true;
    std::function<void(bool)> accelerometerSwitch;
    bool accelerometerOn = false;
    std::function<const Node*()> sceneRoot;

    void add(EventListener* listener, Node* node, int fixedPriority);
    // Unregisters without releasing: the caller's handle decides when the listener may die, after the
    // containers are consistent again (a dying listener can release nodes that remove their own listeners).
    RefPtr<EventListener> detach(EventListener* listener);
    void updateAccelerometer();
    // The listeners of a group in calling order, retained for the dispatch.
    Snapshot snapshot(const GroupKey& key) const;
    void setPaused(Node* target, bool paused, bool recursive);

    void dispatchTouch(TouchEvent& event);
    bool dispatchSingleTouch(Touch* touch, const Snapshot& listeners, TouchEvent& event);
    void dispatchMultiTouch(const std::vector<Touch*>& touches, const Snapshot& listeners, TouchEvent& event);
    void dispatchKeyboard(KeyEvent& event);
    void dispatchAcceleration(TiltEvent& event);
    void dispatchCustom(NamedEvent& event);
};

namespace {

// Asked right before a call, because a handler earlier in the same dispatch may have removed,
// disabled or paused this listener after the snapshot was taken. The running test applies only to
// listeners with a node.
bool canReceive(const EventListener& listener) {
    if (!listener.isRegistered() || !listener.isEnabled() || listener.isPaused()) {
        return false;
    }
    const Node* node = listener.getAssociatedNode();
    return node == nullptr || node->isRunning();
}

// Runs one callback with the event's current target set, keeping the node alive until it returns.
template <class Call>
void callWithTarget(EventListener& listener, Event& event, Call&& call) {
    // Taken before the call because the handler may unregister the listener, which clears its node
    // pointer.
    RefPtr<Node> keepNode(listener.getAssociatedNode());
    event.setCurrentTarget(keepNode.get());
    call();
    event.setCurrentTarget(nullptr);
}

} // namespace

// ---- Registration -------------------------------------------------------------------------------

void EventRouter::Impl::add(EventListener* listener, Node* node, int fixedPriority) {
    if (listener == nullptr) {
        log("EventRouter: refused a null listener");
        return;
    }
    // A second registration would overwrite the node and priority and leave the listener in the
    // containers twice.
    if (listener->_registered) {
        log("EventRouter: refused a listener that is already registered (register a clone)");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventRouter: refused a listener without its required callback");
        return;
    }
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // A listener added to a node that is not yet running starts paused and needs a resume before
    // it receives events. Fixed-priority listeners never start paused.
    listener->_paused = node != nullptr && !node->isRunning();
    listener->_registrationOrder = ++nextRegistration;
    // Creates the group on first use and takes the reference; the per-node list below stores only
    // a raw pointer.
    groups[groupKeyOf(*listener)].emplace_back(listener);
    if (node != nullptr) {
        listenersByNode[node].push_back(listener);
    }
    if (listener->getType() == EventListener::Type::Acceleration) {
        updateAccelerometer();
    }
}

// Null or unregistered listeners come back unchanged, so removing twice is harmless. Otherwise the
// listener leaves both containers and its registration state is reset; the returned handle may be
// the last reference.
RefPtr<EventListener> EventRouter::Impl::detach(EventListener* listener) {
    RefPtr<EventListener> keep(listener);
    if (listener == nullptr || !listener->_registered) {
        return keep;
    }
    listener->_registered = false;
    // The node is the key of the per-node list, so the lookup has to happen before the pointer is
    // cleared.
    if (Node* node = listener->_node) {
        const auto it = listenersByNode.find(node);
        if (it != listenersByNode.end()) {
            std::erase(it->second, listener);
            // Dropping empty lists keeps no entry behind for a node whose address may later be
            // reused by another node.
            if (it->second.empty()) {
                listenersByNode.erase(it);
            }
        }
        listener->_node = nullptr;
    }
    if (listener->getType() == EventListener::Type::SingleTouch) {
        // Claims die with the registration, so no stale claim survives a re-registration.
        static_cast<TouchListener*>(listener)->_claimedTouches.clear();
    }
    const auto group = groups.find(groupKeyOf(*listener));
    if (group != groups.end()) {
        std::erase_if(group->second,
                      [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
        // The empty group must go, since updateAccelerometer takes the mere presence of the
        // acceleration group as a sign that the sensor is needed.
        if (group->second.empty()) {
            groups.erase(group);
        }
    }
    if (listener->getType() == EventListener::Type::Acceleration) {
        updateAccelerometer();
    }
    return keep;
}

// Calls the switch only on a change: the first acceleration listener turns it on, a second one
// changes nothing, and removing the last turns it off. The state is stored before the call, so a
// switch that registers listeners itself sees the new value.
void EventRouter::Impl::updateAccelerometer() {
    const bool on = groups.contains(GroupKey{EventListener::Type::Acceleration, {}});
    if (on == accelerometerOn) {
        return;
    }
    accelerometerOn = on;
    if (accelerometerSwitch) {
        accelerometerSwitch(on);
    }
}

// Sets a plain flag rather than counting, so one resume undoes any number of pauses. Children are
// visited even when the target itself has no listeners.
void EventRouter::Impl::setPaused(Node* target, bool paused, bool recursive) {
    if (target == nullptr) {
        return;
    }
    const auto it = listenersByNode.find(target);
    if (it != listenersByNode.end()) {
        for (EventListener* listener : it->second) {
            listener->_paused = paused;
        }
    }
    if (recursive) {
        for (Node* child : target->getChildren()) {
            setPaused(child, paused, true);
        }
    }
}

Snapshot EventRouter::Impl::snapshot(const GroupKey& key) const {
    Snapshot ordered;
    const auto group = groups.find(key);
    if (group == groups.end()) {
        return ordered;
    }
    struct Entry {
        EventListener* listener;
        int band;       // 0: fixed < 0, 1: scene graph, 2: fixed > 0
        int64_t rank;   // within the band, lower first
        uint64_t order; // registration, breaks ties
    };
    std::vector<Entry> entries;
    entries.reserve(group->second.size());

    std::unordered_map<const Node*, uint64_t> drawOrder;
    bool drawOrderKnown = false;
    for (const RefPtr<EventListener>& listener : group->second) {
        const int priority = listener->_fixedPriority;
        if (listener->_node == nullptr) {
            entries.push_back({listener.get(), priority < 0 ? 0 : 2, priority, listener->_registrationOrder});
            continue;
        }
        if (!drawOrderKnown) {
            drawOrderKnown = true;
            if (const Node* scene = sceneRoot ? sceneRoot() : nullptr) {
                uint64_t next = 0;
                numberInDrawingOrder(scene, drawOrder, next);
            }
        }
        const auto drawn = drawOrder.find(listener->_node);
        if (drawn == drawOrder.end()) {
            continue; // not in the running scene
        }
        // Drawn last comes first.
        entries.push_back(
            {listener.get(), 1, -static_cast<int64_t>(drawn->second), listener->_registrationOrder});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.band, a.rank, a.order) < std::tie(b.band, b.rank, b.order);
    });
    ordered.reserve(entries.size());
    for (const Entry& entry : entries) {
        ordered.emplace_back(entry.listener);
    }
    return ordered;
}

// ---- Dispatch -----------------------------------------------------------------------------------

void EventRouter::Impl::dispatchTouch(TouchEvent& event) {
    // Both snapshots up front: a listener added by a one-by-one handler must not get this event either.
    const Snapshot singleTouch = snapshot({EventListener::Type::SingleTouch, {}});
    const Snapshot multiTouch = snapshot({EventListener::Type::MultiTouch, {}});

    // Touches are offered one at a time to the one-by-one listeners. With touches A and B, if A is
    // swallowed the all-at-once listeners get a list holding only B.
    std::vector<Touch*> notSwallowed;
    for (Touch* touch : event.getTouches()) {
        const bool swallowed = dispatchSingleTouch(touch, singleTouch, event);
        // Tested before the result is used: a stopped event skips the remaining touches and the
        // all-at-once listeners as well.
        if (event.isStopped()) {
            return;
        }
        if (!swallowed) {
            notSwallowed.push_back(touch);
        }
    }
    if (!notSwallowed.empty()) {
        dispatchMultiTouch(notSwallowed, multiTouch, event);
    }
}

// Returns whether a swallowing claimant took the touch.
bool EventRouter::Impl::dispatchSingleTouch(Touch* touch, const Snapshot& listeners, TouchEvent& event) {
    const TouchEvent::EventCode code = event.getEventCode();
    for (const RefPtr<EventListener>& entry : listeners) {
        auto& listener = static_cast<TouchListener&>(*entry);
        if (!listener._registered) {
            continue; // removed earlier in this dispatch
        }
        if (code == TouchEvent::EventCode::Began) {
            if (!canReceive(listener) || !isVisibleInScene(listener._node)) {
                continue;
            }
            bool claimed = false;
            // A copy, so a handler that replaces its own callback does not destroy the running one.
            const auto began = listener.onTouchBegan;
            callWithTarget(listener, event, [&] { claimed = began(touch, &event); });
            if (claimed && listener._registered) {
                listener._claimedTouches.emplace_back(touch);
            }
            if (claimed && listener._consumesTouches) {
                return true;
            }
        } else {
            auto& claims = listener._claimedTouches;
            const auto claim = std::find(claims.begin(), claims.end(), touch);
            if (claim == claims.end()) {
                continue;
            }
            const bool finishes = code != TouchEvent::EventCode::Moved;
            if (finishes) {
                // Dropped even when the listener is paused now, so the claim cannot outlive the touch.
                claims.erase(claim);
            }
            if (canReceive(listener)) {
                const auto& source = code == TouchEvent::EventCode::Moved   ? listener.onTouchMoved
                                     : code == TouchEvent::EventCode::Ended ? listener.onTouchEnded
                                                                            : listener.onTouchCancelled;
                if (source) {
                    const auto callback = source;
                    callWithTarget(listener, event, [&] { callback(touch, &event); });
                }
            }
            if (listener._consumesTouches) {
                return true;
            }
        }
        if (event.isStopped()) {
            return true;
        }
    }
    return false;
}

void EventRouter::Impl::dispatchMultiTouch(const std::vector<Touch*>& touches, const Snapshot& listeners,
                                           TouchEvent& event) {
    const TouchEvent::EventCode code = event.getEventCode();
    // There are no claims for this kind: each listener that can receive gets the full list of
    // remaining touches in every phase.
    for (const RefPtr<EventListener>& entry : listeners) {
        auto& listener = static_cast<MultiTouchListener&>(*entry);
        if (!canReceive(listener)) {
            continue;
        }
        // Only Began needs a visible node, so a gesture already under way continues after the node
        // is hidden.
        if (code == TouchEvent::EventCode::Began && !isVisibleInScene(listener.getAssociatedNode())) {
            continue;
        }
        const auto& source = code == TouchEvent::EventCode::Began   ? listener.onTouchesBegan
                             : code == TouchEvent::EventCode::Moved ? listener.onTouchesMoved
                             : code == TouchEvent::EventCode::Ended ? listener.onTouchesEnded
                                                                    : listener.onTouchesCancelled;
        if (source) {
            const auto callback = source;
            callWithTarget(listener, event, [&] { callback(touches, &event); });
        }
        if (event.isStopped()) {
            return;
        }
    }
}

void EventRouter::Impl::dispatchKeyboard(KeyEvent& event) {
    // The snapshot is a temporary that lives until the loop ends, and it keeps the listeners alive
    // throughout. Visibility plays no part, so a hidden but running node still gets keys.
    for (const RefPtr<EventListener>& entry : snapshot({EventListener::Type::Keyboard, {}})) {
        auto& listener = static_cast<KeyListener&>(*entry);
        if (!canReceive(listener)) {
            continue;
        }
        const auto& source = event.isPressed() ? listener.onKeyPressed : listener.onKeyReleased;
        // A listener may have set only one of the two callbacks; the event then simply passes to
        // the next listener.
        if (source) {
            const auto callback = source;
            callWithTarget(listener, event, [&] { callback(event.getKeyCode(), &event); });
        }
        if (event.isStopped()) {
            return;
        }
    }
}

void EventRouter::Impl::dispatchAcceleration(TiltEvent& event) {
    for (const RefPtr<EventListener>& entry : snapshot({EventListener::Type::Acceleration, {}})) {
        auto& listener = static_cast<TiltListener&>(*entry);
        if (!canReceive(listener)) {
            continue;
        }
        // The copy keeps the running function alive if the handler assigns a new one to its
        // listener.
        const auto callback = listener.onAcceleration;
        callWithTarget(listener, event, [&] { callback(&event.getAcceleration(), &event); });
        if (event.isStopped()) {
            return;
        }
    }
}

void EventRouter::Impl::dispatchCustom(NamedEvent& event) {
    // The event name is part of the key, so only listeners registered under exactly this name are
    // visited. One added by a handler waits for the next event.
    for (const RefPtr<EventListener>& entry : snapshot({EventListener::Type::Custom, event.getEventName()})) {
        auto& listener = static_cast<NamedEventListener&>(*entry);
        if (!canReceive(listener)) {
            continue;
        }
        const auto callback = listener.onEvent;
        callWithTarget(listener, event, [&] { callback(&event); });
        if (event.isStopped()) {
            return;
        }
    }
}

// ---- Public interface ---------------------------------------------------------------------------

EventRouter::EventRouter()
    : _impl(std::make_unique<Impl>()) {}

EventRouter::~EventRouter() {
    // Unregister everything first, then release: a listener dying here may release nodes, whose destructors
    // come back to remove their (already gone) listeners.
    std::vector<RefPtr<EventListener>> released;
    // Moving the handles out leaves null entries in the groups, which is why the containers are
    // cleared before anything is released.
    for (auto& [key, listeners] : _impl->groups) {
        for (RefPtr<EventListener>& listener : listeners) {
            listener->_registered = false;
            listener->_node = nullptr;
            if (listener->getType() == EventListener::Type::SingleTouch) {
                static_cast<TouchListener&>(*listener)._claimedTouches.clear();
            }
            released.push_back(std::move(listener));
        }
    }
    _impl->groups.clear();
    _impl->listenersByNode.clear();
    // Dropped without a final call, so destruction does not report the sensor as off.
    _impl->accelerometerSwitch = nullptr;
    released.clear();
}

// Priority 0 together with a node marks a scene-graph listener; its place in the order is worked
// out from the scene at each dispatch.
void EventRouter::addListenerForNode(EventListener* listener, Node* node) {
    if (node == nullptr) {
        log("EventRouter: refused a scene-graph listener without a node");
        return;
    }
    _impl->add(listener, node, 0);
}

void EventRouter::addListenerWithPriority(EventListener* listener, int fixedPriority) {
    // snapshot tells scene-graph listeners apart by their node, so a 0 without a node would be
    // sorted behind them, among the positive priorities.
    if (fixedPriority == 0) {
        log("EventRouter: refused fixed priority 0 (reserved for scene-graph listeners)");
        return;
    }
    _impl->add(listener, nullptr, fixedPriority);
}

NamedEventListener* EventRouter::addNamedListener(const std::string& eventName,
                                                  std::function<void(NamedEvent*)> callback) {
    NamedEventListener* listener = NamedEventListener::create(eventName, std::move(callback));
    // Priority 1 places it after negative priorities and scene-graph listeners, and ahead of
    // larger fixed priorities.
    addListenerWithPriority(listener, 1);
    return listener;
}

void EventRouter::removeEventListener(EventListener* listener) {
    // The returned handle is dropped at once, so the listener may die here, after detach has
    // finished with the containers.
    _impl->detach(listener);
}

void EventRouter::removeListenersOf(Node* target, bool recursive) {
    if (target == nullptr) {
        return;
    }
    // Holds the detached listeners until the function returns, so none of this node's listeners
    // dies while the loops are still running.
    std::vector<RefPtr<EventListener>> removed;
    const auto it = _impl->listenersByNode.find(target);
    if (it != _impl->listenersByNode.end()) {
        // A copy, because detach erases from the stored list and removes the map entry with the
        // last listener.
        const std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners) {
            removed.push_back(_impl->detach(listener));
        }
    }
    if (recursive) {
        // A copy: releasing listeners below may change the tree.
        const std::vector<RefPtr<Node>> children(target->getChildren().begin(), target->getChildren().end());
        for (const RefPtr<Node>& child : children) {
            removeListenersOf(child.get(), true);
        }
    }
}

void EventRouter::removeNamedListeners(const std::string& eventName) {
    const auto group = _impl->groups.find({EventListener::Type::Custom, eventName});
    if (group == _impl->groups.end()) {
        return;
    }
    // The copy keeps both the loop and the listeners valid while detach shrinks the group and
    // finally erases it.
    std::vector<RefPtr<EventListener>> listeners = group->second;
    for (const RefPtr<EventListener>& listener : listeners) {
        _impl->detach(listener.get());
    }
}

void EventRouter::pauseListenersOf(Node* target, bool recursive) {
    _impl->setPaused(target, true, recursive);
}

void EventRouter::resumeListenersOf(Node* target, bool recursive) {
    // Clears the flag even on nodes that are not running, but canReceive still holds back their
    // listeners until they run.
    _impl->setPaused(target, false, recursive);
}

void EventRouter::setEnabled(bool enabled) {
    _impl->enabled = enabled;
}

bool EventRouter::isEnabled() const {
    return _impl->enabled;
}

// Runs the handlers before returning. The enabled flag is read only at the start, so a handler
// that disables the router does not cut short the current event. The casts rely on each event's
// type matching its class.
void EventRouter::dispatchEvent(Event* event) {
    if (event == nullptr || !_impl->enabled) {
        return;
    }
    switch (event->getType()) {
    case Event::Type::Touch:
        _impl->dispatchTouch(static_cast<TouchEvent&>(*event));
        break;
    case Event::Type::Keyboard:
        _impl->dispatchKeyboard(static_cast<KeyEvent&>(*event));
        break;
    case Event::Type::Acceleration:
        _impl->dispatchAcceleration(static_cast<TiltEvent&>(*event));
        break;
    case Event::Type::Custom:
        _impl->dispatchCustom(static_cast<NamedEvent&>(*event));
        break;
    }
}

void EventRouter::sendNamedEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so handlers must not keep the pointer after they return. While
    // the router is disabled the event is dropped, not queued.
    NamedEvent event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventRouter::setSceneRoot(std::function<const Node*()> sceneRoot) {
    _impl->sceneRoot = std::move(sceneRoot);
}

void EventRouter::setAccelerometerSwitch(std::function<void(bool enabled)> sensorSwitch) {
    _impl->accelerometerSwitch = std::move(sensorSwitch);
    // Listeners may have been registered before a switch was set; this call brings the new switch
    // up to date. If none is registered it is not called.
    if (_impl->accelerometerOn && _impl->accelerometerSwitch) {
        _impl->accelerometerSwitch(true);
    }
}

} // namespace eng
