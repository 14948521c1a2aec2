/*
 * Holds the GLSL text for each ShaderKind and pairs a vertex stage with a fragment stage.
 * TextureColor, AlphaTest and Grayscale share one vertex stage and differ only in what the
 * fragment stage does with the tinted texel. The uniform and attribute names are the contract with
 * the code that links the programs and sets their inputs.
 */
#include "engine/render/BuiltinShaders.h"

namespace eng {

namespace {
// The varyings must keep the same names and types as in the fragment stages paired with this one,
// or the program will not link.
const char* kTexturedVertex = R"(
uniform mat4 u_projection;
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies all four channels, so a white, opaque vertex colour leaves the texel as it is.
const char* kTexturedFragment = R"(
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Passes no colour on, so this pair matches TextureColor only for quads whose vertex colour is
// white and opaque.
const char* kTextureOnlyVertex = R"(
uniform mat4 u_projection;
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* kTextureOnlyFragment = R"(
uniform sampler2D u_texture;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Needs no texture coordinates, as its fragment stage samples nothing.
const char* kColorVertex = R"(
uniform mat4 u_projection;
attribute vec2 a_position;
attribute vec4 a_color;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
}
)";

const char* kColorFragment = R"(
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Only fragments whose alpha is above the threshold mark the stencil.
const char* kAlphaTestFragment = R"(
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaThreshold) {
        discard;
    }
    gl_FragColor = color;
}
)";

// Luminance of premultiplied colour is the premultiplied luminance, so alpha stays consistent.
const char* kGrayscaleFragment = R"(
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    float gray = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(gray, gray, gray, color.a);
}
)";
} // namespace

// The pointers lead to string literals, so they stay valid for the whole run and must not be
// freed.
ShaderSource builtinShaderSource(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::TextureColor:
        return {kTexturedVertex, kTexturedFragment};
    case ShaderKind::Color:
        return {kColorVertex, kColorFragment};
    case ShaderKind::AlphaTest:
        return {kTexturedVertex, kAlphaTestFragment};
    case ShaderKind::Grayscale:
        return {kTexturedVertex, kGrayscaleFragment};
    case ShaderKind::Texture:
        return {kTextureOnlyVertex, kTextureOnlyFragment};
    }
    // Reached only for a value without a case above; a new ShaderKind without its own case would
    // be drawn as TextureColor.
    return {kTexturedVertex, kTexturedFragment};
}

} // namespace eng
