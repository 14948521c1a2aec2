// TextureStore: textures loaded from picture files, shared by key.
//
// Keys are resolved full paths, so a relative name and the full path of the same file find the same
// texture. The cache holds one reference per texture; sprites and frames using it hold more, so a
// reference count of exactly 1 means only the cache uses it. Removing a texture from the cache never
// frees GPU memory under a live sprite: the texture dies with its last reference (or when someone
// calls Texture::releaseGLTexture). A file that cannot be found or decoded is logged once.
// Nothing is purged automatically (not on scene changes, not on memory warnings).
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class Image;

class TextureStore {
public:
    // Destroyed with the Stage.
    static TextureStore& getInstance();
    static void destroyInstance();

    // Loads and caches; returns the cached texture when already loaded; null when the file is missing
    // or not a picture.
    Texture* loadTexture(const std::string& filename);
    // Caches a texture made from the image under key (replacing one with the same key).
    Texture* loadTexture(const Image* image, const std::string& key);
    // Null when not cached.
    Texture* findTexture(const std::string& key) const;
    // The key of a cached texture, or "".
    std::string getKeyForTexture(const Texture* texture) const;

    void removeTexture(Texture* texture);
    void removeTextureByKey(const std::string& key);
    void removeAllTextures();
    // Removes every texture nobody but the cache uses (reference count 1).
    void dropUnusedTextures();

    std::size_t getTextureCount() const { return _textures.size(); }
    std::size_t getTotalBytes() const;
    // One line: texture count and GPU bytes.
    std::string describeCache() const;

private:
    TextureStore() = default;
    ~TextureStore();
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> _textures;
    std::unordered_set<std::string> _reportedBroken;
};

} // namespace eng
