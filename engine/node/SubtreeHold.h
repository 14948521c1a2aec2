// SubtreeHold: a node subtree kept as it stood, so it can be drawn again in later frames and look the
// same (a picture drawn a band a frame). While held, the running nodes of the subtree are paused
// (actions, timers, listeners); which nodes were shown is remembered, and drawAsHeld shows exactly
// those while it draws, whatever was shown or hidden or added since. Releasing resumes the nodes it
// paused that are still in the running scene (a node that left stays as leaving made it).
//
// Ownership: keeps the root and every node of the subtree alive until released.
#pragma once

#include "engine/base/RefCounted.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class SubtreeHold {
public:
    explicit SubtreeHold(Node& root);
    ~SubtreeHold() { release(); }
    SubtreeHold(const SubtreeHold&) = delete;
    SubtreeHold& operator=(const SubtreeHold&) = delete;

    // Runs draw with the subtree shown as it was when held, then puts back what it changed.
    void drawAsHeld(const std::function<void()>& draw);
    // Resumes what the hold paused; once.
    void release();
    bool isHeld() const { return m_held; }

private:
    RefPtr<Node> m_root;
    // Kept alive, so a pointer here never names a newer node.
    std::vector<RefPtr<Node>> m_kept;
    std::unordered_map<const Node*, bool> m_shown;
    std::vector<Node*> m_paused;
    bool m_held = false;
};

} // namespace eng
