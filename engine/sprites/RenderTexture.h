// RenderTexture: an off-screen RGBA8888 picture with a depth 24 / stencil 8 buffer, one pixel per
// design unit. It starts fully transparent.
//
// Drawing: begin (keeps the contents) or beginCleared, visit nodes, end. Between begin and end the
// texture is the renderer's current target and a node visited with an identity transform lands with
// its own transform only (pixel (x, y) = point (x, y) in the node's parent space). end executes the
// queued drawing at once, so the texture holds it right after end ("execute now" is always true).
//
// As a node it shows its texture centred on its own position (content size = texture size, anchor
// (0.5, 0.5)); its sprite can also be a clipping node's stencil or content.
// Owns its sprite, texture, framebuffer and depth-stencil buffer.
//
// Lost context: the contents are copied to memory (keepContents) when the renderer it was used with
// is destroyed while its context is still current, when the app goes to the background (the stage
// asks the renderer), and at each end of a drawing while the app is away; they come back in the next
// context, whoever draws with the texture first. A context lost with neither warning brings the
// texture back transparent. Depth and stencil are never kept.
#pragma once

#include "engine/render/ContextPicture.h"
#include "engine/render/GL.h"
#include "engine/render/Texture.h"
#include "engine/sprites/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Image;

class RenderTexture : public Node, public ContextPicture {
public:
    using SaveCallback = std::function<void(RenderTexture* texture, const std::string& fullPath)>;

    // Null for a size below 1 x 1.
    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;
    bool initOfSize(int width, int height);

    int getPixelWidth() const { return _width; }
    int getPixelHeight() const { return _height; }
    Sprite* getSprite() const { return _sprite.get(); }
    Texture* getTexture() const { return _texture.get(); }

    void begin();
    // Clears colour, depth and stencil, then begins. Colours are straight alpha, 0..1.
    void beginCleared(float r, float g, float b, float a);
    void end();
    // Clears the colour (and depth and stencil) now, outside begin/end too.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return _drawing; }
    // Draws a node subtree into the texture with the node's own transform; call between begin and end.
    void drawNode(Node* node);

    // Draws a node subtree as drawNode does, into GL rows [firstRow, firstRow + rowCount) only (row 0 at
    // the bottom): the rest of the texture keeps what it holds. Between begin and end.
    void drawNodeInRows(Node* node, int firstRow, int rowCount);
    // Reads GL rows [firstRow, firstRow + rowCount) into bottomUp, rowCount x width x 4 bytes, the lower
    // row first, premultiplied; anything queued for this texture is executed first. False, with
    // nothing written, for rows outside the texture or with no renderer.
    bool readRows(int firstRow, int rowCount, uint8_t* bottomUp);

    // A new image of the contents, row 0 at the top, premultiplied. Anything queued for this texture is
    // executed first. With no renderer the image is transparent, never empty.
    RefPtr<Image> copyToImage();
    // Writes a PNG with alpha to writable folder + fileName after this frame is drawn, then calls
    // callback(this, fullPath) on the main thread. The texture stays alive until that is done. On a
    // write failure the callback is not called (the failure is logged). False if nothing was queued.
    bool writePng(const std::string& fileName, SaveCallback callback = nullptr);

    void draw(Renderer& renderer, const Transform2D& transform) override;

    // Copies the pixels to memory for a next context; a later drawing into the texture in this context
    // drops the copy. Needs the context the texture was drawn in to be current.
    void keepContents() override;
    // Called by a renderer going away while its context is current: keepContents, then unregisters.
    void keepContentsAndForgetRenderer(Renderer* renderer) override;
    // Called by a renderer whose context is already gone: nothing can be read any more.
    void forgetRenderer(Renderer* renderer) override;

private:
    bool ensureFramebuffer();
    void adoptCurrentRenderer();
    void releaseFramebuffer();

    int _width = 0;
    int _height = 0;
    RefPtr<Texture> _texture;
    RefPtr<Sprite> _sprite;
    GLuint _framebuffer = 0;
    GLuint _depthStencil = 0;
    uint64_t _generation = 0;
    bool _drawing = false;
    Renderer* _drawingRenderer = nullptr;
    // The renderer whose context holds the framebuffer (not owned; it tells us before it dies).
    Renderer* _ownerRenderer = nullptr;
};

} // namespace eng
