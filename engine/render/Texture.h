// Texture: an RGBA picture on the GPU, always with premultiplied alpha.
//
// Made from an Image (straight or premultiplied pixels; straight ones are premultiplied on the way in),
// or as the colour buffer of a render texture. The GL texture is created lazily, the first time the
// renderer needs it, so textures can be made and cached without a GL context (logic-only tests).
// To survive a lost context the texture keeps what it needs to make itself again: the source file of
// a file-made texture, the pixels of an image-made one. A render target comes back transparent, or
// with the contents its render texture read back and handed over (keepRenderTargetContents), whoever
// draws with it first in the new context.
// releaseGLTexture frees the GPU memory for good: the texture then draws nothing (and never crashes).
// Whether every pixel is opaque is found once, when the picture comes in (the renderer then draws it
// without blending).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/render/GL.h"
#include "engine/resources/ResourceFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image;

class Texture : public RefCounted {
public:
    Texture();
    ~Texture() override;
    // Released at frame end and uninitialised; call an init.
    static Texture* create();
    // A texture of the image's pixels, released at frame end, or nullptr when the image is empty or cannot be used.
    static Texture* createWithImage(const Image* image);

    // Copies the pixels (initialising again replaces the picture). False for a null or empty image.
    bool initFromImage(const Image* image);
    // Remembers the file so the texture can be reloaded after a lost context.
    bool initFromImage(const Image* image, const std::string& sourceFile);
    // The colour buffer of a render texture; transparent when first made.
    bool initAsRenderTarget(int width, int height);
    // Render targets only: pixels (GL row order, bottom row first, premultiplied, width x height x 4)
    // to upload when the texture is made again in a new context. Ignored when the size is wrong.
    void keepRenderTargetContents(Bytes pixels);
    // Forgets kept contents: the live texture has changed since they were read.
    void dropKeptContents();
    bool hasKeptContents() const { return _renderTarget && !_pixels.empty(); }

    int getPixelWidth() const { return _width; }
    int getPixelHeight() const { return _height; }
    // In design units: one pixel per unit.
    Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    bool hasPremultipliedAlpha() const { return true; }
    // GPU bytes (width x height x 4).
    std::size_t getByteSize() const { return static_cast<std::size_t>(_width) * _height * 4; }
    const std::string& getSourceFile() const { return _sourceFile; }
    // Every pixel has full alpha (JPEG pictures, PNGs without transparency). Never for render targets.
    bool isOpaque() const { return _opaque; }
    // Every pixel of the region (pixels, row 0 at the top) is opaque. From a bit per pixel kept at load
    // (for pictures that are not opaque throughout); false for render targets and regions outside.
    bool isOpaqueIn(const Rect& region) const;

    // The GL name, uploading first if needed; 0 when the GPU memory was released or there is nothing
    // to upload. Needs a current context.
    GLuint getName();
    // Linear filtering (the default) or nearest.
    void setSmoothSampling();
    void setPixelSampling();
    bool isAntiAliased() const { return _linear; }

    // Frees the GPU texture for good. Safe to call twice and before the destructor.
    void releaseGLTexture();
    bool isGLTextureReleased() const { return _released; }

private:
    bool upload();
    // Deletes the GL texture (if it belongs to the live context) so the next use uploads again.
    void dropGLTexture();
    void applyFilter() const;
    void keepOpaqueBits();

    int _width = 0;
    int _height = 0;
    GLuint _name = 0;
    uint64_t _generation = 0;
    bool _linear = true;
    bool _released = false;
    bool _renderTarget = false;
    bool _opaque = false;
    // One bit per pixel, rows of _width bits, set where alpha is full (empty when _opaque).
    std::vector<uint8_t> _opaqueBits;
    // Premultiplied pixels waiting for upload (image-made textures keep them for a lost context; a render
    // target holds its render texture's last read-back until it is uploaded or dropped).
    Bytes _pixels;
    bool _keepPixels = false;
    std::string _sourceFile;
};

} // namespace eng
