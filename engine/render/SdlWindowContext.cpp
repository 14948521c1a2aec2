/*
 * Opens an SDL window with a GL context and keeps both until destruction. create runs init, which
 * starts SDL video, tries two kinds of context in turn and makes the one that works current. A
 * failed init needs no clean-up of its own, since the destructor undoes whichever steps were
 * reached. recreate swaps in a fresh context while the window stays.
 */
#include "engine/render/SdlWindowContext.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace eng {

std::unique_ptr<SdlWindowContext> SdlWindowContext::create(const std::string& title, int width, int height,
                                                           const SurfaceFormat& format) {
    std::unique_ptr<SdlWindowContext> context(new SdlWindowContext());
    if (!context->init(title, width, height, format)) {
        return nullptr;
    }
    return context;
}

bool SdlWindowContext::init(const std::string& title, int width, int height, const SurfaceFormat& format) {
    // A touch must not also arrive as a mouse click, nor a click as a touch: input would come twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: SDL video: %s", SDL_GetError());
        return false;
    }
    // Set only after a successful start, so the destructor does not quit a subsystem this object
    // never started.
    _sdlVideoStarted = true;

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    auto setCommonAttributes = [&format] {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencil);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    };
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    // First choice GLES 2; then a desktop compatibility context, which runs the same calls.
    const int profiles[] = {SDL_GL_CONTEXT_PROFILE_ES, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY};
    const int majors[] = {2, 2};
    const int minors[] = {0, 1};
    // The first pass asks for ES 2.0, the second for compatibility 2.1. The loop ends as soon as a
    // context exists.
    for (int i = 0; i < 2 && _glContext == nullptr; ++i) {
        // Clears what the previous attempt asked for, so each try starts from SDL's defaults.
        SDL_GL_ResetAttributes();
        setCommonAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profiles[i]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majors[i]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minors[i]);
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
        if (_window == nullptr) {
            log("window: %s", SDL_GetError());
            continue;
        }
        _glContext = SDL_GL_CreateContext(_window);
        if (_glContext == nullptr) {
            log("window: GL context: %s", SDL_GetError());
            // The window was made for the attributes that just failed, so the next try needs a new
            // one.
            SDL_DestroyWindow(_window);
            _window = nullptr;
        }
    }
    if (_glContext == nullptr) {
        return false;
    }
    SDL_GL_MakeCurrent(_window, _glContext);
    // Missing vsync is logged but does not fail the init.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        log("window: no vsync: %s", SDL_GetError());
    }
    // The driver may grant fewer bits than requested, so the real count is read back from the
    // current context.
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (stencil < format.stencil) {
        log("window: only %d stencil bits; clipping may be wrong", stencil);
    }
    return true;
}

// Tears down in reverse order of creation: the context, then its window, then the video subsystem.
SdlWindowContext::~SdlWindowContext() {
    if (_glContext != nullptr) {
        SDL_GL_DeleteContext(_glContext);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_sdlVideoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindowContext::recreate() {
    if (_window == nullptr) {
        return false;
    }
    if (_glContext != nullptr) {
        // Unbinds the context first, so that it is not deleted while current.
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_glContext);
    }
    // Runs after the old context is gone and before the new one exists, so a handler cannot create
    // GL objects here.
    notifyContextLost();
    // The attributes of the context that worked are still set.
    _glContext = SDL_GL_CreateContext(_window);
    // The window survives a failure and the context is null, so recreate can be called again.
    if (_glContext == nullptr) {
        log("window: GL context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_window, _glContext);
    SDL_GL_SetSwapInterval(1);
    return true;
}

bool SdlWindowContext::makeCurrent() {
    return SDL_GL_MakeCurrent(_window, _glContext) == 0;
}

void SdlWindowContext::swapBuffers() {
    SDL_GL_SwapWindow(_window);
}

// Asks SDL on each call, so a resize shows up at once. An 800 point wide window on a 2x screen
// gives 1600.
int SdlWindowContext::getFramebufferWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int SdlWindowContext::getFramebufferHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

} // namespace eng
