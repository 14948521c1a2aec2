/*
 * Moves one process-wide counter on every context creation, destruction or reported loss, and
 * reads framebuffers back into images. Reading goes through whatever framebuffer is bound, so
 * readPixels binds the default one, reads, and puts the earlier binding back.
 */
#include "engine/render/GLContext.h"

#include "engine/resources/Image.h"

#include <vector>

namespace eng {

namespace {
uint64_t& generationCounter() {
    static uint64_t counter = 1;
    return counter;
}
} // namespace

GLContext::GLContext() {
    ++generationCounter();
}

GLContext::~GLContext() {
    ++generationCounter();
}

uint64_t GLContext::generation() {
    return generationCounter();
}

void GLContext::notifyContextLost() {
    ++generationCounter();
}

RefPtr<Image> readBoundFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    std::vector<uint8_t> bottomUp(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height));
    // An alignment of 8 left set elsewhere would pad a 3 pixel row from 12 to 16 bytes and overrun
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    auto image = RefPtr<Image>::adopt(new Image());
    image->initFromBottomUpPixels(bottomUp.data(), width, height, true);
    return image;
}

Image* GLContext::readPixels() const {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer());
    const RefPtr<Image> image = readBoundFramebuffer(getFramebufferWidth(), getFramebufferHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The local reference ends on return; this one keeps the raw pointer valid.
    retainUntilFrameEnd(image.get());
    return image.get();
}

bool GLContext::saveFramebufferPNG(const std::string& fullPath) const {
    const Image* image = readPixels();
    return image && image->writePng(fullPath);
}

} // namespace eng
