/*
 * Chooses between RGBA and BGRA storage for the current GL context and uploads RGBA bytes in the
 * chosen order. The choice is made on the first question in each context generation and kept in a
 * static record; pictures need only the extension, render targets also a successful framebuffer
 * probe. The two upload functions differ in who owns the swapped bytes: one fills a temporary
 * copy, the other rewrites the caller's buffer. Both need the target texture bound beforehand.
 */
#include "engine/render/TextureLayout.h"

#include "engine/render/GLContext.h"

#include <cstring>
#include <utility>
#include <vector>

namespace eng {

namespace {

// The answers and the context generation they belong to. RGBA stands until a lookup finds
// something better.
struct Layouts {
    uint64_t generation = 0;
    GLenum picture = GL_RGBA;
    GLenum renderTarget = GL_RGBA;
};

// Matches whole words in the space-separated list. A search for GL_EXT_texture would hit the start
// of GL_EXT_texture_format_BGRA8888, see an underscore after it and move on.
bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + length, name)) {
        // The start of the list is tested first, so at[-1] is never read before the string.
        const bool starts = at == all || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// Whether a framebuffer with a BGRA colour texture is complete here.
bool canDrawIntoBgra() {
    // The probe can run in the middle of other rendering, so the caller's bindings are saved here
    // and put back below.
    GLint previousFramebuffer = 0;
    GLint previousTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 1, 1, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Restored before the delete, since deleting a bound framebuffer resets the binding to 0.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glDeleteTextures(1, &texture);
    // A refused format leaves a GL error behind; it is drained here so that it isn't blamed on a
    // later call.
    while (glGetError() != GL_NO_ERROR) {
    }
    return complete;
}

const Layouts& layouts() {
    static Layouts current;
    if (current.generation != GLContext::generation()) {
        current.generation = GLContext::generation();
        const bool bgra = hasExtension("GL_EXT_texture_format_BGRA8888");
        current.picture = bgra ? GL_BGRA_EXT : GL_RGBA;
        // The probe is skipped without the extension, as its BGRA texture would be invalid there.
        current.renderTarget = bgra && canDrawIntoBgra() ? GL_BGRA_EXT : GL_RGBA;
    }
    return current;
}

void swapRedAndBlue(uint8_t* bytes, std::size_t size) {
    // Pixels are 4 bytes, so size must be a multiple of 4. For example 10, 20, 30, 255 becomes 30,
    // 20, 10, 255.
    for (std::size_t i = 0; i < size; i += 4) {
        std::swap(bytes[i], bytes[i + 2]);
    }
}

// The bytes to hand GL for `layout`: the same ones for RGBA, a swapped copy for BGRA.
const uint8_t* inLayout(GLenum layout, int width, int height, const uint8_t* rgba,
                        std::vector<uint8_t>& copy) {
    // A null pointer passes through, which makes glTexImage2D allocate storage without filling it.
    if (layout != GL_BGRA_EXT || rgba == nullptr) {
        return rgba;
    }
    copy.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    swapRedAndBlue(copy.data(), copy.size());
    return copy.data();
}

} // namespace

GLenum pictureTextureLayout() {
    return layouts().picture;
}

GLenum renderTargetTextureLayout() {
    return layouts().renderTarget;
}

void uploadRgba(GLenum layout, int width, int height, const uint8_t* rgba) {
    // Declared here because the returned pointer may point into it; it must live until
    // glTexImage2D has read the pixels.
    std::vector<uint8_t> copy;
    const uint8_t* bytes = inLayout(layout, width, height, rgba, copy);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout), width, height, 0, layout, GL_UNSIGNED_BYTE,
                 bytes);
}

void uploadRgbaInPlace(GLenum layout, int width, int height, uint8_t* rgba) {
    if (layout == GL_BGRA_EXT && rgba != nullptr) {
        // Leaves the caller's buffer in BGRA order, so it can't be used as RGBA afterwards.
        swapRedAndBlue(rgba, static_cast<std::size_t>(width) * height * 4);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout), width, height, 0, layout, GL_UNSIGNED_BYTE,
                 rgba);
}

} // namespace eng
