/*
 * Cuts a sprite's quad down to the part a percentage leaves visible. The setters only store
 * clamped values; each draw rebuilds the geometry from them and from the sprite's current frame.
 * The shape comes from ProgressGeometry in normalised coordinates, is scaled to the sprite's
 * content size, clipped to the box the frame really covers, and given texture coordinates by
 * interpolation. Colour, opacity and transform are applied last.
 */
#include "engine/progress/FillSprite.h"

#include "engine/progress/ProgressGeometry.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
// The sprite's quad as an axis-aligned box in node space, with the texture coordinates at any point
// in it found bilinearly from the corners (exact for rotated and flipped frames too).
struct PictureBox {
    Quad quad;
    Rect box;

    // With u 0.2 on the left corners and 0.6 on the right, a point a quarter of the way across
    // gets 0.2 * 0.75 + 0.6 * 0.25 = 0.3. A box without width or height uses 0 instead of dividing
    // by zero.
    Vertex at(const Vec2& p) const {
        const float s = box.size.width > 0.0f ? (p.x - box.getMinX()) / box.size.width : 0.0f;
        const float t = box.size.height > 0.0f ? (p.y - box.getMinY()) / box.size.height : 0.0f;
        const auto mix = [&](float bl, float br, float tl, float tr) {
            return (bl * (1 - s) + br * s) * (1 - t) + (tl * (1 - s) + tr * s) * t;
        };
        Vertex v;
        v.x = p.x;
        v.y = p.y;
        v.u = mix(quad.bl.u, quad.br.u, quad.tl.u, quad.tr.u);
        v.v = mix(quad.bl.v, quad.br.v, quad.tl.v, quad.tr.v);
        return v;
    }
};
} // namespace

FillSprite* FillSprite::create(Sprite* sprite) {
    auto* timer = new FillSprite();
    timer->initFromSprite(sprite);
    timer->releaseAtFrameEnd();
    return timer;
}

FillSprite::FillSprite() = default;

// False for a null sprite, but the node is still set up with an empty size; create ignores the
// result.
bool FillSprite::initFromSprite(Sprite* sprite) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return sprite != nullptr;
}

// The content size is taken here only; if the sprite's size changes later, call this again to
// update the node's.
void FillSprite::setSprite(Sprite* sprite) {
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void FillSprite::setPercentage(float percentage) {
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void FillSprite::setFillOrigin(const Vec2& midpoint) {
    _midpoint = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void FillSprite::setFillAxes(const Vec2& rate) {
    _barChangeRate = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

std::vector<Quad> FillSprite::buildLocalQuads() const {
    std::vector<Quad> quads;
    if (!_sprite || !_sprite->getTexture()) {
        return quads;
    }
    PictureBox picture;
    picture.quad = _sprite->getLocalQuad();
    // Opposite corners are enough because the quad is axis-aligned in node space.
    picture.box = Rect{picture.quad.bl.x, picture.quad.bl.y, picture.quad.tr.x - picture.quad.bl.x,
                       picture.quad.tr.y - picture.quad.bl.y};
    const Size size = _sprite->getContentSize();
    // Percentages count over the whole content size, not the trimmed box. With content 100 wide, a
    // box from 20 to 80 and a bar at 50 % from the left, the shape spans 0 to 50 and the clip
    // leaves 20 to 50.
    const auto toNode = [&](const Vec2& n) {
        return Vec2{n.x * size.width, n.y * size.height};
    };

    if (_type == FillShape::Bar) {
        const Rect r = progressBarRect(_percentage, _midpoint, _barChangeRate);
        // The visible part of a trimmed frame is the intersection with its drawn box.
        std::vector<Vec2> area =
            clipConvexPolygon({toNode(r.origin), toNode({r.getMaxX(), r.getMinY()}),
                               toNode({r.getMaxX(), r.getMaxY()}), toNode({r.getMinX(), r.getMaxY()})},
                              picture.box);
        // The shape can miss the drawn box entirely: at 10 % the same bar ends at 10, before the
        // box starts at 20.
        if (area.size() < 3) {
            return quads;
        }
        // Clipping one upright rectangle by another gives a rectangle again, so its extremes
        // describe it whatever the vertex order.
        float minX = area[0].x, maxX = area[0].x, minY = area[0].y, maxY = area[0].y;
        for (const Vec2& p : area) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (maxX <= minX || maxY <= minY) {
            return quads;
        }
        quads.push_back({picture.at({minX, minY}), picture.at({maxX, minY}), picture.at({minX, maxY}),
                         picture.at({maxX, maxY})});
        return quads;
    }

    const std::vector<Vec2> fan = progressRadialPolygon(_percentage, _midpoint, _reverse);
    // Written as i + 1 < size because size - 1 would wrap around for the empty fan at 0 %.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const std::vector<Vec2> piece =
            clipConvexPolygon({toNode(fan[0]), toNode(fan[i]), toNode(fan[i + 1])}, picture.box);
        // Each clipped piece is convex: fan it into triangles, each a quad with two equal corners.
        for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
            const Vertex a = picture.at(piece[0]);
            const Vertex b = picture.at(piece[k]);
            const Vertex c = picture.at(piece[k + 1]);
            quads.push_back({a, b, c, c});
        }
    }
    return quads;
}

void FillSprite::draw(Renderer& renderer, const Transform2D& transform) {
    // At 0 % nothing is drawn, even with both fill axes at 0, where buildLocalQuads would give the
    // full picture.
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0.0f) {
        return;
    }
    // Rebuilt on each draw, since placeQuad below alters these quads in place.
    _drawQuads = buildLocalQuads();
    const Rgb& own = _sprite->getColor();
    // 255 leaves a channel unchanged; 128 with 128 gives 16384 / 255, cut to 64.
    const Rgb color{static_cast<uint8_t>(own.r * _drawnColor.r / 255),
                    static_cast<uint8_t>(own.g * _drawnColor.g / 255),
                    static_cast<uint8_t>(own.b * _drawnColor.b / 255)};
    const auto opacity = static_cast<uint8_t>(_sprite->getOpacity() * _drawnOpacity / 255);
    for (Quad& quad : _drawQuads) {
        placeQuad(quad, transform, color, opacity);
    }
    renderer.drawQuads(_sprite->getTexture(), _drawQuads.data(), _drawQuads.size(), _sprite->getBlendMode(),
                       _sprite->getShaderKind());
}

} // namespace eng
