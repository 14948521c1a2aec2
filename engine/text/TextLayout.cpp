/*
 * Turns a UTF-8 string into positioned glyphs in a text box. layoutText decodes the string and
 * takes it one paragraph at a time: shapeParagraph appends glyphs and fills two arrays indexed by
 * code point (advance and cluster start), then breakParagraph reads those arrays to cut lines.
 * Once the lines are known, the box size is settled and one forward pass over the glyphs gives
 * each drawn one its pen position. Indices into the whole text, not the paragraph, tie glyphs,
 * arrays and lines together.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// One glyph as shaped, in pixels relative to the running pen; yOffset points up, so placement
// subtracts it.
struct ShapedGlyph {
    FontFace* face = nullptr;
    uint32_t glyphIndex = 0;
    uint32_t codePoint = 0; // index of the code point (cluster start) it belongs to
    float xAdvance = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

FontFace* faceForCodePoint(char32_t c, const std::vector<FontFace*>& faces) {
    for (FontFace* face : faces) {
        if (face->hasGlyph(c)) {
            return face;
        }
    }
    return faces.front(); // nobody has it: the primary's missing-glyph box shows something is there
}

// Shapes [first, end) of the decoded text run by run (one face per run) into glyphs and per-code-point
// advances. Clusters are code point indices into the whole text.
void shapeParagraph(const std::vector<char32_t>& text, uint32_t first, uint32_t end,
                    const std::vector<FontFace*>& faces, hb_buffer_t* buffer,
                    std::vector<ShapedGlyph>& glyphs, std::vector<float>& advances,
                    std::vector<bool>& clusterStarts) {
    uint32_t runStart = first;
    while (runStart < end) {
        FontFace* face = faceForCodePoint(text[runStart], faces);
        uint32_t runEnd = runStart + 1;
        // Spaces join the run around them so one font's spacing applies across a word gap.
        while (runEnd < end && (isSpace(text[runEnd]) || faceForCodePoint(text[runEnd], faces) == face)) {
            ++runEnd;
        }
        hb_buffer_clear_contents(buffer);
        // The whole text is passed with the run as a window into it, so HarfBuzz sees the
        // neighbouring characters as context and numbers clusters from the start of the text, not
        // of the run.
        hb_buffer_add_codepoints(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                                 static_cast<int>(text.size()), runStart,
                                 static_cast<int>(runEnd - runStart));
        // Guessing fills in script and language; the direction is then forced, since placement
        // relies on cluster indices that rise from glyph to glyph.
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR); // the game's languages all run left to right
        hb_shape(face->hbFont(), buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            ShapedGlyph glyph;
            glyph.face = face;
            glyph.glyphIndex = infos[g].codepoint;
            glyph.codePoint = infos[g].cluster;
            // Positions arrive in 1/64 pixel: 640 becomes 10.0.
            glyph.xAdvance = static_cast<float>(positions[g].x_advance) / 64.0f;
            glyph.xOffset = static_cast<float>(positions[g].x_offset) / 64.0f;
            glyph.yOffset = static_cast<float>(positions[g].y_offset) / 64.0f;
            glyphs.push_back(glyph);
            // Several glyphs can share a cluster, so their advances add up. When "fi" becomes one
            // 9 px glyph, f gets 9 and is a cluster start, while i keeps 0 and false.
            advances[glyph.codePoint] += glyph.xAdvance;
            clusterStarts[glyph.codePoint] = true;
        }
        runStart = runEnd;
    }
}

// Reads text[i - 1], so i must be at least 1; breakParagraph only asks past the line start. A
// position inside a cluster is refused because its glyphs cannot be divided between lines.
bool canBreakBefore(const std::vector<char32_t>& text, const std::vector<bool>& clusterStarts, uint32_t i) {
    if (!clusterStarts[i]) {
        return false;
    }
    const char32_t before = text[i - 1];
    const char32_t here = text[i];
    if (isSpace(before)) {
        return true;
    }
    // One wide character on either side is enough, so a break can fall between Latin and CJK text,
    // but closing punctuation stays with the character before it.
    return (isWideScript(here) || isWideScript(before)) && !isNoBreakBefore(here);
}

// Greedy line filling of one paragraph.
void breakParagraph(const std::vector<char32_t>& text, uint32_t first, uint32_t end,
                    const std::vector<float>& advances, const std::vector<bool>& clusterStarts,
                    float wrapWidth, std::vector<TextLine>& lines) {
    uint32_t lineStart = first;
    // The body runs at least once, so an empty paragraph still yields a line and blank lines keep
    // their height.
    do {
        uint32_t lastBreak = lineStart;
        uint32_t lineEnd = end;
        float width = 0.0f;
        for (uint32_t i = lineStart; i < end; ++i) {
            if (i > lineStart && canBreakBefore(text, clusterStarts, i)) {
                lastBreak = i;
            }
            // Spaces may hang over the edge, and the first code point of a line is accepted at any
            // width, so each line makes progress. The 0.01 absorbs float rounding. With 10 px
            // advances and a wrap width of 40, "abcd e" overflows at e with lastBreak 5: the lines
            // are "abcd", 40 wide, and "e".
            const bool overflows = wrapWidth > 0.0f && i > lineStart && !isSpace(text[i]) &&
                                   width + advances[i] > wrapWidth + 0.01f;
            if (overflows) {
                if (lastBreak > lineStart) {
                    lineEnd = lastBreak;
                } else {
                    // One word wider than the line: cut it at the last whole cluster that fits.
                    uint32_t cut = i;
                    while (cut > lineStart + 1 && !clusterStarts[cut]) {
                        --cut;
                    }
                    // Needed when the line's first cluster spans several code points and is too
                    // wide by itself: the cut moves forward to the cluster's end.
                    while (cut < end && !clusterStarts[cut]) {
                        ++cut;
                    }
                    lineEnd = cut;
                }
                break;
            }
            width += advances[i];
        }
        uint32_t drawnEnd = lineEnd;
        while (drawnEnd > lineStart && isSpace(text[drawnEnd - 1])) {
            --drawnEnd;
        }
        TextLine line;
        line.firstCodePoint = lineStart;
        line.endCodePoint = drawnEnd;
        for (uint32_t i = lineStart; i < drawnEnd; ++i) {
            line.width += advances[i];
        }
        lines.push_back(line);
        lineStart = lineEnd;
        if (lineStart < end) {
            // Spaces left at a wrap are swallowed; those that open the paragraph stay as an
            // indent.
            while (lineStart < end && isSpace(text[lineStart])) {
                ++lineStart;
            }
            if (lineStart == end) {
                break; // only the spaces of a wrapped line were left
            }
        }
    } while (lineStart < end);
}

} // namespace

TextLayout layoutText(std::string_view utf8, const std::vector<FontFace*>& faces,
                      const TextLayoutOptions& options) {
    TextLayout layout;
    layout.fontSize = options.fontSize;
    // No faces or an unusable font size gives a 0 x 0 layout, whereas an empty string still gets
    // the requested box.
    if (faces.empty() || options.fontSize <= 0.0f) {
        return layout;
    }
    for (FontFace* face : faces) {
        face->setPixelSize(options.fontSize);
    }
    const DecodedText decoded = decodeUtf8(utf8);
    const std::vector<char32_t>& text = decoded.codePoints;
    const auto count = static_cast<uint32_t>(text.size());

    std::vector<ShapedGlyph> shaped;
    std::vector<float> advances(count, 0.0f);
    std::vector<bool> clusterStarts(count, false);
    const float wrapWidth = options.dimensions.width > 0.0f ? options.dimensions.width : options.maxLineWidth;

    hb_buffer_t* buffer = hb_buffer_create();
    uint32_t paragraphStart = 0;
    // The test is <= so that text ending in a newline gets a final empty line: for "a\n" count is
    // 2 and the last paragraph starts at 2.
    while (paragraphStart <= count) {
        uint32_t paragraphEnd = paragraphStart;
        while (paragraphEnd < count && text[paragraphEnd] != U'\n') {
            ++paragraphEnd;
        }
        uint32_t contentEnd = paragraphEnd;
        if (contentEnd > paragraphStart && text[contentEnd - 1] == U'\r') {
            --contentEnd;
        }
        if (count > 0) {
            shapeParagraph(text, paragraphStart, contentEnd, faces, buffer, shaped, advances, clusterStarts);
            breakParagraph(text, paragraphStart, contentEnd, advances, clusterStarts, wrapWidth,
                           layout.lines);
        }
        paragraphStart = paragraphEnd + 1;
    }
    hb_buffer_destroy(buffer);
    if (layout.lines.empty()) {
        layout.width = static_cast<int>(std::ceil(std::max(0.0f, options.dimensions.width)));
        layout.height = static_cast<int>(std::ceil(std::max(0.0f, options.dimensions.height)));
        return layout;
    }

    float widest = 0.0f;
    for (const TextLine& line : layout.lines) {
        widest = std::max(widest, line.width);
    }
    const FontFace& primary = *faces.front();
    const float lineHeight = options.lineHeight > 0.0f ? options.lineHeight : primary.lineHeight();
    const float textHeight = lineHeight * static_cast<float>(layout.lines.size());
    const float boxWidth = options.dimensions.width > 0.0f ? options.dimensions.width : std::ceil(widest);
    const float boxHeight =
        options.dimensions.height > 0.0f ? options.dimensions.height : std::ceil(textHeight);
    layout.width = static_cast<int>(std::ceil(boxWidth));
    layout.height = static_cast<int>(std::ceil(boxHeight));

    // In a box 100 high, 40 px of text starts at 30 when centred and at 60 at the bottom; text
    // taller than the box gets a negative start there.
    float top = 0.0f;
    if (options.vAlignment == VerticalAlign::CENTER) {
        top = (boxHeight - textHeight) * 0.5f;
    } else if (options.vAlignment == VerticalAlign::BOTTOM) {
        top = boxHeight - textHeight;
    }
    // Leading above the ascender is split evenly so a single line sits in the middle of its height.
    const float lineGap = std::max(0.0f, lineHeight - (primary.ascender() - primary.descender()));
    // Shared by all lines and never moved back, as glyphs and lines are both in ascending code
    // point order.
    std::size_t next = 0;
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        float x = 0.0f;
        if (options.hAlignment == HorizontalAlign::CENTER) {
            x = (boxWidth - line.width) * 0.5f;
        } else if (options.hAlignment == HorizontalAlign::RIGHT) {
            x = boxWidth - line.width;
        }
        // With a line height of 30, ascender 18 and descender -6 the gap is 6, so the first
        // baseline lies 3 + 18 = 21 below top and the next at 51.
        const float baseline = top + lineGap * 0.5f + primary.ascender() + lineHeight * static_cast<float>(l);
        // Glyphs are in text order; skip those of earlier lines and of dropped spaces.
        while (next < shaped.size() && shaped[next].codePoint < line.firstCodePoint) {
            ++next;
        }
        while (next < shaped.size() && shaped[next].codePoint < line.endCodePoint) {
            const ShapedGlyph& g = shaped[next++];
            layout.glyphs.push_back({g.face, g.glyphIndex, Vec2{x + g.xOffset, baseline - g.yOffset}});
            x += g.xAdvance;
        }
    }
    return layout;
}

} // namespace eng
