/*
 * Draws a solid rectangle as one untextured quad. The create and init variants funnel into the
 * sized initWithColor(), which stores the fill as node colour and opacity, and draw() reads the
 * displayed values so that inherited fades apply.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

LayerColor* LayerColor::create() {
    return makeAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    layer->initWithColor(color);
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    // Fully transparent until a colour is set.
    return initWithColor({0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a virtual init() would come back here through initWithColor()
    // and never end.
    if (!Layer::init()) {
        return false;
    }
    // Replaces the full-screen size that Layer::init() has just set.
    setContentSize({width, height});
    setColor4B(color);
    return true;
}

void LayerColor::setColor4B(const Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    if (w <= 0 || h <= 0) {
        return;
    }
    Quad quad;
    // Both arrays must keep the same corner order, since index i pairs them.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners[i]);
        vertices[i]->x = p.x;
        vertices[i]->y = p.y;
        // Colour is multiplied by alpha here to match the premultiplied blend below.
        setPremultipliedColor(*vertices[i], _displayedColor, _displayedOpacity);
    }
    renderer.drawQuads(nullptr, &quad, 1, BlendFunc::premultiplied(), ShaderKind::Color);
}

} // namespace eng
