/*
 * Holds a subtree still by pausing its running nodes and noting which nodes are visible, draws it
 * on request with that noted visibility, and resumes the paused nodes on release. Drawing as held
 * must come before release, which clears the root it walks.
 */
#include "engine/node/SubtreeHold.h"

#include "engine/node/Node.h"

namespace eng {

namespace {

template <typename Visit>
void forEachNode(Node& root, const Visit& visit) {
    std::vector<Node*> pending{&root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        visit(*node);
        const std::vector<Node*>& children = node->getChildren();
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

} // namespace

SubtreeHold::SubtreeHold(Node& root)
    : m_root(&root)
    , m_held(true) {
    forEachNode(root, [this](Node& node) {
        m_kept.emplace_back(&node);
        m_shown.emplace(&node, node.isVisible());
        // Node::pause does not reach children, so each running node is paused and listed
        // separately.
        if (node.isRunning()) {
            node.pause();
            m_paused.push_back(&node);
        }
    });
}

void SubtreeHold::drawAsHeld(const std::function<void()>& draw) {
    // What is shown now, to put back; nodes added since the hold are hidden like the rest it lacks.
    std::vector<std::pair<Node*, bool>> changed;
    forEachNode(*m_root, [&](Node& node) {
        const auto held = m_shown.find(&node);
        const bool shown = held != m_shown.end() && held->second;
        // A node visible at the hold but hidden now is shown for the draw, then hidden again.
        if (node.isVisible() != shown) {
            changed.emplace_back(&node, node.isVisible());
            node.setVisible(shown);
        }
    });
    draw();
    for (const auto& [node, visible] : changed) {
        node->setVisible(visible);
    }
}

void SubtreeHold::release() {
    if (!m_held) {
        return;
    }
    m_held = false;
    for (Node* node : m_paused) {
        // A node that has left the running scene is skipped; onEnter resumes it if it returns.
        if (node->isRunning()) {
            node->resume();
        }
    }
    m_paused.clear();
    m_shown.clear();
    m_kept.clear();
    m_root = nullptr;
}

} // namespace eng
