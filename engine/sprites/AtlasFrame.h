// AtlasFrame: a rectangle of a texture, as a sheet describes it.
//
// rect is in texture pixels with the picture's own (unrotated) width and height; rotated means the
// packer stored it turned 90 degrees clockwise. originalSize is the untrimmed size, offset the trimmed
// rectangle's centre relative to the untrimmed centre (y up). Holds one reference to its texture;
// a frame without a texture is allowed and draws nothing.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/render/Texture.h"

#include <string>

namespace eng {

class AtlasFrame : public RefCounted {
public:
    AtlasFrame();
    // The texture comes from the texture cache; null when it cannot be loaded.
    static AtlasFrame* create(const std::string& textureFile, const Rect& rect);
    static AtlasFrame* createWithTexture(Texture* texture, const Rect& rect);
    static AtlasFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                         const Size& originalSize);
    bool initFromTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    AtlasFrame* clone() const;

    Texture* getTexture() const { return _texture.get(); }
    void setTexture(Texture* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    RefPtr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace eng
