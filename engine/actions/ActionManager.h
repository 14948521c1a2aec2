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

#include "engine/node/NodeServices.h"

#include <cstddef>
#include <memory>

namespace eng {

class Action; // a timed change of a node (actions/Action.h)
class Node;   // the target; retained while it has actions (node/Node.h)

class ActionManager final : public NodeActions {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once (start values are read now). `paused` pauses the target.
    // An action that is already running is refused: run a clone.
    void addAction(Action* action, Node* target, bool paused) override;
    void removeAction(Action* action) override;
    void stopAllActionsOf(Node* target) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsByTag(int tag, Node* target) override;
    void removeAllActions();
    Action* findActionByTag(int tag, const Node* target) const override;
    std::size_t countActionsOf(const Node* target) const override;
    // The paused mark outlives the target's actions until resumeAllOf or stopAllActionsOf
    // (which every node's cleanup and destructor call).
    void pauseAllOf(Node* target) override;
    void resumeAllOf(Node* target) override;
    bool isPausedFor(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace eng
