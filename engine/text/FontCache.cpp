/*
 * Turns a font name into an ordered list of faces, reading each font file once and remembering
 * failures as well as successes. facesFor resolves the name, faceAtPath loads or looks up the
 * face, and the fallbacks follow it. The returned pointers belong to the cache and dangle after
 * destroyInstance; a later getInstance starts a new, empty cache.
 */
#include "engine/text/FontCache.h"

#include "engine/base/Log.h"
#include "engine/resources/ResourceFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

namespace eng {

namespace {
std::unique_ptr<FontCache>& instanceSlot() {
    static std::unique_ptr<FontCache> instance;
    return instance;
}

// Decides by extension alone, ignoring case: "a.TTF" counts as a file, while "DengXian" has no dot
// and is never looked up as a path.
bool looksLikeFontFile(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) {
        // tolower is undefined for negative values, which a plain char above 127 can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

std::optional<Bytes> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return data;
}
} // namespace

FontCache& FontCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The constructor is private, so make_unique could not call it.
        slot.reset(new FontCache());
    }
    return *slot;
}

void FontCache::destroyInstance() {
    instanceSlot().reset();
}

FontCache::FontCache()
    : _fallbackPaths{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"} {
    if (FT_Init_FreeType(&_library) != 0) {
        // With no library, faceAtPath returns null for every path, so facesFor gives an empty
        // list.
        _library = nullptr;
        log("font: FreeType failed to start");
    }
}

FontCache::~FontCache() {
    _faces.clear(); // faces before the library that made them
    if (_library) {
        FT_Done_FreeType(_library);
    }
}

void FontCache::setFallbackFontPaths(std::vector<std::string> paths) {
    // Takes effect at the next facesFor; faces already loaded stay cached and valid.
    _fallbackPaths = std::move(paths);
}

FontFace* FontCache::faceAtPath(const std::string& fullPath) {
    if (const auto it = _faces.find(fullPath); it != _faces.end()) {
        return it->second.get();
    }
    // A path that failed once is not read again, which spares the disk when labels are rebuilt
    // with a missing font.
    if (!_library || fullPath.empty() || _failedPaths.count(fullPath)) {
        return nullptr;
    }
    // Fonts are read directly: they are never scrambled, and a face needs its bytes for its whole life.
    auto data = readWholeFile(fullPath);
    std::unique_ptr<FontFace> face;
    if (data) {
        face = FontFace::load(_library, std::move(*data), 0, fullPath);
    }
    if (!face) {
        _failedPaths.insert(fullPath);
        return nullptr;
    }
    FontFace* raw = face.get();
    _faces.emplace(fullPath, std::move(face));
    return raw;
}

std::vector<FontFace*> FontCache::fallbackFaces() {
    std::vector<FontFace*> faces;
    for (const auto& path : _fallbackPaths) {
        if (FontFace* face = faceAtPath(path)) {
            faces.push_back(face);
        }
    }
    return faces;
}

std::vector<FontFace*> FontCache::facesFor(const std::string& fontName) {
    FontFace* primary = nullptr;
    if (looksLikeFontFile(fontName)) {
        primary = faceAtPath(ResourceFiles::getInstance().resolvePath(fontName));
    }
    // insert reports true only for a name not seen before, so each missing name is logged once.
    // System names reach this too, as they never get a primary face.
    if (!primary && !fontName.empty() && _reportedNames.insert(fontName).second) {
        log("font: %s not found, using the fallback font", fontName.c_str());
    }
    std::vector<FontFace*> faces;
    if (primary) {
        faces.push_back(primary);
    }
    for (FontFace* face : fallbackFaces()) {
        // A primary that is also a fallback must not appear twice in the chain.
        if (face != primary) {
            faces.push_back(face);
        }
    }
    return faces;
}

} // namespace eng
