// Renderer: the draw-command queue of one GL context.
//
// Nodes queue commands while they are visited; flush() executes them in order. Consecutive quads that
// share texture, shader, alpha threshold and blend function go out as one draw call, up to 16383 quads
// (16-bit indices). Vertices are transformed when queued, so a node may move right after queuing
// without changing what is drawn. Vertex, index and command storage is reused frame to frame.
//
// Render targets form a stack: the bottom is the context's default framebuffer with a projection of the
// design size; render textures push themselves between begin and end. Pushing or popping a target
// flushes first, so everything queued lands in the target that was current when it was queued.
//
// Clipping: stencil clips (one stencil bit per nesting level, up to 8) and scissor rectangles are
// commands too, tracked per target. Not owned: the GLContext, which must outlive the renderer.
//
// Pixel savings (each can be switched off, so a benchmark can weigh it): a textured quad that maps one
// texel onto one target pixel, on whole pixels, samples nearest (the same picture as linear filtering,
// cheaper to shade); a quad that cannot show what is beneath it (an opaque texture, or no texture, and
// full vertex alpha) is drawn with blending off; textured quads whose vertices are all white and opaque
// skip the colour multiply (ShaderKind::Texture). Each applies to a batch only when every quad in it
// qualifies, so batches never split for them. Stencil clips whose owner marked the stencil empty
// (StencilClip::setStencilEmpty) skip their stencil pass, and their content when it cannot show.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BatchKey.h"
#include "engine/render/GLContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class ContextPicture; // an off-screen picture in this renderer's context (ContextPicture.h)
class Node;           // the node whose draw is queuing (node/)
class QuadCounter;    // counts the pixels of queued quads (QuadCounter.h)
class Texture;        // a picture on the GPU (render/)

// What the renderer may do to shade fewer or cheaper pixels without changing the picture.
struct PixelSavings {
    bool nearestWhenPixelExact = true;
    bool opaqueWithoutBlending = true;
    bool plainTextureWhenUntinted = true;
    bool emptyStencilsSkipped = true;

    static constexpr int kAllBits = 15;
    static constexpr PixelSavings none() { return {false, false, false, false}; }
    // From bits: 1 nearest when pixel-exact, 2 opaque without blending, 4 plain texture, 8 empty stencils
    // skipped (15: all).
    static constexpr PixelSavings fromBits(int bits) {
        return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    }
};

class Renderer {
public:
    // Compiles the built-in shaders in the context, which must be current.
    explicit Renderer(GLContext& context);
    // With its context still current, first copies the contents of every render texture used with it to
    // memory, so they come back in the next context. When the context has gone already (lost behind our
    // back) it only lets go: every GL name it held died with the context.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    GLContext& context() const { return _context; }
    // False once the context this renderer was made in has been destroyed or lost.
    bool isContextAlive() const { return _generation == GLContext::generation(); }
    // Copies the contents of every render texture drawn with this renderer to memory, for a context that
    // may be lost while the app is away (background). The context must be current.
    void keepRenderTextureContents();

    // ---- Frame ------------------------------------------------------------------------------------
    // Starts a frame on the default framebuffer with `viewSize` (design units) mapped onto it, clears
    // colour (premultiplied), depth and stencil, and resets the frame's draw-call count.
    void beginFrame(const Size& viewSize, const RgbaF& clearColor);
    // The same with the rectangle `view` (design units, any origin) mapped onto the framebuffer.
    void beginFrame(const Rect& view, const RgbaF& clearColor);
    // Flushes the frame.
    void endFrame();
    // Executes everything queued so far into the current target.
    void flush();
    // Draw calls issued since beginFrame, and in the last finished frame.
    unsigned getDrawCalls() const { return _drawCalls; }
    unsigned getDrawCallsLastFrame() const { return _drawCallsLastFrame; }
    // Of the last finished frame's draw calls: those that sampled nearest (pixel-exact batches, and
    // textures set to nearest), those drawn without blending for opaque batches, and those drawn with
    // the texture alone.
    struct SavingsUsed {
        unsigned nearest = 0;
        unsigned unblended = 0;
        unsigned plain = 0;
    };
    const SavingsUsed& getSavingsUsedLastFrame() const { return _savingsUsedLastFrame; }

    // ---- Queuing ----------------------------------------------------------------------------------
    // Quads in target space. A null texture draws colour only; a texture whose GPU memory was freed
    // draws nothing.
    void drawQuads(Texture* texture, const Quad* quads, std::size_t count,
                   const BlendMode& blend = BlendMode::premultiplied(),
                   ShaderKind shader = ShaderKind::TextureColor);
    // Runs `command` at its place in the queue, with the current target bound. It must not queue.
    void addCustomCommand(std::function<void()> command);
    // The node whose draw is queuing, for the pixel counter. A draw inside another draw keeps the outer
    // node: beginDrawing returns what endDrawing must be given back.
    const Node* beginDrawing(const Node* node) {
        const Node* outer = _drawingNode;
        if (outer == nullptr) {
            _drawingNode = node;
        }
        return outer;
    }
    void endDrawing(const Node* outer) { _drawingNode = outer; }

    // ---- Pixel work -------------------------------------------------------------------------------
    void setPixelSavings(const PixelSavings& savings) { _savings = savings; }
    const PixelSavings& getPixelSavings() const { return _savings; }
    // Counts the pixels of every quad queued from now on (null stops). Not owned; it must stay alive
    // while it is set.
    void setPixelCounter(QuadCounter* counter) { _pixelCounter = counter; }

    // ---- Render targets ---------------------------------------------------------------------------
    // viewSize: the target-space size mapped onto width x height pixels.
    void pushRenderTarget(GLuint framebuffer, int width, int height, const Size& viewSize);
    void popRenderTarget();
    std::size_t getRenderTargetDepth() const { return _targets.size(); }
    // Render textures whose GL objects live in this renderer's context (not owned).
    void registerRenderTexture(ContextPicture* texture);
    void unregisterRenderTexture(ContextPicture* texture);
    // Clears the current target now (flushing first); the stencil and depth only when asked. The colour
    // is stored as given, so pass it premultiplied.
    void clearCurrentTarget(const RgbaF& color, bool depthAndStencil);

    // ---- Clipping ---------------------------------------------------------------------------------
    // Stencil clip: queue the stencil between beginStencil and beginClippedContent, the content after,
    // then endStencilClip. The stencil counts where its alpha is above alphaThreshold (>= 1: its whole
    // drawn area); inverted clips to where the stencil is not.
    void beginStencil(bool inverted, float alphaThreshold);
    void beginClippedContent();
    void endStencilClip();
    // True between beginStencil and beginClippedContent.
    bool isDrawingStencil() const { return _stencilPassDepth > 0; }
    // Scissor clip to an axis-aligned rectangle in target space, intersected with the enclosing one.
    void pushScissor(const Rect& rect);
    void popScissor();

private:
    enum class CommandType : uint8_t {
        Quads,
        Custom,
        StencilBegin,
        StencilContent,
        StencilEnd,
        ScissorPush,
        ScissorPop
    };
    struct Command {
        CommandType type = CommandType::Quads;
        BatchKey key;
        uint32_t firstQuad = 0;
        uint32_t quadCount = 0;
        bool inverted = false;
        Rect rect;
        uint32_t customIndex = 0;
    };
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Target {
        GLuint framebuffer = 0;
        int width = 0;
        int height = 0;
        Size viewSize;
        Vec2 viewOrigin; // the design point at the target's bottom-left corner
        uint64_t projectionStamp = 0;
        std::array<float, 16> projection{};
        // Execution-time clip state.
        int stencilDepth = 0;
        int stencilOverflow = 0;
        // Between a stencil begin and its content: the stencil itself is being drawn.
        bool stencilPassOpen = false;
        bool stencilPassInverted = false;
        std::vector<PixelRect> scissors;
        // Queue-time scissors in target space (for counting pixels), intersected.
        std::vector<Rect> queuedScissors;
    };
    struct StencilPass {
        float alphaThreshold = 1.0f;
    };

    void bindTarget(const Target& target);
    void applyClipState(const Target& target);
    void applyStencilPassState(int level, bool inverted);
    void ensureIndexBuffer();
    void drawBatch(const BatchKey& key, uint32_t firstQuad, uint32_t quadCount);
    void executeStencilBegin(Target& target, bool inverted);
    void executeStencilContent(Target& target);
    void executeStencilEnd(Target& target);
    void executeScissorPush(Target& target, const Rect& rect);
    void executeScissorPop(Target& target);
    void resetStateCache();
    void countPixels(const Quad* quads, std::size_t count, bool stencil);
    // True when sampling nearest gives every pixel of the quad the texel linear filtering gives it.
    bool isPixelExact(const Quad& quad, const Texture& texture) const;
    void applyBlend(const BatchKey& key);

    GLContext& _context;
    // The context generation the renderer's GL names belong to.
    uint64_t _generation = 0;
    std::array<std::unique_ptr<ShaderProgram>, kShaderKindCount> _programs;
    std::vector<Quad> _quads;
    std::vector<Command> _commands;
    std::vector<std::function<void()>> _customCommands;
    std::vector<Target> _targets;
    std::vector<ContextPicture*> _renderTextures;
    std::vector<StencilPass> _stencilPasses;
    int _stencilPassDepth = 0;
    uint64_t _nextProjectionStamp = 1;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::size_t _vertexBufferBytes = 0;
    unsigned _drawCalls = 0;
    unsigned _drawCallsLastFrame = 0;
    SavingsUsed _savingsUsed;
    SavingsUsed _savingsUsedLastFrame;
    bool _flushing = false;
    PixelSavings _savings;
    QuadCounter* _pixelCounter = nullptr;
    const Node* _drawingNode = nullptr;

    // What GL currently has bound, to skip redundant calls within a flush.
    const ShaderProgram* _boundProgram = nullptr;
    GLuint _boundTexture = 0;
    bool _boundNearest = false;
    BlendMode _boundBlend{0, 0};
    // 0 unknown, 1 on, 2 off.
    uint8_t _blendState = 0;
};

} // namespace eng
