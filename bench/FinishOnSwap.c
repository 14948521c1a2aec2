/* Makes an EGL program finish every frame on the GPU before presenting it, so its frame rate can be
 * compared with a benchmark that waits for every frame. Loaded in place of libEGL through
 * SDL_VIDEO_EGL_DRIVER: every other EGL call resolves to the real library, which this one links. */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    static EGLBoolean (*real)(EGLDisplay, EGLSurface);
    if (real == 0) {
        real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
    }
    glFinish();
    return real(display, surface);
}
