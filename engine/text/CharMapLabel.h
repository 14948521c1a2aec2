// CharMapLabel: a string drawn from a character map, a picture of equal cells (the digits strip of the
// heart counter). Glyph index = character code - the map's first character; cells run left to right,
// then on to the next row. Characters outside the map leave a blank cell. Content size = number of
// characters x cell width by cell height. Holds one reference to the map's texture.
#pragma once

#include "engine/node/Node.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace eng {

class CharMapLabel : public Node {
public:
    // The map comes through the texture cache. A missing map still gives a label (sized, drawing nothing).
    static CharMapLabel* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap);
    CharMapLabel();
    bool initFromText(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      int startCharMap);
    bool initFromText(const std::string& text, Texture* charMap, int itemWidth, int itemHeight,
                      int startCharMap);

    // Bytes, one cell each.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    Texture* getTexture() const { return _texture.get(); }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }

    // The cell of a character in map pixels (y down), or an empty rectangle when the map has none.
    Rect cellRectFor(unsigned char character) const;

    void draw(Renderer& renderer, const Transform2D& transform) override;

private:
    void rebuildQuads();

    std::string _text;
    RefPtr<Texture> _texture;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
    std::vector<Quad> _localQuads;
    std::vector<Quad> _drawQuads;
};

} // namespace eng
