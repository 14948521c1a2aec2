#include "game/levels/nailart/NailArtPictures.h"

#include "game/shell/SpriteHelpers.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureStore.h"

namespace {

constexpr int kLastPattern = 7;
constexpr int kLastSticker = 9;

template <class Release>
void forEachPicture(Release release) {
    for (int i = 1; i <= kLastPattern; ++i) {
        release(nailPatternPicture(i));
    }
    for (int i = 1; i <= kLastSticker; ++i) {
        release(nailStickerPicture(i));
    }
}

} // namespace

std::string nailPatternPicture(int number) {
    return "img/huawen/meijia_bhw_2_" + std::to_string(number) + ".png";
}

std::string nailStickerPicture(int number) {
    return "img/tiepian/meijia_qhw_2_" + std::to_string(number) + ".png";
}

void releaseUnusedNailArtPictures() {
    eng::TextureStore& cache = eng::TextureStore::getInstance();
    forEachPicture([&cache](const std::string& key) {
        const eng::Texture* texture = cache.findTexture(key);
        if (texture && texture->getReferenceCount() == 1) {
            removeTextureAndDelGLMemoryForKey(key);
        }
    });
}

void releaseNailArtPictures() {
    forEachPicture([](const std::string& key) { removeTextureAndDelGLMemoryForKey(key); });
}
