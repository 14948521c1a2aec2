// HeadlessContext: a GLES2 context with no display and no GPU (EGL surfaceless on Mesa; llvmpipe when
// there is no hardware). Its default framebuffer is an FBO: RGBA8 colour, depth 24 / stencil 8.
// Owns every EGL and GL object it creates.
#pragma once

#include "engine/render/GLContext.h"

#include <memory>
#include <string>

namespace eng {

class HeadlessContext : public GLContext {
public:
    // Null (with the reason logged) when EGL or the framebuffer cannot be set up.
    static std::unique_ptr<HeadlessContext> create(int width, int height);
    ~HeadlessContext() override;

    bool makeCurrent() override;
    void swapBuffers() override {}
    GLuint defaultFramebuffer() const override { return _framebuffer; }
    int getFramebufferWidth() const override { return _width; }
    int getFramebufferHeight() const override { return _height; }
    // Same size, new EGL context and default framebuffer.
    bool recreate() override;
    // Renderer string of the driver, e.g. "llvmpipe (...)".
    std::string rendererName() const;

private:
    HeadlessContext() = default;
    bool init(int width, int height);
    // Deletes the framebuffer and the EGL context; the display stays.
    void destroyContext();

    void* _display = nullptr; // EGLDisplay
    void* _context = nullptr; // EGLContext
    GLuint _framebuffer = 0;
    GLuint _colorTexture = 0;
    GLuint _depthStencil = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace eng
