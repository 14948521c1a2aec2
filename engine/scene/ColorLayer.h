// ColorLayer: a layer filled with one colour. Its colour is the node colour (RGB) and its alpha the
// node opacity, so setColor leaves the alpha alone and fades act on the alpha. Window-sized unless a
// size is given; a window-sized layer also paints the bands beside the open screen's layout when the
// frame is of another shape (Stage::getViewRect), so a dimmed screen is dimmed to the frame's edges. Its
// content size stays the window's.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Rgba& color);
    static ColorLayer* create(const Rgba& color, float width, float height);
    bool init() override;
    virtual bool initColored(const Rgba& color);
    virtual bool initColored(const Rgba& color, float width, float height);

    // Colour and alpha in one call.
    void setRgba(const Rgba& color);
    Rgba getRgba() const { return {_color, _opacity}; }
    void changeWidth(float width) { setContentSize({width, _contentSize.height}); }
    void changeHeight(float height) { setContentSize({_contentSize.width, height}); }

    void draw(Renderer& renderer, const Transform2D& transform) override;

private:
    bool _fillsView = false;
};

} // namespace eng
