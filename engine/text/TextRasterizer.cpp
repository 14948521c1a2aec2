/*
 * Draws placed glyphs into an 8-bit coverage bitmap and then colours it. rasterizeText has
 * FreeType render one glyph at a time and passes the result to blitGlyph, which merges it into the
 * bitmap. textBitmapToRGBA works on the finished coverage alone, so recolouring needs no new
 * rasterising.
 */
#include "engine/text/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
void blitGlyph(const FT_Bitmap& glyph, int left, int top, TextBitmap& target) {
    for (unsigned row = 0; row < glyph.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= target.height) {
            continue;
        }
        const unsigned char* src = glyph.buffer + static_cast<std::ptrdiff_t>(row) * glyph.pitch;
        for (unsigned col = 0; col < glyph.width; ++col) {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= target.width) {
                continue;
            }
            uint8_t value = 0;
            if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY) {
                value = src[col];
            } else if (glyph.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono rows pack eight pixels to a byte, leftmost in the high bit: column 10 is
                // byte 1, mask 0x20.
                value = (src[col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
            }
            uint8_t& dst = target.coverage[static_cast<std::size_t>(y) * target.width + x];
            dst = std::max(dst, value); // overlapping glyph edges must not add up into dark seams
        }
    }
}
} // namespace

TextBitmap rasterizeText(const TextLayout& layout) {
    TextBitmap bitmap;
    bitmap.width = std::max(0, layout.width);
    bitmap.height = std::max(0, layout.height);
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);
    if (bitmap.coverage.empty()) {
        return bitmap;
    }
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Set again for each glyph, because a face keeps one size and may have been used at
        // another since the layout.
        glyph.face->setPixelSize(layout.fontSize);
        FT_Face face = glyph.face->ftFace();
        // A glyph that fails to load or render is left out; the others keep their places, which
        // the layout has fixed.
        if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            continue;
        }
        // bitmap_top counts upwards from the baseline while rows count down: baseline 21 and
        // bitmap_top 15 put the first row at 6.
        const int left = static_cast<int>(std::lround(glyph.pen.x)) + face->glyph->bitmap_left;
        const int top = static_cast<int>(std::lround(glyph.pen.y)) - face->glyph->bitmap_top;
        blitGlyph(face->glyph->bitmap, left, top, bitmap);
    }
    return bitmap;
}

std::vector<uint8_t> textBitmapToRGBA(const TextBitmap& bitmap, const Rgba& color, bool premultiplied) {
    std::vector<uint8_t> rgba(bitmap.coverage.size() * 4);
    for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
        // Adding 127 rounds to nearest: coverage 128 with alpha 128 gives 16511 / 255 = 64, and
        // full with full stays 255.
        const unsigned a = (bitmap.coverage[i] * color.a + 127) / 255;
        uint8_t* px = &rgba[i * 4];
        if (premultiplied) {
            px[0] = static_cast<uint8_t>((color.r * a + 127) / 255);
            px[1] = static_cast<uint8_t>((color.g * a + 127) / 255);
            px[2] = static_cast<uint8_t>((color.b * a + 127) / 255);
        } else {
            px[0] = color.r;
            px[1] = color.g;
            px[2] = color.b;
        }
        px[3] = static_cast<uint8_t>(a);
    }
    return rgba;
}

} // namespace eng
