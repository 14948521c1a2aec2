// SdlWindowContext: a desktop window with a GL context (GLES2 when the driver offers it, otherwise a
// desktop GL context driven through the same GLES2-level calls). Depth 24 / stencil 8, vsync.
// Only the window, the context and the swap live here; the application runs the event loop.
// Owns the SDL window and context; SDL video is initialised on create and quit on destruction.
#pragma once

#include "engine/render/GLContext.h"
#include "engine/render/SurfaceFormat.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

class SdlWindowContext : public GLContext {
public:
    // Null (with the reason logged) when SDL cannot open a window with a context.
    static std::unique_ptr<SdlWindowContext> create(const std::string& title, int width, int height,
                                                    const SurfaceFormat& format = {});
    ~SdlWindowContext() override;

    bool makeCurrent() override;
    void swapBuffers() override;
    GLuint defaultFramebuffer() const override { return 0; }
    // Drawable size in pixels (may exceed the window size on high-density screens).
    int getFramebufferWidth() const override;
    int getFramebufferHeight() const override;
    // A new GL context on the same window.
    bool recreate() override;
    SDL_Window* window() const { return _window; }

private:
    SdlWindowContext() = default;
    bool init(const std::string& title, int width, int height, const SurfaceFormat& format);

    SDL_Window* _window = nullptr;
    void* _glContext = nullptr; // SDL_GLContext
    bool _sdlVideoStarted = false;
};

} // namespace eng
