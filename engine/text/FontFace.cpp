/*
 * Opens a font from memory and keeps its FreeType face and HarfBuzz font at the same size. load
 * gives back a face already set to 16 pixels, or null on failure.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace eng {

std::unique_ptr<FontFace> FontFace::load(FT_Library library, Bytes data, int faceIndex,
                                         const std::string& name) {
    std::unique_ptr<FontFace> font(new FontFace());
    font->_name = name;
    font->_data = std::move(data);
    if (font->_data.empty() ||
        FT_New_Memory_Face(library, font->_data.data(), static_cast<FT_Long>(font->_data.size()), faceIndex,
                           &font->_face) != 0) {
        font->_face = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(font->_face, FT_ENCODING_UNICODE);
    // Must come before the HarfBuzz font is created, since that takes its scale from the face's
    // current size.
    font->setPixelSize(16.0f);
    font->_hbFont = hb_ft_font_create_referenced(font->_face);
    return font;
}

FontFace::~FontFace() {
    // The font bytes are a member, so they outlive this body and stay readable until both objects
    // are released.
    if (_hbFont) {
        hb_font_destroy(_hbFont);
    }
    if (_face) {
        FT_Done_Face(_face);
    }
}

bool FontFace::hasGlyph(char32_t codePoint) const {
    // Index 0 is FreeType's answer for a character the font lacks.
    return FT_Get_Char_Index(_face, codePoint) != 0;
}

void FontFace::setPixelSize(float size) {
    if (size == _pixelSize) {
        return;
    }
    _pixelSize = size;
    // FreeType sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 becomes 800.
    // Sizes under 1 are raised to 1.
    const auto size26 = static_cast<FT_F26Dot6>(std::lround(std::max(size, 1.0f) * 64.0f));
    FT_Set_Char_Size(_face, 0, size26, 72, 72);
    if (_hbFont) {
        hb_ft_font_changed(_hbFont);
    }
}

float FontFace::ascender() const {
    return static_cast<float>(_face->size->metrics.ascender) / 64.0f;
}

float FontFace::descender() const {
    return static_cast<float>(_face->size->metrics.descender) / 64.0f;
}

float FontFace::lineHeight() const {
    return static_cast<float>(_face->size->metrics.height) / 64.0f;
}

} // namespace eng
