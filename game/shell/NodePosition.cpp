/*
 * Scales a size by two fractions. The node overload only picks the size and passes it on;
 * perVec2Center handles a null node itself, before that fallback applies.
 */
#include "game/shell/NodePosition.h"

#include "engine/node/Node.h"
#include "engine/scene/Stage.h"

eng::Vec2 perVec2(float fx, float fy, const eng::Node* node) {
    const eng::Size size = node ? node->getContentSize() : eng::Stage::getInstance().getScreenInDesign();
    return perVec2(fx, fy, size);
}

eng::Vec2 perVec2(float fx, float fy, const eng::Size& size) {
    return {size.width * fx, size.height * fy};
}

eng::Vec2 perVec2Center(const eng::Node* node) {
    return node ? perVec2(0.5f, 0.5f, node) : eng::Vec2{};
}
