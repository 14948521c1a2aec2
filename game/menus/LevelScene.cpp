#include "game/menus/LevelScene.h"

#include "game/menus/SelectLevelLayer.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/sprites/SpriteFrameCache.h"

namespace {
constexpr const char* kSheet = "img/levelScene.plist";
constexpr const char* kSheetTexture = "img/levelScene.png";
} // namespace

LevelScene* LevelScene::create() {
    return eng::makeAutoreleased<LevelScene>();
}

bool LevelScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    if (SelectLevelLayer* layer = SelectLevelLayer::create()) {
        addChild(layer);
    }
    return true;
}

LevelScene::~LevelScene() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    removeTextureAndDelGLMemoryForKey(kSheetTexture);
}
