// ContextPicture: an off-screen picture whose pixels live in one renderer's context (a render texture,
// sprites/). The renderer tells each one it holds before its context goes away or the app leaves, so the
// picture can keep its pixels in memory for the next context.
#pragma once

namespace eng {

class Renderer; // the renderer whose context holds the pixels

class ContextPicture {
public:
    // Copies the pixels to memory; needs the context the picture was drawn in to be current.
    virtual void keepContents() = 0;
    // The renderer is going away while its context is current: keepContents, then forget it.
    virtual void keepContentsAndForgetRenderer(Renderer* renderer) = 0;
    // The renderer's context is already gone: nothing can be read any more.
    virtual void forgetRenderer(Renderer* renderer) = 0;

protected:
    ~ContextPicture() = default;
};

} // namespace eng
