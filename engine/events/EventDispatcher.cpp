/*
 * Keeps registered listeners in groups and delivers each event to the matching group in priority
 * order. A dispatch first takes a snapshot of retained listeners, then checks each again right
 * before its callback, so callbacks may add, remove or pause listeners midway. Registration runs
 * through Impl::add and Impl::detach, which keep the groups, the per-node index and the listener's
 * own fields in step. Touches go to the one-by-one listeners first, whose claims tie the later
 * phases of a touch to them; what they do not swallow goes on to the all-at-once listeners.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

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

    bool operator<(const GroupKey& other) const {
        return std::tie(type, eventName) < std::tie(other.type, other.eventName);
    }
};

GroupKey groupKeyOf(const EventListener& listener) {
    if (listener.getType() == EventListener::Type::Custom) {
        return {EventListener::Type::Custom,
                static_cast<const EventListenerCustom&>(listener).getEventName()};
    }
    // The other kinds use an empty name, so each has a single group that dispatch finds with
    // {type, {}}.
    return {listener.getType(), {}};
}

using Snapshot = std::vector<RefPtr<EventListener>>;

// One hidden ancestor hides the node. A null node, as fixed-priority listeners have, counts as
// visible.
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
    // Needs the children sorted by local z, because the first loop stops at the first z >= 0. With
    // childless children at z -1, 0 and 2 and next at 0, the child at -1 gets 0, the node 1 and
    // the other two 2 and 3.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
}

} // namespace

struct EventDispatcher::Impl {
    // Registered listeners per group, in order of registration. Holding the dispatcher's reference.
    std::map<GroupKey, std::vector<RefPtr<EventListener>>> groups;
    // Scene-graph listeners per node (not owning; the group holds the reference).
    std::unordered_map<const Node*, std::vector<EventListener*>> listenersByNode;
    // Raised before use, so the first registration gets 1; the earlier one wins when priorities
    // tie.
    uint64_t nextRegistration = 0;
    // Read only on entry to dispatchEvent; listeners can still be added and removed while it is
    // false.
    bool enabled = true;
    std::function<void(bool)> accelerometerSwitch;
    // Whether an acceleration listener is registered, tracked even while no switch is installed so
    // that setAccelerometerSwitch can catch up.
    bool accelerometerOn = false;

    void add(EventListener* listener, Node* node, int fixedPriority);
    // Unregisters without releasing: the caller's handle decides when the listener may die, after the
    // containers are consistent again (a dying listener can release nodes that remove their own listeners).
    RefPtr<EventListener> detach(EventListener* listener);
    void updateAccelerometer();
    // The listeners of a group in calling order, retained for the dispatch.
    Snapshot snapshot(const GroupKey& key) const;
    void setPaused(Node* target, bool paused, bool recursive);

    void dispatchTouch(EventTouch& event);
    bool dispatchTouchOneByOne(Touch* touch, const Snapshot& listeners, EventTouch& event);
    void dispatchTouchAllAtOnce(const std::vector<Touch*>& touches, const Snapshot& listeners,
                                EventTouch& event);
    void dispatchKeyboard(EventKeyboard& event);
    void dispatchAcceleration(EventAcceleration& event);
    void dispatchCustom(EventCustom& event);
};

namespace {

// Asked right before a callback rather than when the snapshot is taken, since an earlier callback
// of the same dispatch may have changed any of these. A listener attached to a node also needs
// that node to be running.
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
    // The callback may remove the node from the tree. The target is set back to null before this
    // handle lets go, so the event never points to a node that has died.
    RefPtr<Node> keepNode(listener.getAssociatedNode());
    event.setCurrentTarget(keepNode.get());
    call();
    event.setCurrentTarget(nullptr);
}

} // namespace

// ---- Registration -------------------------------------------------------------------------------

void EventDispatcher::Impl::add(EventListener* listener, Node* node, int fixedPriority) {
    if (listener == nullptr) {
        log("EventDispatcher: refused a null listener");
        return;
    }
    // A listener has room for just one node, priority and registration number, so a second
    // registration would overwrite the first.
    if (listener->_registered) {
        log("EventDispatcher: refused a listener that is already registered (register a clone)");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: refused a listener without its required callback");
        return;
    }
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // On a node that is not running yet, the listener starts paused and stays so until it is
    // resumed for that node.
    listener->_paused = node != nullptr && !node->isRunning();
    listener->_registrationOrder = ++nextRegistration;
    groups[groupKeyOf(*listener)].emplace_back(listener);
    if (node != nullptr) {
        listenersByNode[node].push_back(listener);
    }
    // Must follow the insertion above, because the accelerometer state is read from the groups.
    if (listener->getType() == EventListener::Type::Acceleration) {
        updateAccelerometer();
    }
}

RefPtr<EventListener> EventDispatcher::Impl::detach(EventListener* listener) {
    // Taken before anything is erased: the group may hold the last reference, and the listener is
    // still used below.
    RefPtr<EventListener> keep(listener);
    if (listener == nullptr || !listener->_registered) {
        return keep;
    }
    // Snapshots already taken still contain the listener; this flag is what makes a running
    // dispatch skip it.
    listener->_registered = false;
    if (Node* node = listener->_node) {
        const auto it = listenersByNode.find(node);
        if (it != listenersByNode.end()) {
            std::erase(it->second, listener);
            // An emptied entry goes too, so no node address stays behind as a key after its last
            // listener.
            if (it->second.empty()) {
                listenersByNode.erase(it);
            }
        }
        listener->_node = nullptr;
    }
    if (listener->getType() == EventListener::Type::TouchOneByOne) {
        // Claims die with the registration, so no stale claim survives a re-registration.
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    }
    // The key is computed afresh, so a listener's type and event name must be the same here as
    // they were in add.
    const auto group = groups.find(groupKeyOf(*listener));
    if (group != groups.end()) {
        std::erase_if(group->second,
                      [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
        // An empty group must not stay: updateAccelerometer takes the mere presence of the group
        // as a sign of listeners.
        if (group->second.empty()) {
            groups.erase(group);
        }
    }
    if (listener->getType() == EventListener::Type::Acceleration) {
        updateAccelerometer();
    }
    return keep;
}

// Calls the switch only on a change. With two acceleration listeners, adding the first reports
// true, adding the second and removing one report nothing, and removing the last reports false.
void EventDispatcher::Impl::updateAccelerometer() {
    const bool on = groups.contains(GroupKey{EventListener::Type::Acceleration, {}});
    if (on == accelerometerOn) {
        return;
    }
    // Stored before the call, so a switch that adds or removes listeners itself compares against
    // the new state.
    accelerometerOn = on;
    if (accelerometerSwitch) {
        accelerometerSwitch(on);
    }
}

// Sets the flag on the listeners attached right now; fixed-priority listeners are not in the
// per-node index and stay as they are. The recursion also passes through nodes without listeners,
// since their children may have some.
void EventDispatcher::Impl::setPaused(Node* target, bool paused, bool recursive) {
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

// Sorts by band, then rank, then registration. Take fixed priorities -5 and 2 and two nodes
// numbered 3 and 7 in drawing order: the ranks are -5 in band 0, -7 and -3 in band 1, and 2 in
// band 2, so the calls go to -5, node 7, node 3, then 2. An unknown group gives an empty snapshot.
Snapshot EventDispatcher::Impl::snapshot(const GroupKey& key) const {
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

    // Numbering walks the whole scene, so it happens at most once per snapshot and only if the
    // group has a listener on a node. Without a running scene the map stays empty and those
    // listeners are left out.
    std::unordered_map<const Node*, uint64_t> drawOrder;
    bool drawOrderKnown = false;
    for (const RefPtr<EventListener>& listener : group->second) {
        const int priority = listener->_fixedPriority;
        // Priority 0 is refused at registration, so the sign alone picks the band.
        if (listener->_node == nullptr) {
            entries.push_back({listener.get(), priority < 0 ? 0 : 2, priority, listener->_registrationOrder});
            continue;
        }
        if (!drawOrderKnown) {
            drawOrderKnown = true;
            if (const Scene* scene = Director::getInstance().getRunningScene()) {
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
    // std::sort is not stable, but registration numbers are unique, so no two entries compare
    // equal and the order is always the same.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.band, a.rank, a.order) < std::tie(b.band, b.rank, b.order);
    });
    ordered.reserve(entries.size());
    // Each handle adds a reference, so a listener removed by a callback stays alive until the
    // snapshot is gone.
    for (const Entry& entry : entries) {
        ordered.emplace_back(entry.listener);
    }
    return ordered;
}

// ---- Dispatch -----------------------------------------------------------------------------------

void EventDispatcher::Impl::dispatchTouch(EventTouch& event) {
    // Both snapshots up front: a listener added by a one-by-one handler must not get this event either.
    const Snapshot oneByOne = snapshot({EventListener::Type::TouchOneByOne, {}});
    const Snapshot allAtOnce = snapshot({EventListener::Type::TouchAllAtOnce, {}});

    // Touches left for the all-at-once listeners. If A and B arrive and a one-by-one listener
    // swallows A, their callbacks are handed only B.
    std::vector<Touch*> notSwallowed;
    for (Touch* touch : event.getTouches()) {
        const bool swallowed = dispatchTouchOneByOne(touch, oneByOne, event);
        // Stopping the event ends it for the remaining touches and for the all-at-once listeners
        // too.
        if (event.isStopped()) {
            return;
        }
        if (!swallowed) {
            notSwallowed.push_back(touch);
        }
    }
    if (!notSwallowed.empty()) {
        dispatchTouchAllAtOnce(notSwallowed, allAtOnce, event);
    }
}

// Returns whether a swallowing claimant took the touch.
bool EventDispatcher::Impl::dispatchTouchOneByOne(Touch* touch, const Snapshot& listeners,
                                                  EventTouch& event) {
    // Began is offered down the list, and a listener claims the touch by returning true. Moved,
    // Ended and Cancelled then reach only the listeners holding a claim on that touch.
    const EventTouch::EventCode code = event.getEventCode();
    for (const RefPtr<EventListener>& entry : listeners) {
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*entry);
        if (!listener._registered) {
            continue; // removed earlier in this dispatch
        }
        if (code == EventTouch::EventCode::Began) {
            // Visibility counts only at this point: a listener keeps receiving a touch it has
            // claimed after its node is hidden.
            if (!canReceive(listener) || !isVisibleInScene(listener._node)) {
                continue;
            }
            bool claimed = false;
            // A copy, so a handler that replaces its own callback does not destroy the running one.
            const auto began = listener.onTouchBegan;
            callWithTarget(listener, event, [&] { claimed = began(touch, &event); });
            // The handler may have removed its own listener. detach has then already cleared the
            // claims, and adding one now would leave it stale.
            if (claimed && listener._registered) {
                listener._claimedTouches.emplace_back(touch);
            }
            // Listeners further down are not offered a swallowed touch. Without swallowing,
            // several listeners can claim the same one.
            if (claimed && listener._swallowTouches) {
                return true;
            }
        } else {
            auto& claims = listener._claimedTouches;
            // Claims are matched by the Touch object itself, so the input source must pass the
            // same object through all phases of a touch.
            const auto claim = std::find(claims.begin(), claims.end(), touch);
            if (claim == claims.end()) {
                continue;
            }
            const bool finishes = code != EventTouch::EventCode::Moved;
            if (finishes) {
                // Dropped even when the listener is paused now, so the claim cannot outlive the touch.
                claims.erase(claim);
            }
            // From here on the claim iterator must not be used: it may have been erased above, and
            // the callback can change the list.
            if (canReceive(listener)) {
                const auto& source = code == EventTouch::EventCode::Moved   ? listener.onTouchMoved
                                     : code == EventTouch::EventCode::Ended ? listener.onTouchEnded
                                                                            : listener.onTouchCancelled;
                if (source) {
                    const auto callback = source;
                    callWithTarget(listener, event, [&] { callback(touch, &event); });
                }
            }
            // Holds even if the callback was skipped, so a paused claimant still keeps the touch
            // from the listeners after it.
            if (listener._swallowTouches) {
                return true;
            }
        }
        // The caller tests isStopped before it looks at the result, so the value returned here
        // does not matter.
        if (event.isStopped()) {
            return true;
        }
    }
    return false;
}

// Keeps no claims: each listener gets the whole list in one call, and whether it took part in
// Began plays no role in the later phases.
void EventDispatcher::Impl::dispatchTouchAllAtOnce(const std::vector<Touch*>& touches,
                                                   const Snapshot& listeners, EventTouch& event) {
    const EventTouch::EventCode code = event.getEventCode();
    for (const RefPtr<EventListener>& entry : listeners) {
        auto& listener = static_cast<EventListenerTouchAllAtOnce&>(*entry);
        if (!canReceive(listener)) {
            continue;
        }
        // Only the start of a touch needs a visible node, so a listener whose node is hidden
        // meanwhile still learns how the touch ends.
        if (code == EventTouch::EventCode::Began && !isVisibleInScene(listener.getAssociatedNode())) {
            continue;
        }
        const auto& source = code == EventTouch::EventCode::Began   ? listener.onTouchesBegan
                             : code == EventTouch::EventCode::Moved ? listener.onTouchesMoved
                             : code == EventTouch::EventCode::Ended ? listener.onTouchesEnded
                                                                    : listener.onTouchesCancelled;
        if (source) {
            // Copied for the same reason as onTouchBegan: the handler may assign a new function to
            // the member it is running from.
            const auto callback = source;
            callWithTarget(listener, event, [&] { callback(touches, &event); });
        }
        if (event.isStopped()) {
            return;
        }
    }
}

void EventDispatcher::Impl::dispatchKeyboard(EventKeyboard& event) {
    // The loop keeps this temporary snapshot alive to its end, and with it the references to the
    // listeners.
    for (const RefPtr<EventListener>& entry : snapshot({EventListener::Type::Keyboard, {}})) {
        auto& listener = static_cast<EventListenerKeyboard&>(*entry);
        if (!canReceive(listener)) {
            continue;
        }
        // Either callback may be empty; the listener is then passed over and the event goes on to
        // the next one.
        const auto& source = event.isPressed() ? listener.onKeyPressed : listener.onKeyReleased;
        if (source) {
            const auto callback = source;
            callWithTarget(listener, event, [&] { callback(event.getKeyCode(), &event); });
        }
        if (event.isStopped()) {
            return;
        }
    }
}

void EventDispatcher::Impl::dispatchAcceleration(EventAcceleration& event) {
    for (const RefPtr<EventListener>& entry : snapshot({EventListener::Type::Acceleration, {}})) {
        auto& listener = static_cast<EventListenerAcceleration&>(*entry);
        if (!canReceive(listener)) {
            continue;
        }
        const auto callback = listener.onAcceleration;
        // Points at the sample inside the event, so a listener that needs it later has to copy it.
        callWithTarget(listener, event, [&] { callback(&event.getAcceleration(), &event); });
        if (event.isStopped()) {
            return;
        }
    }
}

void EventDispatcher::Impl::dispatchCustom(EventCustom& event) {
    // Matches the exact name. A name nobody listens to gives an empty snapshot and the event ends
    // here.
    for (const RefPtr<EventListener>& entry : snapshot({EventListener::Type::Custom, event.getEventName()})) {
        auto& listener = static_cast<EventListenerCustom&>(*entry);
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

EventDispatcher::EventDispatcher()
    : _impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    // Unregister everything first, then release: a listener dying here may release nodes, whose destructors
    // come back to remove their (already gone) listeners.
    std::vector<RefPtr<EventListener>> released;
    for (auto& [key, listeners] : _impl->groups) {
        for (RefPtr<EventListener>& listener : listeners) {
            listener->_registered = false;
            listener->_node = nullptr;
            if (listener->getType() == EventListener::Type::TouchOneByOne) {
                static_cast<EventListenerTouchOneByOne&>(*listener)._claimedTouches.clear();
            }
            // Moving leaves null handles in the groups, which is why they are cleared before the
            // first listener is released.
            released.push_back(std::move(listener));
        }
    }
    _impl->groups.clear();
    _impl->listenersByNode.clear();
    // The switch is not told false on destruction; from here on it is no longer called.
    _impl->accelerometerSwitch = nullptr;
    // Done while _impl still exists, because the destructors this sets off may call back into the
    // dispatcher.
    released.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // Impl::add reads a null node as a fixed-priority registration, so it has to be caught here.
    if (node == nullptr) {
        log("EventDispatcher: refused a scene-graph listener without a node");
        return;
    }
    _impl->add(listener, node, 0);
}

// Negative priorities are called before the scene-graph listeners, positive ones after them, and
// lower numbers come first.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher: refused fixed priority 0 (reserved for scene-graph listeners)");
        return;
    }
    _impl->add(listener, nullptr, fixedPriority);
}

// Registers at priority 1, after the scene-graph listeners. The dispatcher holds its own
// reference; a caller that uses the pointer beyond removal needs one too.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// The handle from detach is dropped at the end of the statement, when the containers are
// consistent again. A null or unregistered listener changes nothing.
void EventDispatcher::removeEventListener(EventListener* listener) {
    _impl->detach(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (target == nullptr) {
        return;
    }
    // Delays the release of this node's listeners until the function returns, after its children
    // have been handled.
    std::vector<RefPtr<EventListener>> removed;
    const auto it = _impl->listenersByNode.find(target);
    if (it != _impl->listenersByNode.end()) {
        // A copy, because detach shrinks the original and finally erases its map entry.
        const std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners) {
            removed.push_back(_impl->detach(listener));
        }
    }
    if (recursive) {
        // A copy: releasing listeners below may change the tree.
        const std::vector<RefPtr<Node>> children(target->getChildren().begin(), target->getChildren().end());
        for (const RefPtr<Node>& child : children) {
            removeEventListenersForTarget(child.get(), true);
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    const auto group = _impl->groups.find({EventListener::Type::Custom, eventName});
    if (group == _impl->groups.end()) {
        return;
    }
    // The copy keeps the loop valid while detach empties and erases the group, and holds the
    // listeners until all of them are unregistered.
    std::vector<RefPtr<EventListener>> listeners = group->second;
    for (const RefPtr<EventListener>& listener : listeners) {
        _impl->detach(listener.get());
    }
}

// The pause is stored in the listeners, not in the node, so a listener added later to a running
// node is not paused.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    _impl->setPaused(target, true, recursive);
}

// Pauses are not counted: one resume undoes any number of them.
void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    _impl->setPaused(target, false, recursive);
}

// Events sent while disabled are dropped, not queued. A dispatch already under way runs to its
// end.
void EventDispatcher::setEnabled(bool enabled) {
    _impl->enabled = enabled;
}

bool EventDispatcher::isEnabled() const {
    return _impl->enabled;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (event == nullptr || !_impl->enabled) {
        return;
    }
    // The casts rely on the type given to the Event constructor matching the concrete class.
    switch (event->getType()) {
    case Event::Type::Touch:
        _impl->dispatchTouch(static_cast<EventTouch&>(*event));
        break;
    case Event::Type::Keyboard:
        _impl->dispatchKeyboard(static_cast<EventKeyboard&>(*event));
        break;
    case Event::Type::Acceleration:
        _impl->dispatchAcceleration(static_cast<EventAcceleration&>(*event));
        break;
    case Event::Type::Custom:
        _impl->dispatchCustom(static_cast<EventCustom&>(*event));
        break;
    }
}

// The listeners have run by the time this returns, so userData may point to a local variable of
// the caller.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::setAccelerometerSwitch(std::function<void(bool enabled)> sensorSwitch) {
    _impl->accelerometerSwitch = std::move(sensorSwitch);
    // A switch installed after the first acceleration listener is told true at once. If none is
    // registered it is not called, and a replaced switch gets no final false.
    if (_impl->accelerometerOn && _impl->accelerometerSwitch) {
        _impl->accelerometerSwitch(true);
    }
}

} // namespace eng
