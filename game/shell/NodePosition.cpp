#include "game/shell/NodePosition.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

eng::Vec2 perVec2(float fx, float fy, const eng::Node* node) {
    const eng::Size size = node ? node->getContentSize() : eng::Director::getInstance().getWinSize();
    return perVec2(fx, fy, size);
}

eng::Vec2 perVec2(float fx, float fy, const eng::Size& size) {
    return {size.width * fx, size.height * fy};
}

eng::Vec2 perVec2Center(const eng::Node* node) {
    return node ? perVec2(0.5f, 0.5f, node) : eng::Vec2{};
}
