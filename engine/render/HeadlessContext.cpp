/*
 * Builds a GLES2 context on Mesa's surfaceless EGL platform, with an offscreen framebuffer in
 * place of a window. init takes the display, the fence functions, the context and the framebuffer
 * in that order, as each step needs earlier ones. When a step fails, destroyContext releases
 * whatever was already stored in the members. swapBuffers uses fences to keep the caller at most
 * one frame ahead of the driver.
 */
#include "engine/render/HeadlessContext.h"

#include "engine/render/TextureLayout.h"

#include "engine/base/Log.h"
#include "engine/render/Framebuffer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace eng {

namespace {
// Shared by all contexts in the process and filled in by init; they are called only when _fences
// is set or a fence is already held.
PFNEGLCREATESYNCKHRPROC createSync = nullptr;
PFNEGLCLIENTWAITSYNCKHRPROC clientWaitSync = nullptr;
PFNEGLDESTROYSYNCKHRPROC destroySync = nullptr;

// Looks for a whole word in a space-separated list. A bare strstr would also accept a longer
// extension name that merely contains this one, so both neighbours of the match are checked and
// the search goes on one character later.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == '\0' || p[length] == ' ';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}
} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height) {
    // Owned before init runs, so a failed init is cleaned up by the destructor.
    std::unique_ptr<HeadlessContext> context(new HeadlessContext());
    if (!context->init(width, height)) {
        return nullptr;
    }
    return context;
}

bool HeadlessContext::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("headless: bad size %dx%d", width, height);
        return false;
    }
    // Without a display this asks for the client extensions; EGL answers null where it has none to
    // report, which hasExtension takes as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        log("headless: EGL_MESA_platform_surfaceless is not available");
        return false;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        log("headless: eglGetPlatformDisplayEXT missing");
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        log("headless: cannot initialise the surfaceless display (0x%x)", eglGetError());
        return false;
    }
    // Stored before the later steps because destroyContext does nothing while _display is null.
    _display = display;
    if (hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_fence_sync")) {
        createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        clientWaitSync =
            reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        _fences = createSync != nullptr && clientWaitSync != nullptr && destroySync != nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("headless: cannot bind GLES");
        return false;
    }
    // EGL_SURFACE_TYPE defaults to window support, which would rule out configs that cannot draw
    // to a window; none is needed here.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                       EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        log("headless: no GLES2 config");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("headless: cannot create a GLES2 context (0x%x)", eglGetError());
        return false;
    }
    _context = context;
    // Every GL call below needs the context to be current.
    if (!makeCurrent()) {
        log("headless: cannot make the context current (0x%x)", eglGetError());
        return false;
    }

    _width = width;
    _height = height;
    // A texture for colour, in the layout render textures use (RGBA is renderable in every GLES2).
    glGenTextures(1, &_colorTexture);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    uploadRgba(renderTargetTextureLayout(), width, height, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    FramebufferNames names;
    const GLenum status = createFramebufferWithDepthStencil(_colorTexture, width, height, names);
    // Kept before the status is checked, so that destroyContext can delete them after a failure
    // too.
    _framebuffer = names.framebuffer;
    _depthStencil = names.depthStencil;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("headless: framebuffer incomplete (0x%x)", status);
        return false;
    }
    glViewport(0, 0, width, height);
    // New texture storage has undefined contents; clearing makes a read before the first draw
    // return transparent black.
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

HeadlessContext::~HeadlessContext() {
    destroyContext();
    // The display stays initialised: EGL shares one per platform, and terminating it unloads the
    // driver, which then shows its internal allocations as leaks under the sanitizers.
}

void HeadlessContext::waitForQueuedFrame() {
    if (_queuedFrame == nullptr) {
        return;
    }
    // The flush bit makes sure the fence itself has been submitted; with no timeout, waiting on an
    // unsubmitted one might never end.
    clientWaitSync(_display, _queuedFrame, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
    destroySync(_display, _queuedFrame);
    _queuedFrame = nullptr;
}

void HeadlessContext::swapBuffers() {
    if (!_fences) {
        glFinish();
        return;
    }
    // The fence goes in before waiting, so the driver has this frame's work while the caller
    // builds the next one.
    EGLSyncKHR fence = createSync(_display, EGL_SYNC_FENCE_KHR, nullptr);
    glFlush();
    // Must come before _queuedFrame is overwritten, or the older fence would be lost. At the swap
    // of frame 3 this waits for frame 2, while frame 3 may still be drawing.
    waitForQueuedFrame();
    _queuedFrame = fence != EGL_NO_SYNC_KHR ? fence : nullptr;
    // With no fence to wait on at the next swap, this frame is finished now.
    if (fence == EGL_NO_SYNC_KHR) {
        glFinish();
    }
}

void HeadlessContext::destroyContext() {
    if (_display == nullptr) {
        return;
    }
    // Deleting GL names needs their context current. If that fails they are left to go with the
    // context.
    if (_context != nullptr && makeCurrent()) {
        waitForQueuedFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (_framebuffer) {
            glDeleteFramebuffers(1, &_framebuffer);
        }
        if (_depthStencil) {
            glDeleteRenderbuffers(1, &_depthStencil);
        }
        if (_colorTexture) {
            glDeleteTextures(1, &_colorTexture);
        }
    }
    // Still set only when the context could not be made current; the fence is then dropped without
    // waiting.
    if (_queuedFrame != nullptr) {
        destroySync(_display, _queuedFrame);
        _queuedFrame = nullptr;
    }
    _framebuffer = 0;
    _depthStencil = 0;
    _colorTexture = 0;
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context != nullptr) {
        eglDestroyContext(_display, _context);
        _context = nullptr;
    }
}

bool HeadlessContext::recreate() {
    const int width = _width;
    const int height = _height;
    destroyContext();
    // This object lives on, so neither the base constructor nor its destructor runs to change the
    // generation; it has to be done here.
    notifyContextLost();
    return init(width, height);
}

bool HeadlessContext::makeCurrent() {
    return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
}

std::string HeadlessContext::rendererName() const {
    // Null when no context is current, and a std::string must not be built from null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace eng
