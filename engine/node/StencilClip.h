// StencilClip: draws its children only where its stencil node draws (or, inverted, only where it
// does not). The stencil counts where its alpha is above the node's own alpha threshold; a threshold
// of 1 (the default) counts the stencil's whole drawn area. The stencil is drawn with its transform
// relative to this node and is never visible itself. Works on screen and inside render textures,
// and nests (up to 8 levels, one stencil bit each). Holds one reference to its stencil; a stencil with
// no parent enters, exits and is cleaned up with this node, one that has a parent elsewhere follows
// its own tree.
//
// A stencil known to count no pixel (a render texture not painted yet, under a threshold below 1) can
// be declared so with setStencilEmpty: the clip then skips the stencil pass and draws its content
// unclipped when inverted, or nothing at all otherwise; the same picture for less pixel work. The
// owner clears the mark before the stencil gets anything that counts. (A renderer whose pixel savings
// leave this out draws the stencil anyway, so a benchmark can weigh it.)
#pragma once

#include "engine/node/Node.h"

namespace eng {

class StencilClip : public Node {
public:
    static StencilClip* create();
    static StencilClip* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* getMaskNode() const { return _stencil.get(); }
    void setMaskNode(Node* stencil);
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }
    float getMaskAlphaCutoff() const { return _alphaThreshold; }
    void setMaskAlphaCutoff(float threshold) { _alphaThreshold = threshold; }
    bool isStencilEmpty() const { return _stencilEmpty; }
    void setStencilEmpty(bool empty) { _stencilEmpty = empty; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Transform2D& parentTransform) override;

private:
    bool ownsStencilLifeCycle() const;

    RefPtr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1.0f;
    bool _stencilEmpty = false;
};

} // namespace eng
