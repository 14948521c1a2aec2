// NodeServices: what a node asks of the engine that runs it (its timers, its actions, its listeners),
// as narrow interfaces, so the node tree includes nothing of the folders above it.
//
// The action manager (actions/) and the event router (events/) implement these; the stage (scene/)
// owns them and provides nodeServices(). Main thread only.
#pragma once

#include <cstddef>

namespace eng {

class Action;    // a timed change of a node (actions/)
class Node;      // the element of the tree
class Scheduler; // per-frame updates and timers (scheduler/)

// The actions of nodes, by target.
class NodeActions {
public:
    // Starts the action on the target at once. `paused` pauses the target.
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void stopAllActionsOf(Node* target) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsByTag(int tag, Node* target) = 0;
    virtual Action* findActionByTag(int tag, const Node* target) const = 0;
    virtual std::size_t countActionsOf(const Node* target) const = 0;
    virtual void pauseAllOf(Node* target) = 0;
    virtual void resumeAllOf(Node* target) = 0;

protected:
    ~NodeActions() = default;
};

// The input listeners attached to nodes.
class NodeListeners {
public:
    // With recursive, the listeners of the node's descendants too.
    virtual void removeListenersOf(Node* target, bool recursive) = 0;
    virtual void pauseListenersOf(Node* target, bool recursive) = 0;
    virtual void resumeListenersOf(Node* target, bool recursive) = 0;

protected:
    ~NodeListeners() = default;
};

struct NodeServices {
    Scheduler& scheduler;
    NodeActions& actions;
    NodeListeners& listeners;
};

// The running engine's services; the first call makes the stage. Defined by the stage (scene/Stage.cpp).
NodeServices nodeServices();

} // namespace eng
