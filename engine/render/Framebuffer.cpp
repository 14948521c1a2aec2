#include "engine/render/Framebuffer.h"

namespace eng {

GLenum createFramebufferWithDepthStencil(GLuint colourTexture, int width, int height,
                                         FramebufferNames& names) {
    glGenRenderbuffers(1, &names.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, names.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &names.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, names.depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, names.depthStencil);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

} // namespace eng
