/*
 * Describes a part of a texture as a counted object that is released at the end of the frame
 * unless someone holds it. Creation from a file loads the texture first, then the shorter forms
 * fill in defaults and pass on to the full createWithTexture, which stores the values through
 * initFromTexture.
 */
#include "engine/sprites/AtlasFrame.h"

#include "engine/render/TextureStore.h"

namespace eng {

AtlasFrame::AtlasFrame() = default;

AtlasFrame* AtlasFrame::create(const std::string& textureFile, const Rect& rect) {
    Texture* texture = TextureStore::getInstance().loadTexture(textureFile);
    if (texture == nullptr) {
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

AtlasFrame* AtlasFrame::createWithTexture(Texture* texture, const Rect& rect) {
    // An untrimmed frame: not turned, centred, and as large as its rectangle.
    return createWithTexture(texture, rect, false, Vec2{}, rect.size);
}

AtlasFrame* AtlasFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    auto* frame = new AtlasFrame();
    frame->initFromTexture(texture, rect, rotated, offset, originalSize);
    frame->releaseAtFrameEnd();
    return frame;
}

bool AtlasFrame::initFromTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    // Nothing is checked here: a null texture is stored as it is, unlike in create, which returns
    // null when loading fails.
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

AtlasFrame* AtlasFrame::clone() const {
    // The copy has its own rectangle but refers to the same texture.
    return createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

} // namespace eng
