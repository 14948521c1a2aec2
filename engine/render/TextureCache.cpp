/*
 * Keeps one shared texture per key, for pictures read from files and for images handed over by the
 * caller. A file name is resolved to its full path, looked up, and decoded only on a miss; the
 * other lookups by string pass through keyFor. Each map entry owns one reference, and the returned
 * pointers are borrowed, so a caller that keeps one must retain it. The instance is built on first
 * use and destroyed by the Director's shutdown hook.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/ResourceFiles.h"
#include "engine/resources/Image.h"
#include "engine/scene/Director.h"

#include <cstdio>
#include <vector>

namespace eng {

namespace {
TextureCache* g_textureCache = nullptr;
} // namespace

TextureCache& TextureCache::getInstance() {
    if (g_textureCache == nullptr) {
        g_textureCache = new TextureCache();
        // Registered once per instance. destroyInstance resets the pointer, so a later getInstance
        // builds an empty cache and registers a new hook.
        Director::getInstance().addShutdownHook([] { TextureCache::destroyInstance(); });
    }
    return *g_textureCache;
}

void TextureCache::destroyInstance() {
    delete g_textureCache;
    g_textureCache = nullptr;
}

TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& name) const {
    return resourceKey(name);
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) {
        return nullptr;
    }
    // File utilities log a missing file once by name; only undecodable pictures are logged here.
    const std::string key = resourceFullPath(filename);
    if (key.empty()) {
        return nullptr;
    }
    // Checked before decoding, so a repeated request costs a path lookup and returns the same
    // object.
    if (const auto it = _textures.find(key); it != _textures.end()) {
        return it->second.get();
    }
    Image image;
    // Read by the caller's name: the unscrambling hook applies to relative names only.
    if (!image.initWithImageFile(filename)) {
        // insert reports true only for a key not yet in the set. A broken file is tried again on
        // each call but logged the first time only.
        if (_reportedBroken.insert(key).second) {
            log("texture cache: \"%s\" is not a readable picture", filename.c_str());
        }
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithImage(&image, filename);
    // Stored before the release below: the other order would drop the sole reference and destroy
    // the texture.
    _textures[key] = texture;
    texture->release(); // the cache's handle holds the one reference
    return texture;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    if (image == nullptr || image->isEmpty() || key.empty()) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    // An entry already under this key loses the cache's reference; its texture lives on only if
    // something else holds it.
    _textures[keyFor(key)] = texture;
    texture->release();
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (const auto it = _textures.find(keyFor(key)); it != _textures.end()) {
        return it->second.get();
    }
    return nullptr;
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& [key, cached] : _textures) {
        if (cached.get() == texture) {
            return key;
        }
    }
    return "";
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.get() == texture) {
            // May destroy the texture, and invalidates the iterator, so the loop ends here.
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    _textures.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

void TextureCache::removeUnusedTextures() {
    // Keys are gathered first because erasing inside the range loop would invalidate the iterator
    // it stands on.
    std::vector<std::string> unused;
    for (const auto& [key, texture] : _textures) {
        if (texture->getReferenceCount() == 1) {
            unused.push_back(key);
        }
    }
    for (const auto& key : unused) {
        _textures.erase(key);
    }
}

std::size_t TextureCache::getTotalBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : _textures) {
        bytes += texture->getByteSize();
    }
    return bytes;
}

std::string TextureCache::getCachedTextureInfo() const {
    const std::size_t bytes = getTotalBytes();
    char line[128];
    // Megabytes are binary: 3145728 bytes print as 3.00 MB.
    std::snprintf(line, sizeof line, "TextureCache: %zu textures, %zu bytes (%.2f MB)", _textures.size(),
                  bytes, static_cast<double>(bytes) / (1024.0 * 1024.0));
    return line;
}

} // namespace eng
