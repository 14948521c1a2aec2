/*
 * Queues quads, custom functions and clip changes as commands, then replays them on OpenGL ES with
 * few state changes and draw calls. drawQuads copies quads into _quads and adds or extends a
 * command; flush uploads them all at once and runs the commands in order. Clipping is tracked
 * twice: _stencilPasses and queuedScissors follow what has been queued, while stencilDepth and
 * scissors in a Target follow what has been executed. The queue belongs to the target on top of
 * _targets, so whatever changes or clears that target flushes first.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/ContextPicture.h"
#include "engine/render/QuadCounter.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {
// 16-bit indices address 65536 vertices: 16383 quads leave one spare.
constexpr uint32_t kMaxQuadsPerDraw = 16383;
// Each nested clip takes one bit of the stencil buffer, so this is also the deepest nesting that
// can be clipped.
constexpr int kStencilBits = 8;
// Vertices closer than this to a whole pixel (or texel) count as on it.
constexpr float kWholeTolerance = 1.0f / 1024.0f;

// Accepts a miss on either side: 9.9995 and 10.0005 count as 10, but 10.002 does not.
bool isWhole(float value) {
    return std::fabs(value - std::round(value)) <= kWholeTolerance;
}

bool isZero(float value) {
    return std::fabs(value) <= kWholeTolerance;
}

// With a source alpha of 1 both modes multiply the source by 1 and the destination by 0, which is
// the same as overwriting. Additive blending keeps the destination, so it can never skip the
// blend.
bool canHideWhatIsBeneath(const BlendMode& blend) {
    return blend == BlendMode::premultiplied() || blend == BlendMode::straightAlpha();
}

// Maps the rectangle (origin, view) onto clip space.
std::array<float, 16> orthographic(const Size& view, const Vec2& origin = {}) {
    // Column-major, as GL expects. With a view 800 wide and origin 100, m[0] is 0.0025 and m[12]
    // is -1.25, so x = 100 maps to -1 and x = 900 maps to 1.
    std::array<float, 16> m{};
    m[0] = 2.0f / view.width;
    m[5] = 2.0f / view.height;
    m[10] = -1.0f;
    m[12] = -1.0f - 2.0f * origin.x / view.width;
    m[13] = -1.0f - 2.0f * origin.y / view.height;
    m[15] = 1.0f;
    return m;
}
} // namespace

Renderer::Renderer(GLContext& context)
    : _context(context)
    , _generation(GLContext::generation()) {
    // Pictures larger than this context can hold are refused when decoded, not after.
    GLint largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    Image::setLargestSide(largestTexture);
    for (int i = 0; i < kShaderKindCount; ++i) {
        const ShaderSource source = builtinShaderSource(static_cast<ShaderKind>(i));
        _programs[static_cast<std::size_t>(i)] = ShaderProgram::create(source.vertex, source.fragment);
        // A failed program stays null, and drawBatch skips the batches that need it; the other
        // shaders still work.
        if (!_programs[static_cast<std::size_t>(i)]) {
            log("renderer: built-in shader %d failed", i);
        }
    }
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    ensureIndexBuffer();
    _quads.reserve(1024);
    _commands.reserve(256);

    Target base;
    base.framebuffer = context.defaultFramebuffer();
    base.width = context.getFramebufferWidth();
    base.height = context.getFramebufferHeight();
    base.viewSize = Size(static_cast<float>(base.width), static_cast<float>(base.height));
    base.projection = orthographic(base.viewSize);
    base.projectionStamp = _nextProjectionStamp++;
    // The first target is the default framebuffer. popRenderTarget refuses to remove it, so
    // front() and back() can be used without checking for an empty list.
    _targets.push_back(std::move(base));
    bindTarget(_targets.back());
}

Renderer::~Renderer() {
    // Copy before unregistering: keeping contents may not change the list under us.
    const std::vector<ContextPicture*> textures = _renderTextures;
    if (!isContextAlive()) {
        // The context went first: its names are gone and nothing can be read back or deleted.
        for (ContextPicture* texture : textures) {
            texture->forgetRenderer(this);
        }
        for (auto& program : _programs) {
            if (program) {
                program->forgetName();
            }
        }
        return;
    }
    // Draws still queued must land before the textures save their contents, and both need the
    // context alive.
    flush();
    for (ContextPicture* texture : textures) {
        texture->keepContentsAndForgetRenderer(this);
    }
    _commands.clear();
    _customCommands.clear();
    for (auto& program : _programs) {
        program.reset();
    }
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

void Renderer::keepRenderTextureContents() {
    if (!isContextAlive()) {
        return;
    }
    // Without this the saved contents would lack whatever is still queued.
    flush();
    for (ContextPicture* texture : _renderTextures) {
        texture->keepContents();
    }
}

// Fills the index pattern once for all draws. Corners are stored as bl, br, tl, tr, so quad 0 uses
// 0, 1, 2, 2, 1, 3 and quad 1 uses 4, 5, 6, 6, 5, 7. The last quad ends at index 65531, which
// still fits 16 bits.
void Renderer::ensureIndexBuffer() {
    std::vector<uint16_t> indices(static_cast<std::size_t>(kMaxQuadsPerDraw) * 6);
    for (uint32_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = indices.data() + static_cast<std::size_t>(q) * 6;
        i[0] = base;
        i[1] = static_cast<uint16_t>(base + 1);
        i[2] = static_cast<uint16_t>(base + 2);
        i[3] = static_cast<uint16_t>(base + 2);
        i[4] = static_cast<uint16_t>(base + 1);
        i[5] = static_cast<uint16_t>(base + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
}

// ---- Frame --------------------------------------------------------------------------------------

void Renderer::beginFrame(const Size& viewSize, const RgbaF& clearColor) {
    beginFrame(Rect(Vec2(), viewSize), clearColor);
}

void Renderer::beginFrame(const Rect& view, const RgbaF& clearColor) {
    const Size& viewSize = view.size;
    // Leftover commands are drawn to the target they were queued for, and before the counters
    // below are reset, so they do not count towards the new frame.
    flush();
    if (_targets.size() > 1) {
        log("renderer: %zu render targets were left open; closing them", _targets.size() - 1);
        _targets.resize(1);
    }
    _stencilPasses.clear();
    _stencilPassDepth = 0;
    _drawCalls = 0;
    _savingsUsed = {};
    Target& base = _targets.front();
    base.framebuffer = _context.defaultFramebuffer();
    base.width = _context.getFramebufferWidth();
    base.height = _context.getFramebufferHeight();
    // An empty or negative view falls back to one unit per pixel with origin zero; the projection
    // and the scissor scaling divide by this size.
    base.viewSize = viewSize.width > 0 && viewSize.height > 0
                        ? viewSize
                        : Size(static_cast<float>(base.width), static_cast<float>(base.height));
    base.viewOrigin = viewSize.width > 0 && viewSize.height > 0 ? view.origin : Vec2();
    base.projection = orthographic(base.viewSize, base.viewOrigin);
    // A stamp not used before makes each program load the new projection at its next draw.
    base.projectionStamp = _nextProjectionStamp++;
    base.stencilDepth = 0;
    base.stencilOverflow = 0;
    base.scissors.clear();
    base.queuedScissors.clear();
    bindTarget(base);
    clearCurrentTarget(clearColor, true);
}

void Renderer::endFrame() {
    flush();
    // Copied after the flush so the totals are complete; they then stay steady while the next
    // frame counts.
    _drawCallsLastFrame = _drawCalls;
    _savingsUsedLastFrame = _savingsUsed;
    if (_pixelCounter != nullptr) {
        const Target& base = _targets.front();
        _pixelCounter->endFrame(base.width * base.height);
    }
}

// ---- Queuing ------------------------------------------------------------------------------------

void Renderer::drawQuads(Texture* texture, const Quad* quads, std::size_t count, const BlendMode& blend,
                         ShaderKind shader) {
    if (count == 0 || quads == nullptr) {
        return;
    }
    // Holds the state one draw call needs. nearest, opaque and plain are optional shortcuts, each
    // taken only where the result on screen stays the same, or where the texture itself asks for
    // nearest.
    BatchKey key;
    key.blend = blend;
    key.shader = shader;
    if (texture != nullptr) {
        key.texture = texture->getName();
        // A texture without a GL name has nothing to sample, so its quads are dropped.
        if (key.texture == 0) {
            return;
        }
    } else {
        key.shader = ShaderKind::Color;
    }
    // Inside a stencil pass colour is never written; what counts is which fragments survive. A
    // threshold below 1 needs the discarding shader, while from 1 up the whole quad counts. Grey
    // conversion would be wasted work there, so it becomes the ordinary texture shader.
    const bool stencil = _stencilPassDepth > 0;
    if (stencil) {
        const float threshold = _stencilPasses.back().alphaThreshold;
        if (key.shader != ShaderKind::Color && threshold < 1.0f) {
            key.shader = ShaderKind::AlphaTest;
            key.alphaThreshold = threshold;
        } else if (key.shader == ShaderKind::Grayscale) {
            key.shader = ShaderKind::TextureColor;
        }
    }
    if (texture != nullptr) {
        key.nearest = !texture->isAntiAliased();
        // When texels fall exactly on pixels, linear filtering would return the same single texel,
        // so the cheaper filter gives the same picture.
        if (!key.nearest && _savings.nearestWhenPixelExact) {
            key.nearest =
                std::all_of(quads, quads + count, [&](const Quad& q) { return isPixelExact(q, *texture); });
        }
    }
    // Blending may be skipped only if every fragment has full alpha: the texture must be opaque,
    // or absent, and all four corners at 255, since alpha is interpolated between them.
    if (_savings.opaqueWithoutBlending && !stencil && key.shader != ShaderKind::AlphaTest &&
        canHideWhatIsBeneath(blend) && (texture == nullptr || texture->isOpaque())) {
        key.opaque = std::all_of(quads, quads + count, [](const Quad& q) {
            return q.bl.a == 255 && q.br.a == 255 && q.tl.a == 255 && q.tr.a == 255;
        });
    }
    // Multiplying by opaque white changes nothing, so the shader that ignores vertex colour can
    // take over.
    if (_savings.plainTextureWhenUntinted && key.shader == ShaderKind::TextureColor) {
        auto white = [](const Vertex& v) {
            return v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255;
        };
        key.plain = std::all_of(quads, quads + count, [&](const Quad& q) {
            return white(q.bl) && white(q.br) && white(q.tl) && white(q.tr);
        });
    }
    if (_pixelCounter != nullptr) {
        countPixels(quads, count, stencil);
    }
    const auto first = static_cast<uint32_t>(_quads.size());
    _quads.insert(_quads.end(), quads, quads + count);
    if (!_commands.empty()) {
        Command& last = _commands.back();
        // Quads join the previous command only when they follow it directly in _quads: one
        // starting at 10 with 4 quads accepts new ones at 14. A clip or custom command in between
        // becomes the last command and so keeps the drawing order.
        if (last.type == CommandType::Quads && last.key.sameBatch(key) &&
            last.firstQuad + last.quadCount == first) {
            // A shortcut holds for a batch only if it holds for every quad in it, hence the "and".
            last.key.nearest = last.key.nearest && key.nearest;
            last.key.opaque = last.key.opaque && key.opaque;
            last.key.plain = last.key.plain && key.plain;
            last.quadCount += static_cast<uint32_t>(count);
            return;
        }
    }
    Command command;
    command.type = CommandType::Quads;
    command.key = key;
    command.firstQuad = first;
    command.quadCount = static_cast<uint32_t>(count);
    _commands.push_back(command);
}

// Tells whether a quad shows its texture one texel per pixel. Corners are converted to target
// pixels and texels, then checked for whole positions, for a parallelogram shape and for matching
// edges.
bool Renderer::isPixelExact(const Quad& q, const Texture& texture) const {
    const Target& target = _targets.back();
    // Target pixels per view unit: 1600 pixels over a view of 800 gives 2, so a corner at 10.5
    // lands on pixel 21 and counts as whole.
    const float sx = static_cast<float>(target.width) / target.viewSize.width;
    const float sy = static_cast<float>(target.height) / target.viewSize.height;
    const float tw = static_cast<float>(texture.getPixelWidth());
    const float th = static_cast<float>(texture.getPixelHeight());
    struct Point {
        float x, y, u, v;
    };
    auto at = [&](const Vertex& v) {
        return Point{v.x * sx, v.y * sy, v.u * tw, v.v * th};
    };
    const Point bl = at(q.bl), br = at(q.br), tl = at(q.tl), tr = at(q.tr);
    for (const Point& p : {bl, br, tl, tr}) {
        if (!isWhole(p.x) || !isWhole(p.y) || !isWhole(p.u) || !isWhole(p.v)) {
            return false;
        }
    }
    // A rectangle: the fourth corner completes the other three, in pixels and in texels.
    if (!isZero(tr.x - (br.x + tl.x - bl.x)) || !isZero(tr.y - (br.y + tl.y - bl.y)) ||
        !isZero(tr.u - (br.u + tl.u - bl.u)) || !isZero(tr.v - (br.v + tl.v - bl.v))) {
        return false;
    }
    // Each edge runs along one pixel axis and one texel axis, one texel per pixel (flips and quarter
    // turns keep that; scaling, shearing and other angles do not).
    auto edgeIsExact = [](const Point& a, const Point& b) {
        const float dx = b.x - a.x, dy = b.y - a.y, du = b.u - a.u, dv = b.v - a.v;
        // Exactly one of the two differences must be non-zero, which turns down slanted edges and
        // edges of no length. A 32 pixel edge over 32 texels then leaves 0 in the length test;
        // stretched to 64 pixels it leaves 32 and fails.
        const bool alongPixelAxis = isZero(dx) != isZero(dy);
        const bool alongTexelAxis = isZero(du) != isZero(dv);
        return alongPixelAxis && alongTexelAxis &&
               isZero(std::fabs(dx) + std::fabs(dy) - std::fabs(du) - std::fabs(dv));
    };
    return edgeIsExact(bl, br) && edgeIsExact(bl, tl);
}

// Reports quads while they are being queued, so the clip comes from queuedScissors; the executed
// scissors still lag behind at this point.
void Renderer::countPixels(const Quad* quads, std::size_t count, bool stencil) {
    const Target& target = _targets.back();
    const float sx = static_cast<float>(target.width) / target.viewSize.width;
    const float sy = static_cast<float>(target.height) / target.viewSize.height;
    QuadCounter::PixelBox box{0.0f, 0.0f, static_cast<float>(target.width),
                              static_cast<float>(target.height)};
    if (!target.queuedScissors.empty()) {
        const Rect& r = target.queuedScissors.back();
        // A scissor entirely beyond the right edge gives an x0 greater than x1, so the box can
        // come out inverted, meaning nothing is visible.
        box.x0 = std::max(box.x0, r.getMinX() * sx);
        box.y0 = std::max(box.y0, r.getMinY() * sy);
        box.x1 = std::min(box.x1, r.getMaxX() * sx);
        box.y1 = std::min(box.y1, r.getMaxY() * sy);
    }
    // Stencil is tested first, so a stencil drawn into a render texture counts as Stencil and not
    // as Offscreen.
    const QuadCounter::Kind kind = stencil               ? QuadCounter::Kind::Stencil
                                   : _targets.size() > 1 ? QuadCounter::Kind::Offscreen
                                                         : QuadCounter::Kind::Screen;
    _pixelCounter->countQuads(quads, count, sx, sy, box, kind, _drawingNode);
}

void Renderer::addCustomCommand(std::function<void()> function) {
    if (!function) {
        return;
    }
    Command command;
    command.type = CommandType::Custom;
    // The command refers to its function by position; flush clears both lists together, so the
    // index stays valid until it is run.
    command.customIndex = static_cast<uint32_t>(_customCommands.size());
    _customCommands.push_back(std::move(function));
    _commands.push_back(command);
}

// ---- Execution ----------------------------------------------------------------------------------

void Renderer::resetStateCache() {
    // Forgets what is bound, so the next draw sets everything again. No queued batch has texture
    // name 0 and no drawn batch has a null program, so neither can match by accident. _blendState
    // is 0 for unknown, 1 for on and 2 for off.
    _boundProgram = nullptr;
    _boundTexture = 0;
    _boundNearest = false;
    _boundBlend = BlendMode{0, 0};
    _blendState = 0;
}

void Renderer::applyBlend(const BatchKey& key) {
    // A blend of (ONE, ZERO) is plain overwriting, so it shares the path with opaque batches.
    // _boundBlend is left alone because GL keeps the blend function while blending is off.
    if (key.opaque || key.blend == BlendMode::disabled()) {
        if (_blendState != 2) {
            glDisable(GL_BLEND);
            _blendState = 2;
        }
        return;
    }
    if (_blendState != 1) {
        glEnable(GL_BLEND);
        _blendState = 1;
    }
    if (key.blend != _boundBlend) {
        glBlendFunc(key.blend.src, key.blend.dst);
        _boundBlend = key.blend;
    }
}

void Renderer::flush() {
    // A custom function may call something that flushes; without this guard the replay would start
    // again from the first command.
    if (_commands.empty() || _flushing) {
        return;
    }
    _flushing = true;
    resetStateCache();
    Target& target = _targets.back();
    // Work done between flushes (texture uploads, framebuffer set-up) may have touched GL state.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    applyClipState(target);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);

    const std::size_t bytes = _quads.size() * sizeof(Quad);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    if (bytes > 0) {
        if (bytes > _vertexBufferBytes) {
            // Grows at least twofold to avoid resizing often. With room for 1024 quads of 80 bytes
            // (81920), a frame of 1100 quads needs 88000 and gets 163840.
            _vertexBufferBytes = std::max(bytes, _vertexBufferBytes * 2);
        }
        // Orphan the old storage so the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexBufferBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _quads.data());
    }
    // Attribute arrays are enabled on every flush, as code that ran since the last one may have
    // turned them off.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribColor);
    glEnableVertexAttribArray(kAttribTexCoord);

    for (std::size_t i = 0; i < _commands.size();) {
        const Command& command = _commands[i];
        switch (command.type) {
        case CommandType::Quads: {
            // Merge the run of quad commands that share a key (they are contiguous in _quads).
            BatchKey key = command.key;
            uint32_t count = command.quadCount;
            std::size_t j = i + 1;
            // The next command must start where the run ends, because one draw call covers a
            // single stretch of the vertex buffer.
            while (j < _commands.size() && _commands[j].type == CommandType::Quads &&
                   _commands[j].key.sameBatch(key) && _commands[j].firstQuad == command.firstQuad + count) {
                key.nearest = key.nearest && _commands[j].key.nearest;
                key.opaque = key.opaque && _commands[j].key.opaque;
                key.plain = key.plain && _commands[j].key.plain;
                count += _commands[j].quadCount;
                ++j;
            }
            drawBatch(key, command.firstQuad, count);
            // Jumps past all merged commands; continue skips the increment at the bottom of the
            // loop.
            i = j;
            continue;
        }
        case CommandType::Custom:
            // Custom code sees the usual state: blending on.
            glEnable(GL_BLEND);
            _customCommands[command.customIndex]();
            // The function may have changed the program, texture, blending or buffers, so the
            // cache is dropped and both buffers are bound again before later batches set their
            // pointers.
            resetStateCache();
            glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
            break;
        case CommandType::StencilBegin:
            executeStencilBegin(target, command.inverted);
            break;
        case CommandType::StencilContent:
            executeStencilContent(target);
            break;
        case CommandType::StencilEnd:
            executeStencilEnd(target);
            break;
        case CommandType::ScissorPush:
            executeScissorPush(target, command.rect);
            break;
        case CommandType::ScissorPop:
            executeScissorPop(target);
            break;
        }
        ++i;
    }
    // An opaque last batch may have left blending off; code running between flushes finds it on.
    if (_blendState != 1) {
        glEnable(GL_BLEND);
    }
    // The commands index into the other two lists, so all three are emptied together.
    _commands.clear();
    _quads.clear();
    _customCommands.clear();
    _flushing = false;
}

// Draws one merged batch from the uploaded vertices, setting only the state that differs from what
// the cache says is bound.
void Renderer::drawBatch(const BatchKey& key, uint32_t firstQuad, uint32_t quadCount) {
    const ShaderKind shader = key.plain ? ShaderKind::Texture : key.shader;
    ShaderProgram* program = _programs[static_cast<std::size_t>(shader)].get();
    if (program == nullptr) {
        return;
    }
    const Target& target = _targets.back();
    if (program != _boundProgram) {
        program->use();
        _boundProgram = program;
    }
    // Uniform values belong to the program, so each one remembers which projection it last
    // received. Drawing again with the same target costs no upload, and switching targets reloads
    // it.
    if (program->projectionStamp != target.projectionStamp) {
        program->setProjection(target.projection.data());
        program->projectionStamp = target.projectionStamp;
    }
    // The cutoff is likewise remembered per program and sent only when it changes.
    if (key.shader == ShaderKind::AlphaTest && program->alphaThreshold != key.alphaThreshold) {
        program->setMaskAlphaCutoff(key.alphaThreshold);
        program->alphaThreshold = key.alphaThreshold;
    }
    // The filter is compared as well as the name, since a texture already bound may now be wanted
    // with the other filter.
    if (program->usesTexture() && (key.texture != _boundTexture || key.nearest != _boundNearest)) {
        if (key.texture != _boundTexture) {
            glBindTexture(GL_TEXTURE_2D, key.texture);
            _boundTexture = key.texture;
        }
        // Set on every bind: the same texture may be drawn both ways (setting an unchanged filter is
        // free in the driver).
        const GLint filter = key.nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        _boundNearest = key.nearest;
    }
    applyBlend(key);
    // Splits batches too large for 16-bit indices: 40000 quads are drawn as 16383, 16383 and 7234,
    // which makes three draw calls.
    for (uint32_t done = 0; done < quadCount;) {
        const uint32_t n = std::min(kMaxQuadsPerDraw, quadCount - done);
        // GLES2 has no base vertex: point the attributes at the chunk's first vertex instead.
        const std::size_t base = static_cast<std::size_t>(firstQuad + done) * sizeof(Quad);
        const auto* offset = reinterpret_cast<const char*>(base);
        glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              offset + offsetof(Vertex, x));
        glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              offset + offsetof(Vertex, r));
        glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              offset + offsetof(Vertex, u));
        // Each chunk reads the index buffer from its start, because the attribute pointers have
        // already been moved to the chunk's first quad.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++_drawCalls;
        // These count draw calls that used a shortcut, not quads.
        _savingsUsed.nearest += key.nearest && program->usesTexture() ? 1 : 0;
        _savingsUsed.unblended += _blendState == 2 && key.opaque ? 1 : 0;
        _savingsUsed.plain += key.plain ? 1 : 0;
        done += n;
    }
}

// ---- Render targets -----------------------------------------------------------------------------

void Renderer::pushRenderTarget(GLuint framebuffer, int width, int height, const Size& viewSize) {
    // The queued commands were meant for the target that is current until now.
    flush();
    Target target;
    target.framebuffer = framebuffer;
    target.width = width;
    target.height = height;
    target.viewSize = viewSize;
    target.projection = orthographic(viewSize);
    target.projectionStamp = _nextProjectionStamp++;
    // A new target starts with no scissors and no stencil levels, so clips of the outer target do
    // not reach into it.
    _targets.push_back(std::move(target));
    bindTarget(_targets.back());
}

void Renderer::popRenderTarget() {
    flush();
    if (_targets.size() <= 1) {
        log("renderer: popRenderTarget without a matching push");
        return;
    }
    _targets.pop_back();
    // Brings back the outer target's framebuffer and viewport, and the clipping it had when it was
    // covered.
    bindTarget(_targets.back());
}

void Renderer::registerRenderTexture(ContextPicture* texture) {
    // Kept free of duplicates, so each texture is saved or told to forget the renderer once.
    if (std::find(_renderTextures.begin(), _renderTextures.end(), texture) == _renderTextures.end()) {
        _renderTextures.push_back(texture);
    }
}

void Renderer::unregisterRenderTexture(ContextPicture* texture) {
    _renderTextures.erase(std::remove(_renderTextures.begin(), _renderTextures.end(), texture),
                          _renderTextures.end());
}

void Renderer::bindTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Scissor and stencil settings are context-wide and not part of a framebuffer, so they must be
    // set again for each target.
    applyClipState(target);
}

// Sets the GL clip state purely from what the target records, so it can be called after a bind, a
// clear or a change of level. An open stencil pass comes before finished levels, because its
// shapes have to be written and not tested.
void Renderer::applyClipState(const Target& target) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (target.stencilPassOpen && target.stencilOverflow > 0) {
        // Too deep to clip: the stencil is drawn nowhere.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    } else if (target.stencilPassOpen) {
        // stencilDepth already counts the level whose pass is open, so that level's own bit is one
        // lower.
        applyStencilPassState(target.stencilDepth - 1, target.stencilPassInverted);
    } else if (target.stencilDepth > 0) {
        // All open levels must agree: at depth 3 the mask is 7, and only pixels with bits 0, 1 and
        // 2 set are drawn. Bits above the mask are ignored.
        const GLuint mask = (1u << target.stencilDepth) - 1u;
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    if (!target.scissors.empty()) {
        const PixelRect& r = target.scissors.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void Renderer::clearCurrentTarget(const RgbaF& color, bool depthAndStencil) {
    // Earlier draws have to land before the clear, or they would be drawn on top of it.
    flush();
    const Target& target = _targets.back();
    // glClear obeys the scissor and the write masks, so they are opened to reach the whole target;
    // applyClipState puts the clipping back afterwards.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (depthAndStencil) {
        glStencilMask(0xff);
        glDepthMask(GL_TRUE);
        glClearStencil(0);
        glClearDepthf(1.0f);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    applyClipState(target);
}

// ---- Clipping -----------------------------------------------------------------------------------

void Renderer::beginStencil(bool inverted, float alphaThreshold) {
    Command command;
    command.type = CommandType::StencilBegin;
    command.inverted = inverted;
    _commands.push_back(command);
    // Recorded now because drawQuads picks its shader while queuing, long before the StencilBegin
    // command runs. Quads queued until beginClippedContent count as stencil shapes.
    _stencilPasses.push_back({alphaThreshold});
    ++_stencilPassDepth;
}

void Renderer::beginClippedContent() {
    // Without an open pass no command is queued, which keeps _stencilPasses and its depth from
    // going below empty.
    if (_stencilPassDepth == 0) {
        return;
    }
    Command command;
    command.type = CommandType::StencilContent;
    _commands.push_back(command);
    _stencilPasses.pop_back();
    --_stencilPassDepth;
}

// Ends the innermost level; content queued after this is clipped by the remaining outer levels
// only.
void Renderer::endStencilClip() {
    Command command;
    command.type = CommandType::StencilEnd;
    _commands.push_back(command);
}

void Renderer::executeStencilBegin(Target& target, bool inverted) {
    // Nothing of the stencil itself is ever visible.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Levels past the eighth are only counted, so that each later end still pairs with its begin.
    // Their content stays clipped by the eight outer levels.
    if (target.stencilDepth >= kStencilBits || target.stencilOverflow > 0) {
        if (target.stencilOverflow == 0) {
            log("renderer: clipping nested deeper than %d levels is drawn unclipped", kStencilBits);
        }
        ++target.stencilOverflow;
        target.stencilPassOpen = true;
        return;
    }
    const GLuint bit = 1u << target.stencilDepth;
    glEnable(GL_STENCIL_TEST);
    // This level's bit starts as "outside" (0), or "inside" (1) when inverted; the stencil flips it.
    glStencilMask(bit);
    // The clear goes through the stencil mask, so 0xff sets just this level's bit and the bits of
    // outer levels survive.
    glClearStencil(inverted ? 0xff : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyStencilPassState(target.stencilDepth, inverted);
    // Raised only after the pass state is set, as that call wants the level counted from 0.
    ++target.stencilDepth;
    target.stencilPassOpen = true;
    target.stencilPassInverted = inverted;
}

// GL_NEVER makes every fragment fail, so the first stencil operation runs wherever a shape is
// drawn. At level 2 the bit is 4: a pixel holding 3 becomes 7 under the shape, and the content
// test then asks for 7. Inverted, the bit starts set and the shape turns 7 back into 3. Fragments
// discarded by the alpha test change nothing.
void Renderer::applyStencilPassState(int level, bool inverted) {
    const GLuint bit = 1u << level;
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(bit);
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
}

void Renderer::executeStencilContent(Target& target) {
    target.stencilPassOpen = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // An uncounted level only switched colour writes off, so switching them on again is enough.
    if (target.stencilOverflow > 0) {
        return;
    }
    applyClipState(target);
}

void Renderer::executeStencilEnd(Target& target) {
    // The levels too deep to clip are the innermost ones, so they are ended before any real level.
    if (target.stencilOverflow > 0) {
        --target.stencilOverflow;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    if (target.stencilDepth > 0) {
        // The bit itself stays in the buffer: the smaller mask ignores it, and the next begin at
        // this level clears it.
        --target.stencilDepth;
    }
    applyClipState(target);
}

void Renderer::pushScissor(const Rect& rect) {
    // Kept in view units for countPixels only. Where two clips do not meet, such as 0 to 100 and
    // 150 to 200, the width is held at 0 instead of -50.
    std::vector<Rect>& queued = _targets.back().queuedScissors;
    Rect clip = rect;
    if (!queued.empty()) {
        const Rect& outer = queued.back();
        const float x0 = std::max(clip.getMinX(), outer.getMinX());
        const float y0 = std::max(clip.getMinY(), outer.getMinY());
        const float x1 = std::min(clip.getMaxX(), outer.getMaxX());
        const float y1 = std::min(clip.getMaxY(), outer.getMaxY());
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    queued.push_back(clip);
    Command command;
    command.type = CommandType::ScissorPush;
    // The command carries the rectangle as given; executeScissorPush cuts it against the outer one
    // again, in pixels.
    command.rect = rect;
    _commands.push_back(command);
}

void Renderer::popScissor() {
    std::vector<Rect>& queued = _targets.back().queuedScissors;
    // A pop without a push is tolerated here and again in executeScissorPop.
    if (!queued.empty()) {
        queued.pop_back();
    }
    Command command;
    command.type = CommandType::ScissorPop;
    _commands.push_back(command);
}

void Renderer::executeScissorPush(Target& target, const Rect& rect) {
    const float sx = static_cast<float>(target.width) / target.viewSize.width;
    const float sy = static_cast<float>(target.height) / target.viewSize.height;
    const Vec2& o = target.viewOrigin;
    // Edges are rounded, not sizes, so neighbouring clips meet without a gap. At 1.5 pixels per
    // unit, a clip from 1 to 4 covers pixels 2 to 6, and one that starts at 4 begins at pixel 6.
    int x0 = static_cast<int>(std::floor((rect.getMinX() - o.x) * sx + 0.5f));
    int y0 = static_cast<int>(std::floor((rect.getMinY() - o.y) * sy + 0.5f));
    int x1 = static_cast<int>(std::floor((rect.getMaxX() - o.x) * sx + 0.5f));
    int y1 = static_cast<int>(std::floor((rect.getMaxY() - o.y) * sy + 0.5f));
    // The rectangle on top is already cut to all those below it, so comparing with that one is
    // enough.
    if (!target.scissors.empty()) {
        const PixelRect& outer = target.scissors.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.width);
        y1 = std::min(y1, outer.y + outer.height);
    }
    // glScissor rejects negative sizes; a clip that falls outside becomes empty and hides
    // everything.
    target.scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    // Only the scissor changes: a rectangle clip may sit inside a stencil pass.
    const PixelRect& r = target.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
}

void Renderer::executeScissorPop(Target& target) {
    if (!target.scissors.empty()) {
        target.scissors.pop_back();
    }
    if (target.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        const PixelRect& r = target.scissors.back();
        // The scissor test is still on from the push, so only the rectangle has to go back to the
        // outer one.
        glScissor(r.x, r.y, r.width, r.height);
    }
}

} // namespace eng
