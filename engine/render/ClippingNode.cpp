#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"
#include "engine/render/VisitOrder.h"

namespace eng {

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->init(stencil);
    node->autorelease();
    return node;
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

bool ClippingNode::ownsStencilLifeCycle() const {
    // A stencil that also sits in a tree (a render texture shown elsewhere) runs with that tree.
    return _stencil && _stencil->getParent() == nullptr;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) {
        return;
    }
    // A stencil of our own runs (actions, timers) while this node does.
    if (ownsStencilLifeCycle() && isRunning() && _stencil->isRunning()) {
        _stencil->onExit();
    }
    _stencil = stencil;
    if (ownsStencilLifeCycle() && isRunning() && !_stencil->isRunning()) {
        _stencil->onEnter();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilLifeCycle() && !_stencil->isRunning()) {
        _stencil->onEnter();
    }
}

void ClippingNode::onExit() {
    if (ownsStencilLifeCycle() && _stencil->isRunning()) {
        _stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (ownsStencilLifeCycle()) {
        _stencil->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) {
        return;
    }
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    if (!_stencil) {
        // Nothing to clip against yet: draw as a plain node.
        visitChildrenAndSelf(*this, renderer, transform);
        return;
    }
    renderer.beginStencil(_inverted, _alphaThreshold);
    _stencil->visit(renderer, transform);
    renderer.beginClippedContent();
    visitChildrenAndSelf(*this, renderer, transform);
    renderer.endStencilClip();
}

} // namespace eng
