/*
 * Takes text from UTF-8 bytes to drawn pixels and checks each step on the way: decoding, line
 * layout with wrapping and alignment, rasterising to coverage, colouring, and the label nodes that
 * show the result. The early steps are called directly with faces loaded from fixed font paths,
 * and small helpers turn a layout back into strings or a bitmap into the box of its ink. The label
 * cases put a node into the fixture's scene, render a frame and count or sample pixels. Fonts,
 * textures and lookup folders sit behind shared instances, so a case that changes the lookup
 * folders restores them itself.
 */
#include "engine/render/TextureStore.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/FontCache.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"
#include "engine/text/Utf8.h"

#include "tests/engine/HeadlessScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace eng;

namespace {
// The Latin and CJK cases need both files installed at exactly these absolute paths.
const std::string kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Also the face expected at the front of the chain for a name that can't be found, so changing
// this path changes what the fallback case checks.
const std::string kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Loads one face per path, in the given order. A path that fails is reported and then left out, so
// the result can be shorter than the list; callers that use front() or an index rely on each path
// having loaded.
std::vector<FontFace*> faces(std::initializer_list<std::string> paths) {
    std::vector<FontFace*> out;
    for (const auto& path : paths) {
        FontFace* face = FontCache::getInstance().faceAtPath(path);
        EXPECT_NE(face, nullptr) << path;
        if (face) {
            out.push_back(face);
        }
    }
    return out;
}

// Measures with the same layoutText that the cases check, so a wrap limit built from the result
// agrees with the layout's own widths. Only the first line counts, and a layout without lines
// measures 0.
float lineWidth(const std::string& text, const std::vector<FontFace*>& fs, float size) {
    TextLayoutOptions options;
    options.fontSize = size;
    const TextLayout layout = layoutText(text, fs, options);
    return layout.lines.empty() ? 0.0f : layout.lines.front().width;
}

// Cuts the text into the strings the layout put on each line. Lines are given as code point
// ranges, while substr needs bytes, so the text is decoded again for its byte offsets. For the
// second line of "你好世界", code points 2 to 4 become bytes 6 to 12.
std::vector<std::string> lineTexts(const std::string& text, const TextLayout& layout) {
    const DecodedText decoded = decodeUtf8(text);
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) {
        const uint32_t begin = line.firstCodePoint < decoded.byteOffsets.size()
                                   ? decoded.byteOffsets[line.firstCodePoint]
                                   : static_cast<uint32_t>(text.size());
        // The end index is exclusive, so on the last line it can lie one past the last code point;
        // the size of the text then stands in for the offset.
        const uint32_t end = line.endCodePoint < decoded.byteOffsets.size()
                                 ? decoded.byteOffsets[line.endCodePoint]
                                 : static_cast<uint32_t>(text.size());
        out.push_back(text.substr(begin, end - begin));
    }
    return out;
}

// Bounds of the drawn pixels, both ends inclusive. It starts inside out, so the first pixel found
// sets all four sides, and maxX stays at -1 when there is none, which is what empty() tests.
struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

InkBox inkBox(const TextBitmap& bitmap) {
    InkBox box;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Pixels of half coverage or less are skipped, so faint smoothed edges don't widen the
            // box.
            if (bitmap.at(x, y) > 128) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}
} // namespace

// Named after the area so ctest lists the cases as engine.text.*; the label cases draw headless.
class text : public HeadlessScene {};

TEST_F(text, Utf8DecodingMarksBrokenBytes) {
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xA0 escape. Offsets are 0 for "a", 1 for the three-byte character and 4 for "b".
    const DecodedText ok = decodeUtf8("a\xE4\xBD\xA0"
                                      "b"); // a 你 b
    ASSERT_EQ(ok.codePoints.size(), 3u);
    EXPECT_EQ(ok.codePoints[1], U'\u4F60');
    EXPECT_EQ(ok.byteOffsets[2], 4u);
    // Truncated sequence, lone continuation byte, overlong "/".
    const DecodedText bad = decodeUtf8("\xE4\xBD"
                                       "x\x80\xC0\xAF");
    // One U+FFFD for each bad byte, not for each bad sequence: E4 and BD give two before the "x",
    // then 80, C0 and AF give three after it.
    const std::vector<char32_t> expected{0xFFFD, 0xFFFD, U'x', 0xFFFD, 0xFFFD, 0xFFFD};
    EXPECT_EQ(bad.codePoints, expected);
}

TEST_F(text, WrapsLatinAtSpacesAndCjkBetweenCharacters) {
    const auto latin = faces({kLatinFont});
    const auto cjk = faces({kCjkFont});
    const float size = 20.0f;
    struct Case {
        std::string text;
        std::vector<FontFace*> fonts;
        std::string fitsOnFirstLine; // the wrap width is this text's width plus a hair
        std::vector<std::string> lines;
    };
    // Spaces at a break belong to neither line, and a word too long for the limit is split between
    // letters. In "你好，世界" the comma may not start a line, so 好 moves down with it; that second
    // line is then as wide as the limit and 世界 goes to a third. Where no fitting text is given the
    // limit is 0, which turns wrapping off but still breaks at newlines and keeps the empty line
    // between them.
    const std::vector<Case> cases{
        {"aaa bbb ccc", latin, "aaa bbb", {"aaa bbb", "ccc"}},
        {"aaa   aaa", latin, "aaa", {"aaa", "aaa"}},
        {"abcdefgh", latin, "abcd", {"abcd", "efgh"}},
        {"你好世界", cjk, "你好", {"你好", "世界"}},
        {"你好，世界", cjk, "你好", {"你", "好，", "世界"}},
        {"ab 你好", cjk, "ab 你", {"ab 你", "好"}},
        {"one\n\ntwo", latin, "", {"one", "", "two"}},
        {"no wrap at all", latin, "", {"no wrap at all"}},
    };
    for (const Case& c : cases) {
        TextLayoutOptions options;
        options.fontSize = size;
        // The extra half pixel keeps rounding from pushing the measured text itself over the
        // limit.
        options.maxLineWidth =
            c.fitsOnFirstLine.empty() ? 0.0f : lineWidth(c.fitsOnFirstLine, c.fonts, size) + 0.5f;
        const TextLayout layout = layoutText(c.text, c.fonts, options);
        EXPECT_EQ(lineTexts(c.text, layout), c.lines) << c.text;
        for (const TextLine& line : layout.lines) {
            // The reported width is checked as well as the split: a line that still counted the
            // spaces dropped at its break would exceed the limit.
            if (options.maxLineWidth > 0.0f) {
                EXPECT_LE(line.width, options.maxLineWidth) << c.text;
            }
        }
    }
}

TEST_F(text, BoxFitsTextUnlessDimensionsAreFixed) {
    const auto latin = faces({kLatinFont});
    TextLayoutOptions options;
    options.fontSize = 30.0f;
    const TextLayout fitted = layoutText("Hello\nWorld", latin, options);
    EXPECT_EQ(fitted.lines.size(), 2u);
    EXPECT_GT(fitted.width, 0);
    // The box is in whole pixels, rounded up once from the height of both lines together.
    EXPECT_EQ(fitted.height, static_cast<int>(std::ceil(2 * latin.front()->lineHeight())));

    options.dimensions = Size{360, 0}; // fixed width, height grows
    const TextLayout grown = layoutText("Hello", latin, options);
    EXPECT_EQ(grown.width, 360);
    EXPECT_EQ(grown.height, fitted.height / 2);
}

// Three cases along the diagonal use each horizontal and each vertical setting once. Bitmap rows
// count downwards, so text at the top has a small minY.
TEST_F(text, AlignmentPlacesInkInTheBox) {
    const auto latin = faces({kLatinFont});
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
    const int boxW = 200, boxH = 120;
    for (const Case c : {Case{HorizontalAlign::LEFT, VerticalAlign::TOP},
                         Case{HorizontalAlign::CENTER, VerticalAlign::CENTER},
                         Case{HorizontalAlign::RIGHT, VerticalAlign::BOTTOM}}) {
        TextLayoutOptions options;
        options.fontSize = 30.0f;
        options.dimensions = Size{boxW, boxH};
        options.hAlignment = c.h;
        options.vAlignment = c.v;
        const TextBitmap bitmap = rasterizeText(layoutText("HH", latin, options));
        ASSERT_EQ(bitmap.width, boxW);
        ASSERT_EQ(bitmap.height, boxH);
        const InkBox ink = inkBox(bitmap);
        ASSERT_FALSE(ink.empty());
        // The middle of inclusive pixel indices: ink centred in columns 0 to 199 gives 99.5, well
        // within the 3 pixels allowed around 100.
        const float midX = (ink.minX + ink.maxX) * 0.5f;
        const float midY = (ink.minY + ink.maxY) * 0.5f;
        switch (c.h) {
        case HorizontalAlign::LEFT:
            EXPECT_LT(ink.minX, 6);
            break;
        case HorizontalAlign::CENTER:
            EXPECT_NEAR(midX, boxW / 2.0f, 3.0f);
            break;
        case HorizontalAlign::RIGHT:
            // Mirrors the left check: at most 5 empty columns, so with 199 as the last column the
            // ink has to reach 194.
            EXPECT_GT(ink.maxX, boxW - 7);
            break;
        }
        // The vertical limits are looser because the line is aligned by its full height, and
        // capital letters leave room above and below them within it.
        switch (c.v) {
        case VerticalAlign::TOP:
            EXPECT_LT(ink.minY, 12);
            break;
        case VerticalAlign::CENTER:
            EXPECT_NEAR(midY, boxH / 2.0f, 6.0f);
            break;
        case VerticalAlign::BOTTOM:
            EXPECT_GT(ink.maxY, boxH - 16);
            break;
        }
    }
}

TEST_F(text, MissingGlyphsComeFromTheFallbackFace) {
    const auto chain = faces({kLatinFont, kCjkFont}); // DejaVu Sans has no ideographs
    TextLayoutOptions options;
    options.fontSize = 24.0f;
    const TextLayout layout = layoutText("A你", chain, options);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[0].face, chain[0]);
    // The chain is searched in order for each character, so one line can mix faces, and each glyph
    // has to remember the face its index belongs to.
    EXPECT_EQ(layout.glyphs[1].face, chain[1]);
    // Index 0 is the font's missing-glyph slot, so a real glyph has another index.
    EXPECT_NE(layout.glyphs[1].glyphIndex, 0u);
    EXPECT_FALSE(inkBox(rasterizeText(layout)).empty());
}

TEST_F(text, ColouredPixelsCarryTheTextColour) {
    const auto cjk = faces({kCjkFont});
    TextLayoutOptions options;
    options.fontSize = 40.0f;
    const TextBitmap bitmap = rasterizeText(layoutText("你好", cjk, options));
    const Rgba red{200, 10, 20, 255};
    const auto straight = textBitmapToRGBA(bitmap, red, false);
    const auto premultiplied = textBitmapToRGBA(bitmap, red, true);
    int solid = 0;
    // Coverage has one byte per pixel and the colour output four, hence i * 4, with alpha at + 3.
    // The text colour is opaque, so alpha equals coverage. Red is compared only at full and zero
    // coverage, where premultiplying gives exactly 200 or 0; in between it would depend on
    // rounding.
    for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
        EXPECT_EQ(straight[i * 4 + 3], bitmap.coverage[i]);
        if (bitmap.coverage[i] == 255) {
            ++solid;
            EXPECT_EQ(straight[i * 4 + 0], 200);
            EXPECT_EQ(premultiplied[i * 4 + 0], 200);
        } else if (bitmap.coverage[i] == 0) {
            EXPECT_EQ(premultiplied[i * 4 + 0], 0);
        }
    }
    // Makes sure that the full-coverage checks in the loop really ran on a fair number of pixels.
    EXPECT_GT(solid, 50);
}

TEST_F(text, UnknownFontNamesFallBackAndStillDrawChinese) {
    for (const std::string name : {"fonts/not-shipped.ttf", "DengXian", ""}) {
        const std::vector<FontFace*> chain = FontCache::getInstance().facesFor(name);
        ASSERT_FALSE(chain.empty()) << name;
        EXPECT_EQ(chain.front()->getName(), kCjkFont) << name;
        TextLayoutOptions options;
        options.fontSize = 30.0f;
        EXPECT_FALSE(inkBox(rasterizeText(layoutText("你好", chain, options))).empty()) << name;
    }
    // A font found as an absolute path is used itself, with the fallbacks behind it.
    const std::vector<FontFace*> named = FontCache::getInstance().facesFor(kLatinFont);
    ASSERT_GE(named.size(), 2u);
    EXPECT_EQ(named.front()->getName(), kLatinFont);
}

TEST_F(text, LabelDrawsChineseInItsColourWithTheFallbackFont) {
    Label* label = Label::createWithFontFile("你好", "fonts/jianti.ttf", 40); // not shipped with the tests
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(64, 64);
    scene->addChild(label);
    EXPECT_GT(label->getContentSize().width, 60.0f);
    EXPECT_GT(label->getContentSize().height, 30.0f);
    Image* image = frame();
    EXPECT_GT(count(image, {255, 0, 0, 255}, 0, 0, kWidth, kHeight), 100);
    EXPECT_EQ(count(image, {0, 255, 0, 255}, 0, 0, kWidth, kHeight, 60), 0);

    // Opacity and node colour multiply with the text colour.
    label->setTextColor({255, 255, 255, 255});
    // The text has to be white by now: the earlier red times this blue would be black, and no blue
    // pixel would be found.
    label->setColor({0, 0, 255});
    EXPECT_GT(count(frame(), {0, 0, 255, 255}, 0, 0, kWidth, kHeight), 100);

    // An empty string draws nothing and keeps a fixed box.
    label->setDimensions(100, 40);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    // Every pixel of the frame is still the black background.
    EXPECT_EQ(count(frame(), {0, 0, 0, 255}, 0, 0, kWidth, kHeight), kWidth * kHeight);
}

// The labels here are never added to the scene and no frame is drawn, so sizes and line counts
// must be right as soon as a setter returns.
TEST_F(text, LabelBoxFollowsDimensionsAndWrapping) {
    Label* label = Label::createWithFont("one two three four", "DengXian", 20, Size{90, 0},
                                         HorizontalAlign::CENTER, VerticalAlign::CENTER);
    EXPECT_EQ(label->getContentSize().width, 90.0f);
    EXPECT_GE(label->getLineCount(), 2u);
    const float wrappedHeight = label->getContentSize().height;
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getLineCount(), 1u);
    EXPECT_LT(label->getContentSize().height, wrappedHeight);
    // Unlike fixed dimensions, this limits the lines without fixing the box, so the width may end
    // up below 90.
    label->setMaxLineWidth(90);
    EXPECT_GE(label->getLineCount(), 2u);
    EXPECT_LE(label->getContentSize().width, 90.0f);

    // A box wider than a texture may be keeps its size; the texture stops at the limit.
    Label* wide = Label::createWithFont("hi", "", 10, Size{5000, 20});
    EXPECT_EQ(wide->getContentSize(), Size(5000, 20));
    ASSERT_NE(wide->getTexture(), nullptr);
    EXPECT_EQ(wide->getTexture()->getPixelWidth(), 4096);
}

TEST_F(text, CharMapLabelPicksCellsByCharacterCode) {
    // Eleven 4 x 6 cells, "0" to "9" and ":", each a different shade of red.
    const auto shade = [](int cell) {
        // Runs from 20 for cell 0 to 220 for cell 10: it fits a byte, and even the first cell
        // differs from the black background.
        return static_cast<uint8_t>(20 + cell * 20);
    };
    Image* strip = picture(44, 6, [&](int x, int) { return Rgba{shade(x / 4), 0, 0, 255}; });
    TextureStore::getInstance().loadTexture(strip, "digits-strip");
    // The strip has to be in the store under this name before the label looks it up. A cell is the
    // character's code minus that of '0', and ':' follows '9' in ASCII, so it picks cell 10.
    CharMapLabel* label = CharMapLabel::create("90:7", "digits-strip", 44 / 11, 6, '0');
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(16, 6));
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    label->setScale(2.0f); // 8 x 12 per cell on screen
    scene->addChild(label);
    Image* image = frame();
    const int expected[] = {9, 0, 10, 7};
    for (int i = 0; i < 4; ++i) {
        // Samples the middle of each 8 x 12 cell: x is 14, 22, 30 and 38, and y is 16.
        EXPECT_TRUE(near(at(image, 10 + i * 8 + 4, 16), {shade(expected[i]), 0, 0, 255})) << i;
    }
    EXPECT_TRUE(near(at(image, 10 + 4 * 8 + 4, 16), {0, 0, 0, 255})); // past the end

    // A character outside the map leaves its cell blank; the label keeps its width.
    label->setString("1 2");
    EXPECT_EQ(label->getContentSize(), Size(12, 6));
    image = frame();
    EXPECT_TRUE(near(at(image, 14, 16), {shade(1), 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 22, 16), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 30, 16), {shade(2), 0, 0, 255}));
    // '/' comes just before '0' and would be cell -1, so it gets an empty rectangle.
    EXPECT_EQ(label->cellRectFor('/'), Rect());

    // A missing map still gives a sized label that draws nothing.
    CharMapLabel* missing = CharMapLabel::create("12", "img/no-such-strip.png", 10, 10, '0');
    EXPECT_EQ(missing->getContentSize(), Size(20, 10));
    EXPECT_EQ(missing->getTexture(), nullptr);
}

TEST_F(text, ShippedFontDrawsChinese) {
    const char* root = NAILSPA_TEST_RESOURCES;
    if (!root || !*root || !std::filesystem::exists(std::filesystem::path(root) / "fonts/jianti.ttf")) {
        GTEST_SKIP() << "no generated resources";
    }
    ResourceFiles& files = ResourceFiles::getInstance();
    // The lookup folders are shared by the whole process, so they are saved here and put back
    // below.
    const auto searchPaths = files.getLookupFolders();
    files.addLookupFolder(root, true);
    const std::vector<FontFace*> chain = FontCache::getInstance().facesFor("fonts/jianti.ttf");
    // The shipped face holds only the characters of the game's own texts: "photo".
    Label* label = Label::createWithFontFile("照片", "fonts/jianti.ttf", 40);
    // Both lookups of the relative font name have to happen before this line, while the resource
    // folder is still searched. The fatal check comes after it, because a failed ASSERT leaves the
    // function at once and would leave the folders changed.
    files.setLookupFolders(searchPaths);
    ASSERT_FALSE(chain.empty());
    EXPECT_NE(chain.front()->getName().find("fonts/jianti.ttf"), std::string::npos);
    // These are the two characters of the label. Without this check a fallback face could draw
    // them and the pixel count would still pass.
    EXPECT_TRUE(chain.front()->hasGlyph(U'\u7167') && chain.front()->hasGlyph(U'\u7247'));
    label->setTextColor({255, 255, 255, 255});
    label->setPosition(64, 64);
    scene->addChild(label);
    EXPECT_GT(count(frame(), {255, 255, 255, 255}, 0, 0, kWidth, kHeight), 100);
}
