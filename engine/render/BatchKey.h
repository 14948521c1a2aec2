// BatchKey: the GL state a run of queued quads is drawn with, and the renderer's batching rule.
//
// Quads whose keys are sameBatch go out in one draw call: same texture, shader, alpha threshold (the
// AlphaTest shader's uniform) and blend function. The savings flags may differ; a merged batch keeps only
// the savings all of its quads allow. Plain values; holds no GL object (the texture name is not owned).
#pragma once

#include "engine/render/GL.h"
#include "engine/render/RenderTypes.h"

namespace eng {

struct BatchKey {
    GLuint texture = 0;
    ShaderKind shader = ShaderKind::TextureColor;
    float alphaThreshold = 0.0f;
    BlendMode blend;
    // Savings every quad of the batch allows: nearest sampling, blending off, no colour multiply.
    bool nearest = false;
    bool opaque = false;
    bool plain = false;

    // Same state once the savings are left aside: such batches merge, keeping only shared savings.
    bool sameBatch(const BatchKey& o) const {
        return texture == o.texture && shader == o.shader && alphaThreshold == o.alphaThreshold &&
               blend == o.blend;
    }
    bool operator==(const BatchKey& o) const {
        return sameBatch(o) && nearest == o.nearest && opaque == o.opaque && plain == o.plain;
    }
};

} // namespace eng
