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
    // Ends the frame: nothing is shown, but the software rasteriser works behind the caller, so this
    // waits until the frame before this one is drawn. At most one frame is ever queued, as behind a
    // window's swap; without fences it finishes every frame instead.
    void swapBuffers() override;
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
    // Waits for the fence of the frame before and forgets it.
    void waitForQueuedFrame();

    void* _display = nullptr; // EGLDisplay
    void* _context = nullptr; // EGLContext
    GLuint _framebuffer = 0;
    GLuint _colorTexture = 0;
    GLuint _depthStencil = 0;
    void* _queuedFrame = nullptr; // EGLSyncKHR of the last frame handed to the driver
    bool _fences = false;         // EGL_KHR_fence_sync present
    int _width = 0;
    int _height = 0;
};

} // namespace eng
