/*
 * Draws its children and itself inside a rectangle given in node space, by pushing a scissor
 * before the visit and popping it afterwards.
 */
#include "engine/render/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"
#include "engine/render/VisitOrder.h"

namespace eng {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return makeAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    ClippingRectangleNode* node = create();
    if (node) {
        node->setClippingRegion(clippingRegion);
    }
    return node;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) {
        return;
    }
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // Switched off, the node draws unclipped and returns before the push.
    if (!_enabled) {
        visitChildrenAndSelf(*this, renderer, transform);
        return;
    }
    // The region goes through the full transform, so it moves with the node. Each push needs the
    // pop below, or the scissor would also cut what is drawn next.
    renderer.pushScissor(transform.applyToRect(_region));
    visitChildrenAndSelf(*this, renderer, transform);
    renderer.popScissor();
}

} // namespace eng
