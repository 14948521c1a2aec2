// ui::NineSliceSprite: a picture cut into nine patches by its cap insets and stretched to a preferred
// size (corners unscaled, edges along one axis, centre along both). The content size is the preferred
// size, which defaults to the picture's size. Cap insets are in picture pixels with y down; an empty
// rectangle means the middle third. A missing picture gives an empty nine-slice that draws nothing.
// Holds one reference to its texture; the picture's frame is copied, not kept.
#pragma once

#include "engine/node/Node.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/sprites/AtlasFrame.h"

#include <string>
#include <vector>

namespace eng::ui {

class NineSliceSprite : public Node {
public:
    // An empty nine-slice.
    static NineSliceSprite* create();
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets = Rect{});
    static NineSliceSprite* createWithSpriteFrame(AtlasFrame* frame, const Rect& capInsets = Rect{});
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets = Rect{});
    NineSliceSprite();
    bool init() override;

    // Each keeps the preferred size when one was set, else takes the picture's size. False when missing.
    bool initFromFile(const std::string& file, const Rect& capInsets = Rect{});
    bool initFromAtlasFrame(AtlasFrame* frame, const Rect& capInsets = Rect{});
    bool initFromFrameName(const std::string& frameName, const Rect& capInsets = Rect{});
    void setAtlasFrame(AtlasFrame* frame);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    // The content size is the preferred size.
    void setContentSize(const Size& size) override {
        _preferredSizeSet = true;
        Node::setContentSize(size);
    }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // The picture's own size (the frame rectangle's).
    Size getOriginalSize() const { return _pictureRect.size; }
    Texture* getTexture() const { return _texture.get(); }

    void setBlendMode(const BlendMode& blend) { _blend = blend; }
    const BlendMode& getBlendMode() const { return _blend; }

    // The quads in node space; for tests.
    std::vector<Quad> buildLocalQuads() const;

    void draw(Renderer& renderer, const Transform2D& transform) override;

private:
    bool usePicture(Texture* texture, const Rect& rect, bool rotated, const Rect& capInsets);

    RefPtr<Texture> _texture;
    Rect _pictureRect; // texture pixels, the picture's own width and height
    bool _rotated = false;
    Rect _capInsets;
    bool _preferredSizeSet = false;
    BlendMode _blend = BlendMode::premultiplied();
    std::vector<Quad> _drawQuads;
};

} // namespace eng::ui
