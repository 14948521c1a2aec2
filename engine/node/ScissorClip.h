// ScissorClip: clips its children to a rectangle in its own space (scissor test), for
// scroll views and clipping frames. The rectangle follows the node's transform every frame; under a
// rotation it clips to the rotated rectangle's axis-aligned box. Nests (the clips intersect) and works
// inside render textures.
#pragma once

#include "engine/node/Node.h"

namespace eng {

class ScissorClip : public Node {
public:
    static ScissorClip* create();
    static ScissorClip* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return _region; }
    void setClippingRegion(const Rect& region) { _region = region; }
    bool isClippingEnabled() const { return _enabled; }
    void setClippingEnabled(bool enabled) { _enabled = enabled; }

    void visit(Renderer& renderer, const Transform2D& parentTransform) override;

private:
    Rect _region;
    bool _enabled = true;
};

} // namespace eng
