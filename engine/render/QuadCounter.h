// QuadCounter: what the renderer reports of each quad batch it queues, for whoever counts pixel work
// (PixelCounter, sprites/). Lent to the renderer with Renderer::setPixelCounter; main thread only.
#pragma once

#include "engine/render/RenderTypes.h"

#include <cstddef>

namespace eng {

class Node; // the node whose draw queued the quads (node/)

class QuadCounter {
public:
    enum class Kind { Screen, Offscreen, Stencil };
    // An axis-aligned clip in target pixels.
    struct PixelBox {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    };

    // scaleX/scaleY: target pixels per target-space unit. source may be null (drawn outside any node).
    virtual void countQuads(const Quad* quads, std::size_t count, float scaleX, float scaleY,
                            const PixelBox& clip, Kind kind, const Node* source) = 0;
    // framePixels: the pixels of the frame just drawn.
    virtual void endFrame(int framePixels) = 0;

protected:
    ~QuadCounter() = default;
};

} // namespace eng
