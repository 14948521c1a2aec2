/*
 * Renders a picture as a resizable nine-part panel. The file, frame and frame name routes all meet
 * in usePicture, the one place where the picture state is replaced. On each draw, buildLocalQuads
 * combines that state with the content size, and draw then moves the vertices by the node's
 * transform and tints them. A setter thus only has to store its value for the next draw to show
 * it.
 */
#include "engine/ui/Scale9Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/NineSliceGeometry.h"

namespace eng::ui {

Scale9Sprite* Scale9Sprite::create() {
    return makeAutoreleased<Scale9Sprite>();
}

// Callers get a sprite even if the image cannot be loaded, because the bool from initWithFile is
// dropped here. Use the init method directly to learn whether the picture was found.
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    sprite->initWithFile(file, capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    sprite->initWithSpriteFrame(frame, capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    sprite->initWithSpriteFrameName(frameName, capInsets);
    return sprite;
}

Scale9Sprite::Scale9Sprite() = default;

bool Scale9Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Insets are taken over before the texture check, so they survive a failed load and setSpriteFrame
// can use them later. The remaining picture state is left untouched on failure.
bool Scale9Sprite::usePicture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets) {
    _capInsets = capInsets;
    if (!texture) {
        return false;
    }
    _texture = texture;
    _pictureRect = rect;
    _rotated = rotated;
    if (!_preferredSizeSet) {
        // Goes past the setContentSize override, which would record a caller's choice. The sprite
        // keeps following the size of each new picture until a preferred size is set.
        Node::setContentSize(rect.size);
    }
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    const Rect whole = texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{};
    return usePicture(texture, whole, false, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        _capInsets = capInsets;
        return false;
    }
    return usePicture(frame->getTexture(), frame->getRect(), frame->isRotated(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName), capInsets);
}

// Reuses the stored insets, which are picture pixels and not fractions; a frame of another size
// gets the same cap rectangle, clamped to fit.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    initWithSpriteFrame(frame, _capInsets);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
}

std::vector<Quad> Scale9Sprite::buildLocalQuads() const {
    std::vector<Quad> quads;
    if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) {
        return quads;
    }
    const float texW = static_cast<float>(_texture->getPixelsWide());
    const float texH = static_cast<float>(_texture->getPixelsHigh());
    const float pictureH = _pictureRect.size.height;
    // Picture pixel (x, y down) to texture coordinates; a rotated frame is stored turned clockwise.
    const auto uv = [&](float x, float y, float& u, float& v) {
        // The picture's y runs backwards along the texture's u, and its x runs along v. In a
        // picture 20 high stored at x 100, y 0 gives u = 120 / texW and y 20 gives u = 100 / texW.
        if (_rotated) {
            u = (_pictureRect.origin.x + (pictureH - y)) / texW;
            v = (_pictureRect.origin.y + x) / texH;
        } else {
            u = (_pictureRect.origin.x + x) / texW;
            v = (_pictureRect.origin.y + y) / texH;
        }
    };
    for (const NineSlicePatch& patch : nineSlicePatches(_pictureRect.size, _capInsets, getContentSize())) {
        const Rect& d = patch.destination;
        const Rect& s = patch.source;
        Quad q;
        q.bl.x = d.getMinX();
        q.bl.y = d.getMinY();
        q.br.x = d.getMaxX();
        q.br.y = d.getMinY();
        q.tl.x = d.getMinX();
        q.tl.y = d.getMaxY();
        q.tr.x = d.getMaxX();
        q.tr.y = d.getMaxY();
        // Screen bottom is the picture's larger y.
        uv(s.getMinX(), s.getMaxY(), q.bl.u, q.bl.v);
        uv(s.getMaxX(), s.getMaxY(), q.br.u, q.br.v);
        uv(s.getMinX(), s.getMinY(), q.tl.u, q.tl.v);
        uv(s.getMaxX(), s.getMinY(), q.tr.u, q.tr.v);
        quads.push_back(q);
    }
    return quads;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_texture) {
        return;
    }
    // Starts again from untransformed quads each time, since the loop overwrites the vertex
    // positions in place.
    _drawQuads = buildLocalQuads();
    for (Quad& quad : _drawQuads) {
        for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
            const Vec2 p = transform.apply({v->x, v->y});
            v->x = p.x;
            v->y = p.y;
            setPremultipliedColor(*v, _displayedColor, _displayedOpacity);
        }
    }
    renderer.drawQuads(_texture.get(), _drawQuads.data(), _drawQuads.size(), _blend);
}

} // namespace eng::ui
