/*
 * Shows a rectangle of a texture, possibly a trimmed or rotated atlas region, as one quad. The
 * factories and init methods turn a file, texture or atlas frame into a texture plus rectangle,
 * and setPictureRect stores the rectangle, sets the content size and rebuilds the cached local
 * quad. draw only copies and places that quad, so a change to the texture, rectangle, offset or
 * flips has to be followed by updateLocalQuad.
 */
#include "engine/sprites/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/sprites/FrameAtlas.h"

#include <utility>

namespace eng {

namespace {
// Shared by the factories: a sprite whose init fails is deleted and the caller gets null. One that
// succeeds is handed to releaseAtFrameEnd, so a caller who wants it longer must retain it.
template <class Init>
Sprite* createOrNull(Init&& init) {
    auto* sprite = new Sprite();
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->releaseAtFrameEnd();
    return sprite;
}
} // namespace

Sprite::Sprite() {
    _anchorPoint = Vec2{0.5f, 0.5f};
}

Sprite* Sprite::create() {
    return createOrNull([](Sprite& s) { return s.init(); });
}
Sprite* Sprite::create(const std::string& filename) {
    return createOrNull([&](Sprite& s) { return s.initFromFile(filename); });
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createOrNull([&](Sprite& s) { return s.initFromFile(filename, rect); });
}
Sprite* Sprite::createWithTexture(Texture* texture) {
    return createOrNull([&](Sprite& s) { return s.initFromTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return createOrNull([&](Sprite& s) { return s.initFromTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(AtlasFrame* frame) {
    return createOrNull([&](Sprite& s) { return s.initFromAtlasFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createOrNull([&](Sprite& s) { return s.initFromFrameName(frameName); });
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    // Drops the earlier picture, so an init method that fails after this leaves an empty sprite
    // rather than the old one. The texture and offset are cleared before setPictureRect because it
    // rebuilds the quad from them.
    _pictureName.clear();
    _texture = nullptr;
    _frameOffset = Vec2{};
    setPictureRect(Rect{}, false, Size{});
    return true;
}

bool Sprite::initFromFile(const std::string& filename) {
    init();
    Texture* texture = TextureStore::getInstance().loadTexture(filename);
    if (texture == nullptr) {
        return false;
    }
    const bool ok = initFromTexture(texture);
    // Set last, because initFromTexture runs init again and that clears the name.
    _pictureName = filename;
    return ok;
}

bool Sprite::initFromFile(const std::string& filename, const Rect& rect) {
    init();
    Texture* texture = TextureStore::getInstance().loadTexture(filename);
    if (texture == nullptr) {
        return false;
    }
    const bool ok = initFromTexture(texture, rect);
    _pictureName = filename;
    return ok;
}

bool Sprite::initFromTexture(Texture* texture) {
    if (texture == nullptr) {
        init();
        return false;
    }
    const Size size = texture->getContentSize();
    return initFromTexture(texture, Rect{0, 0, size.width, size.height});
}

bool Sprite::initFromTexture(Texture* texture, const Rect& rect, bool rotated) {
    init();
    if (texture == nullptr) {
        return false;
    }
    _texture = texture;
    setPictureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initFromAtlasFrame(AtlasFrame* frame) {
    init();
    if (frame == nullptr) {
        return false;
    }
    setAtlasFrame(frame);
    return true;
}

bool Sprite::initFromFrameName(const std::string& frameName) {
    init();
    AtlasFrame* frame = FrameAtlas::getInstance().findFrame(frameName);
    if (frame == nullptr) {
        return false;
    }
    // setAtlasFrame clears the name on this path, so it is stored afterwards.
    const bool ok = initFromAtlasFrame(frame);
    _pictureName = frameName;
    return ok;
}

// ---- Picture ------------------------------------------------------------------------------------

void Sprite::setTexture(Texture* texture) {
    _pictureName.clear();
    const bool hadTexture = _texture.get() != nullptr;
    _texture = texture;
    // The rectangle and content size stay as they were; draw skips a sprite without a texture.
    if (texture == nullptr) {
        updateLocalQuad();
        return;
    }
    // A sprite already showing a region keeps it when its texture is swapped. Without an earlier
    // texture, or with an empty rectangle, the whole new texture is shown.
    if (!hadTexture || _rect.size.width <= 0 || _rect.size.height <= 0) {
        const Size size = texture->getContentSize();
        _frameOffset = Vec2{};
        setPictureRect(Rect{0, 0, size.width, size.height}, false, size);
        return;
    }
    // The texture coordinates are fractions of the texture's size, so they must be worked out
    // again even though the rectangle is unchanged.
    updateLocalQuad();
}

void Sprite::setTexture(const std::string& filename) {
    // A failed load leaves the current picture and name alone.
    if (Texture* texture = TextureStore::getInstance().loadTexture(filename)) {
        setTexture(texture);
        _pictureName = filename;
    }
}

void Sprite::setPictureRect(const Rect& rect) {
    setPictureRect(rect, false, rect.size);
}

// The rectangle's size is that of the upright picture even when the region is stored rotated. The
// content size takes the untrimmed size and must be set before updateLocalQuad, which centres the
// rectangle in it.
void Sprite::setPictureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateLocalQuad();
}

void Sprite::setAtlasFrame(AtlasFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    _pictureName.clear();
    // Texture and offset go in first, since setPictureRect builds the quad from both.
    _texture = frame->getTexture();
    _frameOffset = frame->getOffset();
    setPictureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setAtlasFrame(const std::string& frameName) {
    if (AtlasFrame* frame = FrameAtlas::getInstance().findFrame(frameName)) {
        setAtlasFrame(frame);
        _pictureName = frameName;
    }
}

// Builds a frame from the sprite's present state instead of returning one it was given. PlayFrames
// restores pictures with it; the picture name is not part of the frame, so it is lost on the way
// back.
AtlasFrame* Sprite::getAtlasFrame() const {
    return AtlasFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _frameOffset, _contentSize);
}

bool Sprite::showsFrame(const AtlasFrame* frame) const {
    // Offset, rotation and untrimmed size are not compared.
    return frame != nullptr && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX != flipped) {
        _flippedX = flipped;
        updateLocalQuad();
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY != flipped) {
        _flippedY = flipped;
        updateLocalQuad();
    }
}

// Rebuilds the cached quad in two parts: corner positions from the content size, rectangle and
// offset, then texture coordinates from the rectangle and texture size.
void Sprite::updateLocalQuad() {
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    // PlaceAt the (possibly trimmed) rectangle inside the untrimmed box; flipping mirrors the placement.
    float x = (_contentSize.width - w) * 0.5f + _frameOffset.x;
    float y = (_contentSize.height - h) * 0.5f + _frameOffset.y;
    // Trimmed margins change sides. In a box 100 wide, a rectangle 60 wide with offset 10 starts
    // at 20 + 10 = 30; flipped, it starts at 100 - 30 - 60 = 10.
    if (_flippedX) {
        x = _contentSize.width - x - w;
    }
    if (_flippedY) {
        y = _contentSize.height - y - h;
    }
    _localQuad.bl.x = x;
    _localQuad.bl.y = y;
    _localQuad.br.x = x + w;
    _localQuad.br.y = y;
    _localQuad.tl.x = x;
    _localQuad.tl.y = y + h;
    _localQuad.tr.x = x + w;
    _localQuad.tr.y = y + h;

    // The positions are already updated here; the old texture coordinates remain, but draw does
    // nothing without a texture.
    if (!_texture) {
        return;
    }
    const float texW = static_cast<float>(_texture->getPixelWidth());
    const float texH = static_cast<float>(_texture->getPixelHeight());
    if (texW <= 0 || texH <= 0) {
        return;
    }
    struct UV {
        float u, v;
    };
    UV bl, br, tl, tr;
    if (_rectRotated) {
        // Stored turned 90 degrees clockwise: the picture's left edge is the region's top edge.
        const float left = _rect.origin.x / texW;
        // Width and height trade places in the texture: a 40 x 20 picture takes a region 20 wide
        // and 40 tall, so h runs along u and w along v.
        const float right = (_rect.origin.x + h) / texW;
        const float top = _rect.origin.y / texH;
        const float bottom = (_rect.origin.y + w) / texH;
        bl = {left, top};
        tl = {right, top};
        tr = {right, bottom};
        br = {left, bottom};
    } else {
        const float left = _rect.origin.x / texW;
        const float right = (_rect.origin.x + w) / texW;
        const float top = _rect.origin.y / texH;
        const float bottom = (_rect.origin.y + h) / texH;
        // v grows downwards from the top of the picture, so the bottom corners take the larger
        // value.
        bl = {left, bottom};
        br = {right, bottom};
        tl = {left, top};
        tr = {right, top};
    }
    // Swapping coordinates between corners mirrors the picture while the corner positions keep
    // their order. It comes after the rotation case, so the flips act on the upright picture.
    if (_flippedX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (_flippedY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    _localQuad.bl.u = bl.u;
    _localQuad.bl.v = bl.v;
    _localQuad.br.u = br.u;
    _localQuad.br.v = br.v;
    _localQuad.tl.u = tl.u;
    _localQuad.tl.v = tl.v;
    _localQuad.tr.u = tr.u;
    _localQuad.tr.v = tr.v;
}

void Sprite::draw(Renderer& renderer, const Transform2D& transform) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) {
        return;
    }
    // placeQuad works on a copy, which keeps the cached quad in local space for the next draw.
    Quad quad = _localQuad;
    placeQuad(quad, transform, _drawnColor, _drawnOpacity);
    renderer.drawQuads(_texture.get(), &quad, 1, _blend, _shader);
}

} // namespace eng
