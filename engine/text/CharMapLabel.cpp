/*
 * Draws a string as a row of cells cut from one texture, one quad per byte. Setting the map or the
 * text runs rebuildQuads, which asks cellRectFor for each byte's cell and stores untransformed
 * quads in _localQuads. Drawing copies those quads, places the copies with the node's transform
 * and tint, and submits them in one call. Moving or recolouring the label therefore needs no
 * rebuild, while a change to the text, cell size or first character does.
 */
#include "engine/text/CharMapLabel.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"

namespace eng {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                   int itemHeight, int startCharMap) {
    auto* label = new CharMapLabel();
    label->initFromText(text, charMapFile, itemWidth, itemHeight, startCharMap);
    label->releaseAtFrameEnd();
    return label;
}

CharMapLabel::CharMapLabel() = default;

bool CharMapLabel::initFromText(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // A picture already cached under this name (also one made from an image) wins over the file.
    TextureStore& cache = TextureStore::getInstance();
    Texture* charMap = cache.findTexture(charMapFile);
    if (!charMap) {
        charMap = cache.loadTexture(charMapFile);
    }
    return initFromText(text, charMap, itemWidth, itemHeight, startCharMap);
}

bool CharMapLabel::initFromText(const std::string& text, Texture* charMap, int itemWidth, int itemHeight,
                                int startCharMap) {
    Node::init();
    _texture = charMap;
    // Clamping matters beyond tidiness: rebuildQuads multiplies these by std::size_t values, where
    // a negative width would wrap to a huge unsigned number.
    _itemWidth = std::max(0, itemWidth);
    _itemHeight = std::max(0, itemHeight);
    _startChar = startCharMap;
    _text = text;
    rebuildQuads();
    return _texture != nullptr;
}

void CharMapLabel::setString(const std::string& text) {
    if (text != _text) {
        _text = text;
        rebuildQuads();
    }
}

// Whole cells only: leftover pixels at the right or bottom edge are dropped by the integer
// division. With a 160 x 32 map, 16 x 16 cells and first character 48, code 65 gives index 17, so
// column 7, row 1 and the rectangle (112, 16, 16, 16).
Rect CharMapLabel::cellRectFor(unsigned char character) const {
    if (!_texture || _itemWidth <= 0 || _itemHeight <= 0) {
        return {};
    }
    const int columns = _texture->getPixelWidth() / _itemWidth;
    const int rows = _texture->getPixelHeight() / _itemHeight;
    const int index = static_cast<int>(character) - _startChar;
    // A map narrower than one cell has zero columns and must stop here, since the return below
    // divides by columns.
    if (columns <= 0 || index < 0 || index >= columns * rows) {
        return {};
    }
    return {static_cast<float>(index % columns * _itemWidth),
            static_cast<float>(index / columns * _itemHeight), static_cast<float>(_itemWidth),
            static_cast<float>(_itemHeight)};
}

void CharMapLabel::rebuildQuads() {
    // Set before the texture check, so a label without a map still takes its place in a layout.
    setContentSize({static_cast<float>(_text.size() * _itemWidth), static_cast<float>(_itemHeight)});
    _localQuads.clear();
    if (!_texture) {
        return;
    }
    const float texW = static_cast<float>(_texture->getPixelWidth());
    const float texH = static_cast<float>(_texture->getPixelHeight());
    const float h = static_cast<float>(_itemHeight);
    for (std::size_t i = 0; i < _text.size(); ++i) {
        // Plain char may be signed; without the cast, bytes above 127 would turn into negative
        // codes and miss their cells.
        const Rect cell = cellRectFor(static_cast<unsigned char>(_text[i]));
        if (cell.size.width <= 0.0f) {
            continue; // blank cell
        }
        const float x = static_cast<float>(i * _itemWidth);
        const float left = cell.getMinX() / texW;
        const float right = cell.getMaxX() / texW;
        const float top = cell.getMinY() / texH;
        const float bottom = cell.getMaxY() / texH;
        Quad quad;
        // Texture v runs down while node y runs up, so the cell's top edge goes with y = h.
        // Vertices stay white because the tint is applied at draw time.
        quad.bl = {x, 0, 255, 255, 255, 255, left, bottom};
        quad.br = {x + _itemWidth, 0, 255, 255, 255, 255, right, bottom};
        quad.tl = {x, h, 255, 255, 255, 255, left, top};
        quad.tr = {x + _itemWidth, h, 255, 255, 255, 255, right, top};
        _localQuads.push_back(quad);
    }
}

void CharMapLabel::draw(Renderer& renderer, const Transform2D& transform) {
    if (!_texture || _localQuads.empty()) {
        return;
    }
    // placeQuad changes quads in place, so it works on a copy; transforming _localQuads itself
    // would pile up one transform per frame.
    _drawQuads = _localQuads;
    for (Quad& quad : _drawQuads) {
        placeQuad(quad, transform, _drawnColor, _drawnOpacity);
    }
    renderer.drawQuads(_texture.get(), _drawQuads.data(), _drawQuads.size());
}

} // namespace eng
