#include "engine/scene/ColorLayer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

namespace eng {

ColorLayer* ColorLayer::create() {
    return makeReleasedAtFrameEnd<ColorLayer>();
}

ColorLayer* ColorLayer::create(const Rgba& color) {
    auto* layer = new ColorLayer();
    layer->initColored(color);
    layer->releaseAtFrameEnd();
    return layer;
}

ColorLayer* ColorLayer::create(const Rgba& color, float width, float height) {
    auto* layer = new ColorLayer();
    layer->initColored(color, width, height);
    layer->releaseAtFrameEnd();
    return layer;
}

bool ColorLayer::init() {
    return initColored({0, 0, 0, 0});
}

bool ColorLayer::initColored(const Rgba& color) {
    const Size win = Stage::getInstance().getScreenInDesign();
    return initColored(color, win.width, win.height);
}

bool ColorLayer::initColored(const Rgba& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize({width, height});
    setRgba(color);
    return true;
}

void ColorLayer::setRgba(const Rgba& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void ColorLayer::draw(Renderer& renderer, const Transform2D& transform) {
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    if (w <= 0 || h <= 0) {
        return;
    }
    Quad quad;
    quad.br.x = w;
    quad.tl.y = h;
    quad.tr.x = w;
    quad.tr.y = h;
    placeQuad(quad, transform, _drawnColor, _drawnOpacity);
    renderer.drawQuads(nullptr, &quad, 1, BlendMode::premultiplied(), ShaderKind::Color);
}

} // namespace eng
