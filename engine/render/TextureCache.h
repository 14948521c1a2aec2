// TextureCache: textures loaded from picture files, shared by key.
//
// Keys are resolved full paths, so a relative name and the full path of the same file find the same
// texture. The cache holds one reference per texture; sprites and frames using it hold more, so a
// reference count of exactly 1 means only the cache uses it. Removing a texture from the cache never
// frees GPU memory under a live sprite: the texture dies with its last reference (or when someone
// calls Texture2D::releaseGLTexture). A file that cannot be found or decoded is logged once.
// Nothing is purged automatically (not on scene changes, not on memory warnings).
#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class Image;

class TextureCache {
public:
    // Destroyed with the Director.
    static TextureCache& getInstance();
    static void destroyInstance();

    // Loads and caches; returns the cached texture when already loaded; null when the file is missing
    // or not a picture.
    Texture2D* addImage(const std::string& filename);
    // Caches a texture made from the image under key (replacing one with the same key).
    Texture2D* addImage(const Image* image, const std::string& key);
    // Null when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key of a cached texture, or "".
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Removes every texture nobody but the cache uses (reference count 1).
    void removeUnusedTextures();

    std::size_t getTextureCount() const { return _textures.size(); }
    std::size_t getTotalBytes() const;
    // One line: texture count and GPU bytes.
    std::string getCachedTextureInfo() const;

private:
    TextureCache() = default;
    ~TextureCache();
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_set<std::string> _reportedBroken;
};

} // namespace eng
