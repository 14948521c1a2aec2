#include "game/level/GameScene.h"

#include "game/level/LevelBaseLayer.h"
#include "game/level/LevelRegistry.h"
#include "game/level/TouchLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/base/Log.h"
#include "engine/render/TextureStore.h"
#include "engine/sprites/FrameAtlas.h"

namespace {

const char* const kBackground = "img/bg/beijing_sp_3.jpg";
// The frame of every level (bars, heart bar, plain nails) lives in the level selection's sheet.
const char* const kFrameSheet = "img/gameScene.plist";

} // namespace

GameScene* GameScene::create() {
    return eng::makeReleasedAtFrameEnd<GameScene>();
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
    eng::TextureStore::getInstance().loadTexture(kBackground);
    // Normally still loaded by the level selection; a level started directly loads it here. The level
    // selection owns it and removes it, so this scene leaves it in the cache.
    eng::FrameAtlas& frames = eng::FrameAtlas::getInstance();
    if (!frames.hasSheet(kFrameSheet)) {
        frames.addSheet(kFrameSheet);
    }
    m_curLayer = nullptr;
}

void GameScene::initView() {
    const int passLevel = GameData::getInstance()->getPassLevel();
    LevelBaseLayer* level = LevelRegistry::getInstance().createLevel(passLevel);
    if (level == nullptr) {
        // A level this build does not have: back to the level selection rather than a dead screen. Not
        // at once, since the scene manager is still busy making this scene.
        eng::log("no level %d: back to the level selection", passLevel);
        runOnceAfter([](float) { SceneManager::getInstance()->replaceScene("LevelScene"); }, 0.0f, "noLevel");
    }
    if (level) {
        level->setName("levelLayer");
        addChild(level, 1);
        TouchLayer* touch = TouchLayer::create();
        touch->setLevelSource([this] { return static_cast<eng::Layer*>(m_curLayer); });
        addChild(touch, 100);
        // Without these two the touch layer would have nowhere to send its touches.
        setCurLayer(level);
        setTouchLayer(touch);
    }
    eng::logDebug("cur description:%s", eng::TextureStore::getInstance().describeCache().c_str());
}
