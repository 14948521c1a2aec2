// Placeholder until the action system lands: actions are accepted and never stepped.
#include "engine/actions/ActionManager.h"

namespace eng {

struct ActionManager::Impl {};

ActionManager::ActionManager()
    : _impl(std::make_unique<Impl>()) {}
ActionManager::~ActionManager() = default;
void ActionManager::addAction(Action*, Node*, bool) {}
void ActionManager::removeAction(Action*) {}
void ActionManager::removeAllActionsFromTarget(Node*) {}
void ActionManager::removeActionByTag(int, Node*) {}
void ActionManager::removeAllActionsByTag(int, Node*) {}
void ActionManager::removeAllActions() {}
Action* ActionManager::getActionByTag(int, const Node*) const {
    return nullptr;
}
std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node*) const {
    return 0;
}
void ActionManager::pauseTarget(Node*) {}
void ActionManager::resumeTarget(Node*) {}
void ActionManager::update(float) {}

} // namespace eng
