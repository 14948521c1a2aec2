/*
 * Draws a subtree between a scissor push and its pop, with the rectangle carried through the same
 * transform as the content; a hidden node draws nothing.
 */
#include "engine/node/ScissorClip.h"

#include "engine/node/VisitOrder.h"
#include "engine/render/Renderer.h"

namespace eng {

ScissorClip* ScissorClip::create() {
    return makeReleasedAtFrameEnd<ScissorClip>();
}

ScissorClip* ScissorClip::create(const Rect& clippingRegion) {
    ScissorClip* node = create();
    if (node) {
        node->setClippingRegion(clippingRegion);
    }
    return node;
}

void ScissorClip::visit(Renderer& renderer, const Transform2D& parentTransform) {
    if (!_visible) {
        return;
    }
    const Transform2D transform = parentTransform * getLocalToParent();
    if (!_enabled) {
        visitChildrenAndSelf(*this, renderer, transform);
        return;
    }
    // The pop must follow this push, or whatever is drawn afterwards would be clipped too.
    renderer.pushScissor(transform.applyToRect(_region));
    visitChildrenAndSelf(*this, renderer, transform);
    renderer.popScissor();
}

} // namespace eng
