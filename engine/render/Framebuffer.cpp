/*
 * Builds a framebuffer around an existing colour texture and gives it one renderbuffer that serves
 * as both depth and stencil.
 */
#include "engine/render/Framebuffer.h"

namespace eng {

GLenum createFramebufferWithDepthStencil(GLuint colourTexture, int width, int height,
                                         FramebufferNames& names) {
    // Names go straight into the caller's struct, so they are there to delete even when the status
    // is a failure.
    glGenRenderbuffers(1, &names.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, names.depthStencil);
#ifdef __EMSCRIPTEN__
    // WebGL 1 completes a framebuffer only with its own combined depth-stencil attachment.
    constexpr GLenum kDepthStencil = 0x84F9;           // GL_DEPTH_STENCIL
    constexpr GLenum kDepthStencilAttachment = 0x821A; // GL_DEPTH_STENCIL_ATTACHMENT
    glRenderbufferStorage(GL_RENDERBUFFER, kDepthStencil, width, height);
#else
    // GLES2 requires all attachments to have the same size, so width and height must be those of
    // the colour texture.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
#endif
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &names.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
#ifdef __EMSCRIPTEN__
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, kDepthStencilAttachment, GL_RENDERBUFFER, names.depthStencil);
#else
    // GLES2 has no combined attachment point, so the same renderbuffer is attached twice.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, names.depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, names.depthStencil);
#endif
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

} // namespace eng
