// ActionManager: runs the actions of every node, one step per frame.
//
// Each running action is retained together with its target. A target's actions pause while it is off
// the running scene. Targets and actions removed while the manager is stepping are skipped safely; the
// target of the action being stepped stays alive until that step returns.
//
// Order: targets in the order they got their first action, each target's actions in start order, so
// of two actions on one property the one started last wins. An action added during update() first
// steps in the next update. Removing an action stops it (Action::stop) and releases it after the step.
#pragma once

#include <cstddef>
#include <memory>

namespace eng {

class Action; // a timed change of a node (actions/Action.h)
class Node;   // the target; retained while it has actions (scene/Node.h)

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once (start values are read now). `paused` pauses the target.
    // An action that is already running is refused: run a clone.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void stopAllActionsOf(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* findActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // The paused mark outlives the target's actions until resumeAllOf or stopAllActionsOf
    // (which every node's cleanup and destructor call).
    void pauseAllOf(Node* target);
    void resumeAllOf(Node* target);
    bool isPausedFor(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace eng
