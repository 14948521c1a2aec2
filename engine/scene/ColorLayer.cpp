/*
 * Draws one rectangle of plain colour. The create functions end in the sized initColored, which
 * sets the content size, colour and opacity; without a given size the stage's screen size is used
 * and the layer is marked as filling the view. That mark makes draw stretch the rectangle over
 * what the frame shows beyond the layout.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

#include <algorithm>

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
    // Fully transparent black until setRgba or the node's colour and opacity setters change it.
    return initColored({0, 0, 0, 0});
}

bool ColorLayer::initColored(const Rgba& color) {
    const Size win = Stage::getInstance().getScreenInDesign();
    if (!initColored(color, win.width, win.height)) {
        return false;
    }
    // Set after the sized overload, which leaves the mark alone, so a layer given its own size
    // keeps to its box.
    _fillsView = true;
    return true;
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
    // Beyond its own box by as much as the frame shows beyond the screen's layout.
    float left = 0.0f;
    float bottom = 0.0f;
    float right = w;
    float top = h;
    if (_fillsView) {
        const Rect view = Stage::getInstance().getViewRect();
        const Size layout = Stage::getInstance().getScreenInDesign();
        // For a layout 960 wide and a view from -100 to 1060, left becomes -100 and right 960 +
        // 100 = 1060. The clamps to 0 keep a view smaller than the layout from shrinking the box.
        left = std::min(0.0f, view.origin.x);
        bottom = std::min(0.0f, view.origin.y);
        right = w + std::max(0.0f, view.getMaxX() - layout.width);
        top = h + std::max(0.0f, view.getMaxY() - layout.height);
    }
    Quad quad;
    quad.bl.x = left;
    quad.bl.y = bottom;
    quad.br.x = right;
    quad.br.y = bottom;
    quad.tl.x = left;
    quad.tl.y = top;
    quad.tr.x = right;
    quad.tr.y = top;
    placeQuad(quad, transform, _drawnColor, _drawnOpacity);
    renderer.drawQuads(nullptr, &quad, 1, BlendMode::premultiplied(), ShaderKind::Color);
}

} // namespace eng
