/*
 * Shows text by turning it into a texture once and drawing that texture as a single quad. The
 * text, font and layout setters compare the new value with the stored one and call rebuild on a
 * change, which lays out the string, sizes the node, rasterises white glyphs and makes the
 * texture. Text colour and blend mode stay out of that path and take effect in draw. A null
 * texture is a normal state, meaning there is nothing to draw.
 */
#include "engine/text/Label.h"

#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextRasterizer.h"

#include <algorithm>

namespace eng {

namespace {
// Textures bigger than this fail to upload on some GLES2 drivers; a box beyond it keeps only its top-left.
constexpr int kMaxTextureSide = 4096;
} // namespace

Label* Label::create() {
    return makeReleasedAtFrameEnd<Label>();
}

Label* Label::createWithFontFile(const std::string& text, const std::string& fontFile, float fontSize,
                                 const Size& dimensions, HorizontalAlign hAlignment,
                                 VerticalAlign vAlignment) {
    // Fields are written directly instead of through the setters, so the layout and texture are
    // made once, at the end, and not once per setting.
    Label* label = create();
    label->_fontName = fontFile;
    label->_options.fontSize = fontSize;
    label->_options.dimensions = dimensions;
    label->_options.hAlignment = hAlignment;
    label->_options.vAlignment = vAlignment;
    label->_text = text;
    label->rebuild();
    return label;
}

Label* Label::createWithFont(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, HorizontalAlign hAlignment, VerticalAlign vAlignment) {
    // System names resolve like file names: what FontCache cannot find falls back to the default font.
    return createWithFontFile(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label::Label() = default;

bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    // With the anchor in the middle, a label whose box changes with its text grows evenly around
    // its position.
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Label::setString(const std::string& text) {
    if (text != _text) {
        _text = text;
        rebuild();
    }
}

void Label::setFontName(const std::string& fontName) {
    if (fontName != _fontName) {
        _fontName = fontName;
        rebuild();
    }
}

void Label::setFontSize(float size) {
    if (size != _options.fontSize) {
        _options.fontSize = size;
        rebuild();
    }
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so a negative width counts as 0 (fit the text): passing -10
    // to a label whose width is already 0 rebuilds nothing.
    const Size dimensions{std::max(0.0f, width), std::max(0.0f, height)};
    if (dimensions != _options.dimensions) {
        _options.dimensions = dimensions;
        rebuild();
    }
}

void Label::setMaxLineWidth(float width) {
    if (width != _options.maxLineWidth) {
        _options.maxLineWidth = std::max(0.0f, width);
        rebuild();
    }
}

void Label::setAlignment(HorizontalAlign h, VerticalAlign v) {
    // Alignment is baked into the glyph positions and so into the texture; it can't be applied at
    // draw time.
    if (h != _options.hAlignment || v != _options.vAlignment) {
        _options.hAlignment = h;
        _options.vAlignment = v;
        rebuild();
    }
}

void Label::setLineHeight(float height) {
    if (height != _options.lineHeight) {
        _options.lineHeight = std::max(0.0f, height);
        rebuild();
    }
}

void Label::rebuild() {
    const TextLayout layout = layoutText(_text, FontCache::getInstance().facesFor(_fontName), _options);
    // Line count and content size are updated before any early return, so they match the current
    // text even when no texture results.
    _lineCount = layout.lines.size();
    setContentSize({static_cast<float>(layout.width), static_cast<float>(layout.height)});
    // Dropped first, so each return below leaves a label that draws nothing and not one still
    // showing the previous string.
    _texture = nullptr;
    if (layout.glyphs.empty() || layout.width <= 0 || layout.height <= 0) {
        return;
    }
    // Only the copy is cut down; the content size keeps the full box. A layout 5000 pixels wide
    // still reports 5000, while its bitmap is 4096 wide and glyphs beyond that are clipped by the
    // rasteriser.
    TextLayout clipped = layout;
    clipped.width = std::min(layout.width, kMaxTextureSide);
    clipped.height = std::min(layout.height, kMaxTextureSide);
    const TextBitmap bitmap = rasterizeText(clipped);
    // White coverage, premultiplied: the colour comes from the vertices, so recolouring is free.
    const std::vector<uint8_t> rgba = textBitmapToRGBA(bitmap, Rgba{255, 255, 255, 255}, true);
    Image* image = Image::create();
    if (!image->initFromPixels(rgba.data(), bitmap.width, bitmap.height, true)) {
        return;
    }
    if (Texture* texture = Texture::createWithImage(image)) {
        _texture = texture;
    }
}

void Label::draw(Renderer& renderer, const Transform2D& transform) {
    if (!_texture) {
        return;
    }
    // The texture covers the box from its top-left corner (all of it unless the box was too big).
    const float w = static_cast<float>(_texture->getPixelWidth());
    const float h = static_cast<float>(_texture->getPixelHeight());
    // Node y runs up, so the texture hangs from the top of the box. For a box 5000 high with a
    // 4096 texture, the quad spans y 904 to 5000 and the missing part is at the bottom.
    const float top = _contentSize.height;
    Quad quad;
    quad.bl = {0, top - h, 255, 255, 255, 255, 0, 1};
    quad.br = {w, top - h, 255, 255, 255, 255, 1, 1};
    quad.tl = {0, top, 255, 255, 255, 255, 0, 0};
    quad.tr = {w, top, 255, 255, 255, 255, 1, 0};
    // Each channel is a product of two 0..255 values scaled back by 255: 255 leaves the other
    // factor unchanged, and 128 with 128 gives 64.
    const Rgb color{static_cast<uint8_t>(_textColor.r * _drawnColor.r / 255),
                    static_cast<uint8_t>(_textColor.g * _drawnColor.g / 255),
                    static_cast<uint8_t>(_textColor.b * _drawnColor.b / 255)};
    const auto opacity = static_cast<uint8_t>(_textColor.a * _drawnOpacity / 255);
    placeQuad(quad, transform, color, opacity);
    renderer.drawQuads(_texture.get(), &quad, 1, _blend);
}

} // namespace eng
