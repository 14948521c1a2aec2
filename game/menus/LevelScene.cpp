/*
 * Registers the level sheet before creating the selection layer, so its frames are there while the
 * layer is built, and drops sheet and texture on destruction.
 */
#include "game/menus/LevelScene.h"

#include "game/menus/SelectLevelLayer.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/sprites/FrameAtlas.h"

namespace {
constexpr const char* kSheet = "img/levelScene.plist";
constexpr const char* kSheetTexture = "img/levelScene.png";
} // namespace

LevelScene* LevelScene::create() {
    return eng::makeReleasedAtFrameEnd<LevelScene>();
}

bool LevelScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    eng::FrameAtlas::getInstance().addSheet(kSheet);
    // If the layer cannot be made, init still succeeds with an empty scene.
    if (SelectLevelLayer* layer = SelectLevelLayer::create()) {
        addChild(layer);
    }
    return true;
}

LevelScene::~LevelScene() {
    eng::FrameAtlas::getInstance().removeSheet(kSheet);
    removeTextureAndDelGLMemoryForKey(kSheetTexture);
}
