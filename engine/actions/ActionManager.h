// ActionManager: runs the actions of every node, one step per frame.
//
// Each running action is retained together with its target. A target's actions pause while it is off
// the running scene. Targets and actions removed while the manager is stepping are skipped safely; the
// target of the action being stepped stays alive until that step returns.
#pragma once

#include <cstddef>
#include <memory>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace eng
