// Sprite: a node that draws a rectangle of a texture (or a sprite frame), tinted by its colour and
// opacity. Anchor (0.5, 0.5) by default. Flipping mirrors the picture inside the same box: anchor,
// position and content size do not move. A trimmed frame keeps its untrimmed size as content size.
//
// Holds one reference to its texture. A sprite whose picture is missing is a valid empty sprite
// (no texture, size 0) that draws nothing: create(...) reports the failure with null, init(...) with
// false, and the object stays usable either way.
#pragma once

#include "engine/node/Node.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/sprites/AtlasFrame.h"

#include <string>

namespace eng {

class Sprite : public Node {
public:
    Sprite();
    // An empty sprite.
    static Sprite* create();
    // Null when the picture cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(AtlasFrame* frame);
    // Null when the frame is not in the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    // Each leaves an empty sprite and returns false when the picture is missing.
    virtual bool initFromFile(const std::string& filename);
    virtual bool initFromFile(const std::string& filename, const Rect& rect);
    virtual bool initFromTexture(Texture* texture);
    virtual bool initFromTexture(Texture* texture, const Rect& rect, bool rotated = false);
    virtual bool initFromAtlasFrame(AtlasFrame* frame);
    virtual bool initFromFrameName(const std::string& frameName);

    // ---- Picture ----------------------------------------------------------------------------------
    // Keeps the current texture rectangle; a sprite that had no texture takes the whole new texture.
    virtual void setTexture(Texture* texture);
    // Through the texture cache; a missing picture leaves the sprite unchanged.
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return _texture.get(); }
    // The content size becomes the rectangle's size.
    void setPictureRect(const Rect& rect);
    void setPictureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getPictureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Content size becomes the frame's original size.
    virtual void setAtlasFrame(AtlasFrame* frame);
    // A missing frame is logged (once) and leaves the sprite unchanged.
    void setAtlasFrame(const std::string& frameName);
    // A new frame, released at frame end, describing the current texture and rectangle.
    AtlasFrame* getAtlasFrame() const;
    bool showsFrame(const AtlasFrame* frame) const;
    // The frame name or picture file the shown picture was set by; empty when set from a texture or
    // frame object (the inspector reports the texture's file then).
    const std::string& getPictureName() const { return _pictureName; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendMode(const BlendMode& blend) { _blend = blend; }
    const BlendMode& getBlendMode() const { return _blend; }
    void setShaderKind(ShaderKind shader) { _shader = shader; }
    ShaderKind getShaderKind() const { return _shader; }

    // The quad in node space (positions before the node's transform); for tests and subclasses.
    const Quad& getLocalQuad() const { return _localQuad; }

    void draw(Renderer& renderer, const Transform2D& transform) override;

protected:
    void updateLocalQuad();

    RefPtr<Texture> _texture;
    std::string _pictureName;
    Rect _rect;
    bool _rectRotated = false;
    // Trimmed frames: the trimmed rectangle's centre relative to the untrimmed centre.
    Vec2 _frameOffset;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blend = BlendMode::premultiplied();
    ShaderKind _shader = ShaderKind::TextureColor;
    Quad _localQuad;
};

} // namespace eng
