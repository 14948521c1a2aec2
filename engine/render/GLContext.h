// GLContext: a current GL(ES2) context plus its default framebuffer, behind one interface so the
// headless renderer, the desktop window and Android plug into the same Renderer.
//
// Pixels read back are premultiplied (that is how every texture and framebuffer holds them); Image
// un-premultiplies when it saves a PNG, so saved pictures do not darken.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/render/GL.h"

#include <cstdint>
#include <string>

namespace eng {

class Image;

class GLContext {
public:
    virtual ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    virtual bool makeCurrent() = 0;
    // Presents the frame (no-op headless).
    virtual void swapBuffers() = 0;
    // The framebuffer the frame is drawn into: 0 for a window, an FBO headless.
    virtual GLuint defaultFramebuffer() const = 0;
    virtual int getFramebufferWidth() const = 0;
    virtual int getFramebufferHeight() const = 0;
    // Destroys the GL context and makes a new one on the same surface, as Android does while the app is
    // away: every GL name of the old context is gone and the generation changes. Destroy the renderers
    // made on the old context first. False (and no context) when it cannot; the base cannot.
    virtual bool recreate() { return false; }

    // The default framebuffer as an image released at frame end, row 0 at the top, premultiplied alpha.
    // Reads what has been drawn so far: flush the renderer first.
    Image* readPixels() const;
    // Straight-alpha PNG at fullPath.
    bool saveFramebufferPNG(const std::string& fullPath) const;

    // Bumped whenever a context is created, destroyed or lost. GL objects remember the generation they
    // were made in; a different one means their names are gone and they must be made again.
    static uint64_t generation();
    // For platforms that lose the context behind our back (Android on background).
    static void notifyContextLost();

protected:
    GLContext();
};

// Reads width x height pixels of the bound framebuffer into a new top-row-first image.
RefPtr<Image> readBoundFramebuffer(int width, int height);

} // namespace eng
