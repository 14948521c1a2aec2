#include "game/level/GameScene.h"

#include "game/level/LevelBaseLayer.h"
#include "game/level/TouchLayer.h"
#include "game/levels/LevelOneLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/base/Log.h"
#include "engine/render/TextureStore.h"
#include "engine/sprites/FrameAtlas.h"

// The later levels come with their own screens; until a build has them their numbers build no level.
#if __has_include("game/levels/LevelTwoLayer.h")
#include "game/levels/LevelTwoLayer.h"
#define NAILSPA_HAS_LEVEL_TWO 1
#endif
#if __has_include("game/levels/LevelThreeLayer.h")
#include "game/levels/LevelThreeLayer.h"
#define NAILSPA_HAS_LEVEL_THREE 1
#endif
#if __has_include("game/levels/LevelFourLayer.h")
#include "game/levels/LevelFourLayer.h"
#define NAILSPA_HAS_LEVEL_FOUR 1
#endif

namespace {

const char* const kBackground = "img/bg/beijing_sp_3.jpg";
// The frame of every level (bars, heart bar, plain nails) lives in the level selection's sheet.
const char* const kFrameSheet = "img/gameScene.plist";

LevelBaseLayer* createLevelLayer(int passLevel) {
    switch (passLevel) {
    case 1:
        return LevelOneLayer::create();
#ifdef NAILSPA_HAS_LEVEL_TWO
    case 2:
        return LevelTwoLayer::create();
#endif
#ifdef NAILSPA_HAS_LEVEL_THREE
    case 3:
        return LevelThreeLayer::create();
#endif
#ifdef NAILSPA_HAS_LEVEL_FOUR
    case 4:
        return LevelFourLayer::create();
#endif
    default:
        return nullptr;
    }
}

} // namespace

GameScene* GameScene::create() {
    return eng::makePooled<GameScene>();
}

GameScene::~GameScene() {
    for (const char* key :
         {"img/hand/shou_1.png", "img/hand/shou_2.png", "img/hand/shou_3.png", kBackground}) {
        removeTextureAndDelGLMemoryForKey(key);
    }
}

bool GameScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    initData();
    initView();
    return true;
}

void GameScene::initData() {
    eng::TextureStore::getInstance().addImage(kBackground);
    // Normally still loaded by the level selection; a level started directly loads it here. The level
    // selection owns it and removes it, so this scene leaves it in the cache.
    eng::FrameAtlas& frames = eng::FrameAtlas::getInstance();
    if (!frames.hasSheet(kFrameSheet)) {
        frames.addSheet(kFrameSheet);
    }
    m_curLayer = nullptr;
}

void GameScene::initView() {
    LevelBaseLayer* level = createLevelLayer(GameData::getInstance()->getPassLevel());
    if (level) {
        level->setName("levelLayer");
        addChild(level, 1);
        TouchLayer* touch = TouchLayer::create();
        addChild(touch, 100);
        // Without these two the touch layer would have nowhere to send its touches.
        setCurLayer(level);
        setTouchLayer(touch);
    }
    eng::log("cur description:%s", eng::TextureStore::getInstance().getCachedTextureInfo().c_str());
}
