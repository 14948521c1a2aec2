// Label: a node showing a string in a TrueType font, drawn from a texture made when the text changes.
//
// The font is a font file found through the search paths or an absolute path ("fonts/jianti.ttf"), or
// a system font name ("DengXian"); anything that does not resolve falls back to the default CJK font
// (FontCache). Dimensions fix the text box (0 in a component lets it fit the text; a fixed width wraps),
// and the alignments place the text in it. The content size is the box. The text colour multiplies
// with the node's displayed colour and opacity. The label owns its texture.
#pragma once

#include "engine/base/Color.h"
#include "engine/node/Node.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

#include <string>

namespace eng {

class Label : public Node {
public:
    static Label* create();
    static Label* createWithFontFile(const std::string& text, const std::string& fontFile, float fontSize,
                                     const Size& dimensions = Size{},
                                     HorizontalAlign hAlignment = HorizontalAlign::LEFT,
                                     VerticalAlign vAlignment = VerticalAlign::TOP);
    static Label* createWithFont(const std::string& text, const std::string& fontName, float fontSize,
                                 const Size& dimensions = Size{},
                                 HorizontalAlign hAlignment = HorizontalAlign::LEFT,
                                 VerticalAlign vAlignment = VerticalAlign::TOP);
    Label();
    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _options.fontSize; }

    void setTextColor(const Rgba& color) { _textColor = color; }
    const Rgba& getTextColor() const { return _textColor; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return _options.dimensions; }
    void setWidth(float width) { setDimensions(width, _options.dimensions.height); }
    // Wraps at this width when the dimensions leave the width free; 0 = no limit.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _options.maxLineWidth; }
    void setAlignment(HorizontalAlign h, VerticalAlign v);
    void setHorizontalAlignment(HorizontalAlign h) { setAlignment(h, _options.vAlignment); }
    void setVerticalAlignment(VerticalAlign v) { setAlignment(_options.hAlignment, v); }
    HorizontalAlign getHorizontalAlignment() const { return _options.hAlignment; }
    VerticalAlign getVerticalAlignment() const { return _options.vAlignment; }
    // 0 = the font's own.
    void setLineHeight(float height);
    float getLineHeight() const { return _options.lineHeight; }

    // Lines of the current layout.
    std::size_t getLineCount() const { return _lineCount; }
    // The coverage-only texture (white, premultiplied); null for an empty string.
    Texture* getTexture() const { return _texture.get(); }

    void setBlendMode(const BlendMode& blend) { _blend = blend; }
    const BlendMode& getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const Transform2D& transform) override;

private:
    void rebuild();

    std::string _text;
    std::string _fontName;
    TextLayoutOptions _options;
    Rgba _textColor{255, 255, 255, 255};
    BlendMode _blend = BlendMode::premultiplied();
    RefPtr<Texture> _texture;
    std::size_t _lineCount = 0;
};

} // namespace eng
