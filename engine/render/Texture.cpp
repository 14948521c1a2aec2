/*
 * Keeps a picture as CPU bytes, a GL texture or both, and makes the GL object only when its name
 * is asked for. The init methods record size, pixels and opacity without uploading; getName() then
 * uploads on first use, and again once the context generation has moved on. What the next upload
 * starts from depends on the kind of texture: kept bytes, the source file, or for a render target
 * its last read-back, else transparent. Opacity is worked out at init and outlives the CPU bytes,
 * so isOpaqueIn() still answers after they are dropped.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/TextureLayout.h"
#include "engine/resources/Image.h"

#include <cmath>

namespace eng {

namespace {
// True when every pixel is opaque (nothing to change then).
bool premultiply(Bytes& rgba) {
    bool opaque = true;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) {
            continue;
        }
        opaque = false;
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 before dividing rounds to the nearest value instead of down: 200 at alpha
            // 130 gives 26127 / 255 = 102, where plain division gives 101.
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
    return opaque;
}
bool allOpaque(const Bytes& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}
// Clears texture `name` to transparent through a framebuffer of its own, leaving the GL state as it
// was. False when it cannot be drawn into.
bool clearTextureOnGpu(GLuint name) {
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // The scissor test and the colour mask both limit glClear, so either one left as it was
        // could leave parts of the texture undefined.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
        if (scissor) {
            glEnable(GL_SCISSOR_TEST);
        }
    }
    // Runs on failure too, so the caller's framebuffer is bound again whether or not the clear
    // took place.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

} // namespace

Texture::Texture() = default;

Texture* Texture::create() {
    auto* texture = new Texture();
    texture->releaseAtFrameEnd();
    return texture;
}

Texture* Texture::createWithImage(const Image* image) {
    Texture* texture = create();
    return texture->initFromImage(image) ? texture : nullptr;
}

Texture::~Texture() {
    releaseGLTexture();
}

bool Texture::initFromImage(const Image* image) {
    if (image == nullptr || image->isEmpty()) {
        return false;
    }
    // Drops the old GL object, so the next getName() uploads the new picture instead of returning
    // the old name.
    dropGLTexture();
    _width = image->getWidth();
    _height = image->getHeight();
    _pixels.assign(image->getData(), image->getData() + image->getDataLen());
    _opaque = image->hasPremultipliedAlpha() ? allOpaque(_pixels) : premultiply(_pixels);
    // Needs the size, pixels and _opaque set above, and must run while the pixels are still in
    // memory, since an upload may drop them.
    keepOpaqueBits();
    _keepPixels = _sourceFile.empty();
    _released = false;
    _renderTarget = false;
    return true;
}

bool Texture::initFromImage(const Image* image, const std::string& sourceFile) {
    _sourceFile = sourceFile;
    if (!initFromImage(image)) {
        return false;
    }
    _keepPixels = sourceFile.empty();
    return true;
}

bool Texture::initAsRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    dropGLTexture();
    _width = width;
    _height = height;
    _renderTarget = true;
    // What gets drawn into a target is not tracked here, so it counts as not opaque and
    // isOpaqueIn() refuses it.
    _opaque = false;
    _opaqueBits.clear();
    _released = false;
    _keepPixels = false;
    Bytes().swap(_pixels);
    return true;
}

void Texture::keepOpaqueBits() {
    _opaqueBits.clear();
    if (_opaque) {
        return;
    }
    // One bit per texel, with each row rounded up to whole bytes: a width of 10 takes 2 bytes, and
    // x = 10 - 1 = 9 is bit 1 of byte 1. isOpaqueIn() must use the same layout.
    const std::size_t rowBytes = (static_cast<std::size_t>(_width) + 7) / 8;
    _opaqueBits.assign(rowBytes * static_cast<std::size_t>(_height), 0);
    for (int y = 0; y < _height; ++y) {
        const uint8_t* row = _pixels.data() + static_cast<std::size_t>(y) * _width * 4;
        uint8_t* bits = _opaqueBits.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < _width; ++x) {
            if (row[x * 4 + 3] == 255) {
                bits[x / 8] = static_cast<uint8_t>(bits[x / 8] | (1u << (x % 8)));
            }
        }
    }
}

bool Texture::isOpaqueIn(const Rect& region) const {
    // Rounds outwards so that partly covered texels are tested too: x from 1.2 to 3.7 checks
    // texels 1, 2 and 3. A region that is empty or reaches past the picture gets false, the answer
    // that keeps blending on.
    const int x0 = static_cast<int>(std::floor(region.getMinX()));
    const int y0 = static_cast<int>(std::floor(region.getMinY()));
    const int x1 = static_cast<int>(std::ceil(region.getMaxX()));
    const int y1 = static_cast<int>(std::ceil(region.getMaxY()));
    if (_renderTarget || x0 < 0 || y0 < 0 || x1 > _width || y1 > _height || x1 <= x0 || y1 <= y0) {
        return false;
    }
    // Must come before the bit loop: a fully opaque picture stores no bits, so there would be
    // nothing to read.
    if (_opaque) {
        return true;
    }
    const std::size_t rowBytes = (static_cast<std::size_t>(_width) + 7) / 8;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* bits = _opaqueBits.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = x0; x < x1; ++x) {
            if ((bits[x / 8] & (1u << (x % 8))) == 0) {
                return false;
            }
        }
    }
    return true;
}

void Texture::keepRenderTargetContents(Bytes pixels) {
    // A size mismatch is refused because upload() reads width x height x 4 bytes from this buffer.
    if (!_renderTarget || _released || pixels.size() != getByteSize()) {
        return;
    }
    _pixels = std::move(pixels);
}

void Texture::dropKeptContents() {
    if (_renderTarget) {
        Bytes().swap(_pixels);
    }
}

GLuint Texture::getName() {
    if (_released) {
        return 0;
    }
    // Checked before the name is used, because a new context may have given the same number to
    // another object.
    if (_name != 0 && _generation != GLContext::generation()) {
        // The context that owned the name is gone; its objects went with it.
        _name = 0;
    }
    // A failed upload leaves _name at 0, so the next call tries again.
    if (_name == 0 && !upload()) {
        return 0;
    }
    return _name;
}

bool Texture::upload() {
    if (_width <= 0 || _height <= 0) {
        return false;
    }
    uint8_t* data = nullptr;
    // A render target starts transparent: GLES leaves a texture made from no data undefined, so one with
    // nothing kept is cleared on the GPU below (a blank copy of a full-screen picture costs a frame).
    const bool clearAfter = _renderTarget && _pixels.size() != getByteSize();
    if (_renderTarget) {
        data = clearAfter ? nullptr : _pixels.data();
    } else {
        if (_pixels.empty() && !_sourceFile.empty()) {
            Image image;
            // The file must still have the recorded size, since _width, _height and the opacity
            // bits were taken from the first load and are not rebuilt here.
            if (!image.initFromFile(_sourceFile) || image.getWidth() != _width ||
                image.getHeight() != _height) {
                log("texture: cannot reload %s", _sourceFile.c_str());
                return false;
            }
            _pixels.assign(image.getData(), image.getData() + image.getDataLen());
            premultiply(_pixels);
        }
        if (_pixels.empty()) {
            return false;
        }
        data = _pixels.data();
    }
    glGenTextures(1, &_name);
    if (_name == 0) {
        return false;
    }
    // Ties the name to the current context; getName(), the filter setters and dropGLTexture()
    // compare against it before trusting the name.
    _generation = GLContext::generation();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GLES2 can sample sizes that are not powers of two only with clamped edges and no mipmaps.
    // Clamping also stops linear filtering from mixing in texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    applyFilter();
    const GLenum layout = _renderTarget ? renderTargetTextureLayout() : pictureTextureLayout();
    if (_keepPixels) {
        // These bytes are the only source for a later upload in a new context, so they must stay
        // in RGBA order.
        uploadRgba(layout, _width, _height, data);
    } else {
        // The bytes go right after: swapped into the layout where they lie, not copied first.
        uploadRgbaInPlace(layout, _width, _height, data);
    }
    if (clearAfter && !clearTextureOnGpu(_name)) {
        // When the texture cannot be attached to a framebuffer, zeroed bytes give the same
        // transparent start.
        Bytes blank(getByteSize(), 0);
        uploadRgba(layout, _width, _height, blank.data());
    }
    if (!_keepPixels) {
        // File-made textures reload from their file, render targets from a later read-back; no need to
        // hold a CPU copy.
        Bytes().swap(_pixels);
    }
    return true;
}

void Texture::applyFilter() const {
    // GL's default minifying filter expects mipmaps, and none are made here, so without this call
    // the texture would be incomplete. Acts on whichever texture is bound, so callers bind first.
    const GLint filter = _linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture::setSmoothSampling() {
    _linear = true;
    // With no live GL object only the flag changes, and upload() applies it later.
    if (_name != 0 && _generation == GLContext::generation()) {
        glBindTexture(GL_TEXTURE_2D, _name);
        applyFilter();
    }
}

void Texture::setPixelSampling() {
    _linear = false;
    if (_name != 0 && _generation == GLContext::generation()) {
        glBindTexture(GL_TEXTURE_2D, _name);
        applyFilter();
    }
}

void Texture::dropGLTexture() {
    // Deletes only in the context that made the name; in a later one the same number could belong
    // to another texture.
    if (_name != 0 && _generation == GLContext::generation()) {
        glDeleteTextures(1, &_name);
    }
    _name = 0;
}

void Texture::releaseGLTexture() {
    dropGLTexture();
    // From here getName() returns 0 without trying to upload, until one of the init methods clears
    // the flag.
    _released = true;
    Bytes().swap(_pixels);
}

} // namespace eng
