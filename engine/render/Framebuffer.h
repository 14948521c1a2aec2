// A framebuffer drawing into a colour texture, with the stencil buffer clipping needs: 8 bits alone where
// the driver takes that, else a packed depth 24 / stencil 8 buffer (and always in WebGL).
#pragma once

#include "engine/render/GL.h"

namespace eng {

struct FramebufferNames {
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
};

// Makes the framebuffer and its stencil renderbuffer (named depthStencil either way) and leaves the
// framebuffer bound. Returns the completeness status; on failure the names are still returned, for the caller
// to delete.
GLenum createFramebufferWithDepthStencil(GLuint colourTexture, int width, int height,
                                         FramebufferNames& names);

} // namespace eng
