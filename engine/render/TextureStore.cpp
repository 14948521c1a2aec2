/*
 * Loads pictures once and hands out shared textures from a map keyed by resolved path. A lookup by
 * file name goes from name to full path to map, and only a miss decodes the file and builds a
 * texture. The map's handles hold one reference each, and the returned pointers are plain, so a
 * caller that keeps a texture must take its own reference. Removal only drops the cache's share.
 */
#include "engine/render/TextureStore.h"

#include "engine/base/Log.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceBytes.h"

#include <cstdio>
#include <vector>

namespace eng {

namespace {
TextureStore* g_textureStore = nullptr;
} // namespace

TextureStore& TextureStore::getInstance() {
    if (g_textureStore == nullptr) {
        g_textureStore = new TextureStore();
    }
    return *g_textureStore;
}

// Deleting the store drops its references and its record of broken files. Clearing the pointer
// lets the next getInstance start with an empty store.
void TextureStore::destroyInstance() {
    delete g_textureStore;
    g_textureStore = nullptr;
}

TextureStore::~TextureStore() = default;

std::string TextureStore::keyFor(const std::string& name) const {
    return resourceKey(name);
}

Texture* TextureStore::loadTexture(const std::string& filename) {
    if (filename.empty()) {
        return nullptr;
    }
    // File utilities log a missing file once by name; only undecodable pictures are logged here.
    const std::string key = resourceFullPath(filename);
    if (key.empty()) {
        return nullptr;
    }
    if (const auto it = _textures.find(key); it != _textures.end()) {
        return it->second.get();
    }
    Image image;
    // Read by the caller's name: the unscrambling hook applies to relative names only.
    if (!image.initFromFile(filename)) {
        // insert reports true only the first time this path fails, so the log gets one line while
        // later calls still try the file again.
        if (_reportedBroken.insert(key).second) {
            const std::string& why = image.getFailure();
            log("texture cache: \"%s\" is not a readable picture%s%s", filename.c_str(),
                why.empty() ? "" : ": ", why.c_str());
        }
        return nullptr;
    }
    auto* texture = new Texture();
    texture->initFromImage(&image, filename);
    _textures[key] = texture;
    texture->release(); // the cache's handle holds the one reference
    return texture;
}

Texture* TextureStore::loadTexture(const Image* image, const std::string& key) {
    if (image == nullptr || image->isEmpty() || key.empty()) {
        return nullptr;
    }
    auto* texture = new Texture();
    texture->initFromImage(image);
    // Assigning over an existing key drops the cache's reference to the old texture, which lives
    // on only while others hold it.
    _textures[keyFor(key)] = texture;
    texture->release();
    return texture;
}

Texture* TextureStore::findTexture(const std::string& key) const {
    if (const auto it = _textures.find(keyFor(key)); it != _textures.end()) {
        return it->second.get();
    }
    return nullptr;
}

std::string TextureStore::getKeyForTexture(const Texture* texture) const {
    for (const auto& [key, cached] : _textures) {
        if (cached.get() == texture) {
            return key;
        }
    }
    return "";
}

void TextureStore::removeTexture(Texture* texture) {
    if (texture == nullptr) {
        return;
    }
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.get() == texture) {
            // Erasing invalidates the iterator, so the loop must end here.
            _textures.erase(it);
            return;
        }
    }
}

void TextureStore::removeTextureByKey(const std::string& key) {
    _textures.erase(keyFor(key));
}

void TextureStore::removeAllTextures() {
    _textures.clear();
}

void TextureStore::dropUnusedTextures() {
    // Keys are gathered first because erasing inside the range loop would invalidate its iterator.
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

// Counts from picture sizes, so textures still waiting for their upload are included.
std::size_t TextureStore::getTotalBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : _textures) {
        bytes += texture->getByteSize();
    }
    return bytes;
}

std::string TextureStore::describeCache() const {
    const std::size_t bytes = getTotalBytes();
    char line[128];
    // A single 512 x 512 texture gives 1048576 bytes, printed as 1.00 MB.
    std::snprintf(line, sizeof line, "TextureStore: %zu textures, %zu bytes (%.2f MB)", _textures.size(),
                  bytes, static_cast<double>(bytes) / (1024.0 * 1024.0));
    return line;
}

} // namespace eng
