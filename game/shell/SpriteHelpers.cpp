#include "game/shell/SpriteHelpers.h"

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
    // The graphics memory goes with the texture's last user: at once when only the cache held it, else
    // with the sprites still showing it (another screen may already be using the same picture).
    eng::TextureStore::getInstance().removeTextureByKey(key);
}
