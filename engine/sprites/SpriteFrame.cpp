/*
 * Builds sprite frames, each a texture reference with the rectangle, rotation flag, offset and
 * untrimmed size that describe one picture in it. The factories and clone all end in the
 * five-argument createWithTexture, which allocates, fills and autoreleases the object, so a caller
 * that keeps a frame must retain it.
 */
#include "engine/sprites/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrame::SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) {
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

// An untrimmed frame: no offset, and the original size equals the rectangle's, so a 32 x 16
// rectangle reports 32 x 16.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

} // namespace eng
