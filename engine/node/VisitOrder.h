// The drawing order of one node's subtree: children with z < 0, the node itself, then z >= 0.
// For nodes that wrap their own content in something (clipping) but keep the normal order inside.
#pragma once

#include "engine/node/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

// `transform` is the node's own node-to-target transform.
inline void visitChildrenAndSelf(Node& node, Renderer& renderer, const Transform2D& transform) {
    const std::vector<Node*>& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getDrawOrder() < 0; ++i) {
        children[i]->visit(renderer, transform);
    }
    const Node* outer = renderer.beginDrawing(&node);
    node.draw(renderer, transform);
    renderer.endDrawing(outer);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, transform);
    }
}

} // namespace eng
