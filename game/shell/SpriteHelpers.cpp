#include "game/shell/SpriteHelpers.h"

#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"

eng::Sprite* createSp(const std::string& name) {
    eng::Sprite* sprite = nullptr;
    if (name.size() >= 2) {
        sprite = name[0] == '#' ? eng::Sprite::createWithSpriteFrameName(name.substr(1))
                                : eng::Sprite::create(name);
    }
    return sprite ? sprite : eng::Sprite::create();
}

void removeTextureAndDelGLMemoryForKey(const std::string& key) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    if (eng::Texture2D* texture = cache.getTextureForKey(key)) {
        eng::RefPtr<eng::Texture2D> hold(texture);
        cache.removeTexture(texture);
        texture->releaseGLTexture();
        return;
    }
    cache.removeTextureForKey(key);
}
