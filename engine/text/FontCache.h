// FontCache: the process's loaded font faces, keyed by resolved file path, and the fallback chain.
//
// A label names its font either as a file ("fonts/jianti.ttf", found through ResourceFiles' search paths,
// or an absolute path) or as a system font name ("DengXian"). Names that do not resolve to a readable
// font fall back to the first fallback face, and glyphs missing from a face are taken from the
// fallbacks in order, so a label never comes out empty. Faces live until destroyInstance.
#pragma once

#include "engine/text/FontFace.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

class FontCache {
public:
    static FontCache& getInstance();
    static void destroyInstance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Primary face first, then the fallbacks that loaded (never empty when any fallback font exists).
    std::vector<FontFace*> facesFor(const std::string& fontName);
    // A face from a resolved path, loaded once; nullptr when it cannot be read or opened.
    FontFace* faceAtPath(const std::string& fullPath);

    // Absolute paths tried in order. The default is the Debian packages' CJK face, then DejaVu Sans.
    void setFallbackFontPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getFallbackFontPaths() const { return _fallbackPaths; }

private:
    FontCache();
    std::vector<FontFace*> fallbackFaces();

    FT_Library _library = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> _faces;
    std::set<std::string> _failedPaths;
    std::set<std::string> _reportedNames;
    std::vector<std::string> _fallbackPaths;
};

} // namespace eng
