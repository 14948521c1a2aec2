#include "game/shell/SpriteHelpers.h"

#include "engine/base/RefCounted.h"
#include "engine/render/TextureStore.h"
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
    eng::TextureStore& cache = eng::TextureStore::getInstance();
    if (eng::Texture* texture = cache.findTexture(key)) {
        eng::RefPtr<eng::Texture> hold(texture);
        cache.removeTexture(texture);
        texture->releaseGLTexture();
        return;
    }
    cache.removeTextureByKey(key);
}
