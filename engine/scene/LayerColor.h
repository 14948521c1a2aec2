// LayerColor: a layer filled with one colour. Its colour is the node colour (RGB) and its alpha the
// node opacity, so setColor leaves the alpha alone and fades act on the alpha. Window-sized unless a
// size is given.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    // Colour and alpha in one call.
    void setColor4B(const Color4B& color);
    Color4B getColor4B() const { return {_color, _opacity}; }
    void changeWidth(float width) { setContentSize({width, _contentSize.height}); }
    void changeHeight(float height) { setContentSize({_contentSize.width, height}); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

} // namespace eng
