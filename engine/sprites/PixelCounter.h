// PixelCounter: the pixel work of the quads a renderer sends, for benchmarks and budgets.
//
// Each quad counts its area in target pixels after clipping to the target and to the scissor rectangle
// in force: what a rasteriser shades. Stencil clipping is not applied (content inside a stencil clip
// counts its whole area), and clears are not counted. Three kinds of work are kept apart:
//   screen    - drawn into the context's default framebuffer; screen / frame pixels is the overdraw;
//   offscreen - drawn into render textures;
//   stencil   - clipping stencils (colour writes off, but every fragment is still shaded).
// Work is put down to the node whose draw queued it; a node that draws others inside its own draw (a
// render texture showing its sprite) keeps that work.
//
// Lent to a Renderer with setPixelCounter (not owned there); counting starts then. A frame closes at
// the renderer's endFrame, so drawing into render textures during the update counts with the frame
// drawn after it. Totals and the per-node table add up over frames until reset().
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/QuadCounter.h"
#include "engine/render/RenderTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class PixelCounter final : public QuadCounter {
public:
    struct Work {
        double screen = 0.0;
        double offscreen = 0.0;
        double stencil = 0.0;
        double total() const { return screen + offscreen + stencil; }
    };
    struct Contributor {
        std::string node;
        Work pixels;
    };
    // How a node is named in the table; by default its class, its parents' classes and its picture.
    using Describer = std::function<std::string(const Node& node)>;

    explicit PixelCounter(Describer describer = nullptr);

    // ---- Called by the renderer -------------------------------------------------------------------
    // scaleX/scaleY: target pixels per target-space unit. source may be null (drawn outside any node).
    void countQuads(const Quad* quads, std::size_t count, float scaleX, float scaleY, const PixelBox& clip,
                    Kind kind, const Node* source) override;
    void endFrame(int framePixels) override;

    // ---- Results ----------------------------------------------------------------------------------
    int frames() const { return _frames; }
    // Summed over the frames counted.
    const Work& total() const { return _total; }
    // Mean screen pixels per frame over the frame's pixels.
    double overdraw() const;
    // Mean of each kind per frame, as a multiple of the frame's pixels.
    Work perFramePixels() const;
    // Nodes by their total work, most first; the same description adds up.
    std::vector<Contributor> contributors() const;
    void reset();

    // The area of the triangle (a, b, c) inside the box, in the box's units.
    static double clippedTriangleArea(const Vec2& a, const Vec2& b, const Vec2& c, const PixelBox& box);
    static std::string describe(const Node& node);

private:
    Describer _describer;
    int _frames = 0;
    double _framePixels = 0.0;
    Work _total;
    // This frame's nodes by address (alive while they draw), then folded into the table by name.
    std::unordered_map<const Node*, std::size_t> _frameIndex;
    std::vector<Contributor> _frameWork;
    std::unordered_map<std::string, Work> _byNode;
};

} // namespace eng
