#include "engine/node/StencilClip.h"

#include "engine/node/VisitOrder.h"
#include "engine/render/Renderer.h"

namespace eng {

StencilClip* StencilClip::create() {
    return makeReleasedAtFrameEnd<StencilClip>();
}

StencilClip* StencilClip::create(Node* stencil) {
    auto* node = new StencilClip();
    node->init(stencil);
    node->releaseAtFrameEnd();
    return node;
}

bool StencilClip::init() {
    return init(nullptr);
}

bool StencilClip::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setMaskNode(stencil);
    return true;
}

bool StencilClip::ownsStencilLifeCycle() const {
    // A stencil that also sits in a tree (a render texture shown elsewhere) runs with that tree.
    return _stencil && _stencil->getParent() == nullptr;
}

void StencilClip::setMaskNode(Node* stencil) {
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

void StencilClip::onEnter() {
    Node::onEnter();
    if (ownsStencilLifeCycle() && !_stencil->isRunning()) {
        _stencil->onEnter();
    }
}

void StencilClip::onExit() {
    if (ownsStencilLifeCycle() && _stencil->isRunning()) {
        _stencil->onExit();
    }
    Node::onExit();
}

void StencilClip::cleanup() {
    if (ownsStencilLifeCycle()) {
        _stencil->cleanup();
    }
    Node::cleanup();
}

void StencilClip::visit(Renderer& renderer, const Transform2D& parentTransform) {
    if (!_visible) {
        return;
    }
    const Transform2D transform = parentTransform * getLocalToParent();
    if (!_stencil) {
        // Nothing to clip against yet: draw as a plain node.
        visitChildrenAndSelf(*this, renderer, transform);
        return;
    }
    if (_stencilEmpty && renderer.getPixelSavings().emptyStencilsSkipped) {
        // Nothing passes the stencil: an inverted clip lets everything through, a plain one nothing.
        if (_inverted) {
            visitChildrenAndSelf(*this, renderer, transform);
        }
        return;
    }
    renderer.beginStencil(_inverted, _alphaThreshold);
    _stencil->visit(renderer, transform);
    renderer.beginClippedContent();
    visitChildrenAndSelf(*this, renderer, transform);
    renderer.endStencilClip();
}

} // namespace eng
