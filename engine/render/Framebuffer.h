// A framebuffer drawing into a colour texture, with the depth 24 / stencil 8 buffer clipping needs.
#pragma once

#include "engine/render/GL.h"

namespace eng {

struct FramebufferNames {
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
};

// Makes the framebuffer and its depth-stencil renderbuffer and leaves the framebuffer bound. Returns the
// completeness status; on failure the names are still returned, for the caller to delete.
GLenum createFramebufferWithDepthStencil(GLuint colourTexture, int width, int height,
                                         FramebufferNames& names);

} // namespace eng
