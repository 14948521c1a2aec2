/*
 * Holds one texture region with its cap insets and turns it into textured quads that fill the
 * node's content size. The creators and initialisers, whether given a file, a frame or a frame
 * name, end in usePicture, which stores the texture, rectangle and rotation. Drawing asks
 * nineSlicePatches for the layout, maps each patch to texture coordinates and hands the quads over
 * in one call. Nothing is cached between draws, so a changed size or inset shows on the next one.
 */
#include "engine/ui/NineSliceSprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/ui/NineSliceGeometry.h"

namespace eng::ui {

NineSliceSprite* NineSliceSprite::create() {
    return makeReleasedAtFrameEnd<NineSliceSprite>();
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    NineSliceSprite* sprite = create();
    // The result is dropped: a file that fails to load still yields a node, one without a texture
    // that draws nothing.
    sprite->initFromFile(file, capInsets);
    return sprite;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(AtlasFrame* frame, const Rect& capInsets) {
    NineSliceSprite* sprite = create();
    sprite->initFromAtlasFrame(frame, capInsets);
    return sprite;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName,
                                                            const Rect& capInsets) {
    NineSliceSprite* sprite = create();
    sprite->initFromFrameName(frameName, capInsets);
    return sprite;
}

NineSliceSprite::NineSliceSprite() = default;

bool NineSliceSprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool NineSliceSprite::usePicture(Texture* texture, const Rect& rect, bool rotated, const Rect& capInsets) {
    _capInsets = capInsets;
    // The insets are already stored here, but the texture, rectangle and size from an earlier
    // picture stay as they were.
    if (!texture) {
        return false;
    }
    _texture = texture;
    _pictureRect = rect;
    _rotated = rotated;
    // Calls the base directly, because the override would set _preferredSizeSet and later pictures
    // could no longer change the size.
    if (!_preferredSizeSet) {
        Node::setContentSize(rect.size);
    }
    return true;
}

bool NineSliceSprite::initFromFile(const std::string& file, const Rect& capInsets) {
    Texture* texture = TextureStore::getInstance().loadTexture(file);
    const Rect whole = texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{};
    return usePicture(texture, whole, false, capInsets);
}

bool NineSliceSprite::initFromAtlasFrame(AtlasFrame* frame, const Rect& capInsets) {
    if (!frame) {
        _capInsets = capInsets;
        return false;
    }
    return usePicture(frame->getTexture(), frame->getRect(), frame->isRotated(), capInsets);
}

bool NineSliceSprite::initFromFrameName(const std::string& frameName, const Rect& capInsets) {
    return initFromAtlasFrame(FrameAtlas::getInstance().findFrame(frameName), capInsets);
}

// Swaps the picture under the present insets. A null frame leaves the old picture in place.
void NineSliceSprite::setAtlasFrame(AtlasFrame* frame) {
    initFromAtlasFrame(frame, _capInsets);
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
}

std::vector<Quad> NineSliceSprite::buildLocalQuads() const {
    std::vector<Quad> quads;
    // Texture coordinates are divided by these sizes, so zero must stop here.
    if (!_texture || _texture->getPixelWidth() <= 0 || _texture->getPixelHeight() <= 0) {
        return quads;
    }
    const float texW = static_cast<float>(_texture->getPixelWidth());
    const float texH = static_cast<float>(_texture->getPixelHeight());
    const float pictureH = _pictureRect.size.height;
    // Picture pixel (x, y down) to texture coordinates; a rotated frame is stored turned clockwise.
    const auto uv = [&](float x, float y, float& u, float& v) {
        // The picture's y runs leftwards along u and its x runs down v. A 40 by 20 picture at
        // (100, 50) fills 20 by 40 texture pixels: its top-left (0, 0) maps to (120, 50), its
        // bottom-left (0, 20) to (100, 50).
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

void NineSliceSprite::draw(Renderer& renderer, const Transform2D& transform) {
    if (!_texture) {
        return;
    }
    _drawQuads = buildLocalQuads();
    // The quads come in node space; each is placed with this draw's transform, colour and opacity.
    for (Quad& quad : _drawQuads) {
        placeQuad(quad, transform, _drawnColor, _drawnOpacity);
    }
    renderer.drawQuads(_texture.get(), _drawQuads.data(), _drawQuads.size(), _blend);
}

} // namespace eng::ui
