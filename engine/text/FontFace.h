// FontFace: one TrueType/OpenType face loaded from memory, ready for FreeType rasterising and HarfBuzz
// shaping. The face owns the file bytes (FreeType reads them lazily) and its FreeType and HarfBuzz
// objects; the library it was opened with must outlive it (FontCache owns both).
#pragma once

#include "engine/resources/ResourceFiles.h"

#include <memory>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace eng {

class FontFace {
public:
    // nullptr when FreeType cannot open the bytes. faceIndex picks a face inside a collection (.ttc).
    static std::unique_ptr<FontFace> load(FT_Library library, Bytes data, int faceIndex,
                                          const std::string& name);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& getName() const { return _name; }
    bool hasGlyph(char32_t codePoint) const;

    // Size in pixels (one pixel per design unit). Every metric and shaping call below uses the last size set.
    void setPixelSize(float size);
    float getPixelSize() const { return _pixelSize; }
    float ascender() const;
    float descender() const; // negative: below the baseline
    float lineHeight() const;

    FT_Face ftFace() const { return _face; }
    hb_font_t* hbFont() const { return _hbFont; }

private:
    FontFace() = default;

    std::string _name;
    Bytes _data;
    FT_Face _face = nullptr;
    hb_font_t* _hbFont = nullptr;
    float _pixelSize = 0.0f;
};

} // namespace eng
