// Rasterising a laid-out text into pixels: an 8-bit coverage bitmap, then RGBA in the text colour.
#pragma once

#include "engine/base/Color.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <vector>

namespace eng {

// Coverage 0..255, row 0 at the top, width * height bytes.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;

    uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

// Glyphs falling partly outside the box are clipped to it.
TextBitmap rasterizeText(const TextLayout& layout);

// width * height * 4 bytes: colour with alpha = colour alpha * coverage; premultiplied scales rgb too.
std::vector<uint8_t> textBitmapToRGBA(const TextBitmap& bitmap, const Rgba& color, bool premultiplied);

} // namespace eng
