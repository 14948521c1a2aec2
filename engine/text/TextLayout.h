// Text layout: shapes a UTF-8 string with HarfBuzz, wraps it into lines and places every glyph.
//
// Lines break at "\n"; with a wrap width, Latin text breaks after spaces and CJK text between any two
// characters (never before closing punctuation); a word longer than the line is cut where it overflows.
// Each code point is drawn with the first face that has it (primary, then fallbacks). Coordinates are
// pixels of the text box, y down from its top edge, one pixel per design unit.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/text/FontFace.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

enum class HorizontalAlign { LEFT, CENTER, RIGHT };
enum class VerticalAlign { TOP, CENTER, BOTTOM };

struct TextLayoutOptions {
    float fontSize = 12.0f;
    // Fixed box; 0 in a component lets the box fit the text in that direction.
    Size dimensions;
    // Wraps lines wider than this when the box has no fixed width; 0 = no limit.
    float maxLineWidth = 0.0f;
    HorizontalAlign hAlignment = HorizontalAlign::LEFT;
    VerticalAlign vAlignment = VerticalAlign::TOP;
    // Distance between baselines; 0 = the primary face's own.
    float lineHeight = 0.0f;
};

struct PlacedGlyph {
    FontFace* face = nullptr; // not owned (FontCache)
    uint32_t glyphIndex = 0;
    Vec2 pen; // glyph origin on the baseline, box pixels, y down
};

struct TextLine {
    uint32_t firstCodePoint = 0; // index into the decoded string
    uint32_t endCodePoint = 0;   // one past the last drawn code point
    float width = 0.0f;          // trailing spaces excluded
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    int width = 0; // box size in whole pixels
    int height = 0;
    float fontSize = 0.0f;
};

// faces: primary first, then fallbacks (FontCache::facesFor). An empty list lays out nothing.
TextLayout layoutText(std::string_view text, const std::vector<FontFace*>& faces,
                      const TextLayoutOptions& options);

} // namespace eng
