// Plain types the renderer and its users share: vertices, quads, blend functions, shader kinds.
//
// Alpha convention: textures and render targets hold premultiplied alpha, so the normal blend is
// (ONE, ONE_MINUS_SRC_ALPHA) and vertex colours are premultiplied by their opacity.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/GL.h"

#include <cstdint>

namespace eng {

// One vertex in target space (design units, or render-texture pixels).
struct Vertex {
    float x = 0.0f, y = 0.0f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    // v = 0 is the top row of the picture.
    float u = 0.0f, v = 0.0f;
};

// Corners of a quad; drawn as two triangles (bl, br, tl) and (tl, br, tr).
struct Quad {
    Vertex bl, br, tl, tr;
};

struct BlendMode {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    // Normal blending for premultiplied content (every texture the engine makes).
    static constexpr BlendMode premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    // Normal blending for straight-alpha colours.
    static constexpr BlendMode straightAlpha() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendMode additive() { return {GL_ONE, GL_ONE}; }
    // Overwrite: source replaces destination.
    static constexpr BlendMode disabled() { return {GL_ONE, GL_ZERO}; }
    constexpr bool operator==(const BlendMode& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendMode& o) const { return !(*this == o); }
};

enum class ShaderKind : uint8_t {
    // Texture times vertex colour: sprites, labels, particles.
    TextureColor,
    // Vertex colour only: colour layers, untextured quads.
    Color,
    // TextureColor that discards fragments at or below a threshold alpha: clipping stencils.
    AlphaTest,
    // TextureColor turned to luminance (0.299, 0.587, 0.114), alpha kept.
    Grayscale,
    // The texture alone: what the renderer draws TextureColor with when every vertex is white and
    // opaque (rasterisers can run it as a plain copy).
    Texture,
};
constexpr int kShaderKindCount = 5;

// Vertex colour for a tint and an opacity, premultiplied.
inline void setPremultipliedColor(Vertex& v, const Rgb& color, uint8_t opacity) {
    v.r = static_cast<uint8_t>(color.r * opacity / 255);
    v.g = static_cast<uint8_t>(color.g * opacity / 255);
    v.b = static_cast<uint8_t>(color.b * opacity / 255);
    v.a = opacity;
}

// Moves a quad from node space into target space and gives its corners the tint and opacity,
// premultiplied: what every textured node does to its quads before queuing them.
inline void placeQuad(Quad& quad, const Transform2D& transform, const Rgb& color, uint8_t opacity) {
    for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        const Vec2 p = transform.apply({v->x, v->y});
        v->x = p.x;
        v->y = p.y;
        setPremultipliedColor(*v, color, opacity);
    }
}

} // namespace eng
