/*
 * Positions, scales and inspects nodes, measuring against a parent's content size or the screen in
 * design units. Nothing is remembered between calls: sizes are read at the moment of the call, so
 * a later resize needs a new call. A null node is ignored, or counts as not visible.
 */
#include "guilib/Classes/gui/kzuLayout.h"

#include "engine/node/Node.h"
#include "engine/scene/Stage.h"

#include <cmath>

namespace {

// The parent is just a source of size here; nothing checks that the node is its child.
eng::Size parentSize(const eng::Node* parent) {
    return parent ? parent->getContentSize() : eng::Stage::getInstance().getScreenInDesign();
}

} // namespace

void kzu_ToNodeCenter(eng::Node* node, eng::Node* parent) {
    if (node == nullptr) {
        return;
    }
    const eng::Size size = parentSize(parent);
    node->setPosition(size.width / 2, size.height / 2);
}

void kzu_ToNodeWidthCenter(eng::Node* node, eng::Node* parent) {
    if (node == nullptr) {
        return;
    }
    node->setPositionX(parentSize(parent).width / 2);
}

void kzu_ToNodeHeightCenter(eng::Node* node, eng::Node* parent) {
    if (node == nullptr) {
        return;
    }
    node->setPositionY(parentSize(parent).height / 2);
}

void kzu_ToWinSize(eng::Node* node) {
    if (node == nullptr) {
        return;
    }
    const eng::Size content = node->getContentSize();
    // Guards the divisions below against an empty size.
    if (content.width <= 0 || content.height <= 0) {
        return;
    }
    // The game never changes the content scale, so window pixels and design units agree.
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    // The factors are independent, so proportions can change: content of 100 x 200 on a 400 x 400
    // screen gets scales 4 and 2.
    node->setScale(win.width / content.width, win.height / content.height);
}

float kzu_GetPointAngle(const eng::Vec2& a, const eng::Vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // A vertical line would divide by zero, so its angle is chosen by the sign of dy.
    if (dx == 0.0f) {
        return dy == 0.0f ? 0.0f : (dy > 0.0f ? 90.0f : -90.0f);
    }
    // Only the slope counts, not the direction: (0,0) to (1,1) and (1,1) to (0,0) both give 45.
    return eng::radiansToDegrees(std::atan(dy / dx));
}

bool isVisibleInScene(const eng::Node* node) {
    if (node == nullptr) {
        return false;
    }
    // Stops at the first hidden ancestor, since a hidden parent hides its whole subtree.
    for (const eng::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// In the result tm_year counts from 1900 and tm_mon from 0.
std::tm kzu_GetTimeInfo() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
