#include "engine/render/Framebuffer.h"

#include "engine/render/GLContext.h"

namespace eng {

namespace {

void attachColour(GLuint colourTexture, FramebufferNames& names) {
    glGenFramebuffers(1, &names.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
}

GLuint makeRenderbuffer(GLenum format, int width, int height) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

#ifndef __EMSCRIPTEN__
// Whether this context completes a framebuffer with a stencil alone: found with its first framebuffer,
// so a driver that refuses it is asked once, not for every render texture.
struct StencilAlone {
    uint64_t generation = 0;
    bool known = false;
    bool works = false;
};

StencilAlone& stencilAlone() {
    static StencilAlone answer;
    if (answer.generation != GLContext::generation()) {
        answer = {GLContext::generation(), false, false};
    }
    return answer;
}
#endif

} // namespace

GLenum createFramebufferWithDepthStencil(GLuint colourTexture, int width, int height,
                                         FramebufferNames& names) {
#ifdef __EMSCRIPTEN__
    // WebGL 1 completes a framebuffer only with its own combined depth-stencil attachment.
    constexpr GLenum kDepthStencil = 0x84F9;           // GL_DEPTH_STENCIL
    constexpr GLenum kDepthStencilAttachment = 0x821A; // GL_DEPTH_STENCIL_ATTACHMENT
    names.depthStencil = makeRenderbuffer(kDepthStencil, width, height);
    attachColour(colourTexture, names);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, kDepthStencilAttachment, GL_RENDERBUFFER, names.depthStencil);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
#else
    // Clipping needs only the stencil: a quarter of the memory of a packed buffer, which matters for a
    // full-screen picture made while the game draws. Not every GLES2 driver takes a stencil alone.
    StencilAlone& alone = stencilAlone();
    if (!alone.known || alone.works) {
        names.depthStencil = makeRenderbuffer(GL_STENCIL_INDEX8, width, height);
        attachColour(colourTexture, names);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, names.depthStencil);
        const GLenum status = glGetError() == GL_NO_ERROR ? glCheckFramebufferStatus(GL_FRAMEBUFFER) : 0;
        if (!alone.known) {
            alone.known = true;
            alone.works = status == GL_FRAMEBUFFER_COMPLETE;
        }
        if (status == GL_FRAMEBUFFER_COMPLETE || alone.works) {
            return status;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &names.framebuffer);
        glDeleteRenderbuffers(1, &names.depthStencil);
    }
    names.depthStencil = makeRenderbuffer(GL_DEPTH24_STENCIL8_OES, width, height);
    attachColour(colourTexture, names);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, names.depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, names.depthStencil);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
#endif
}

} // namespace eng
