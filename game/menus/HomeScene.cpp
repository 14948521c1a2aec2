#include "game/menus/HomeScene.h"

#include "game/menus/HomeLayer.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/sprites/SpriteFrameCache.h"

HomeScene* HomeScene::create() {
    return eng::makeAutoreleased<HomeScene>();
}

bool HomeScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    initData();
    m_curLayer = HomeLayer::create();
    if (m_curLayer) {
        addChild(m_curLayer);
    }
    return true;
}

void HomeScene::initData() {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("img/homeScene.plist");
    frames.addSpriteFramesWithFile("platform.plist");
}

HomeScene::~HomeScene() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("img/homeScene.plist");
    removeTextureAndDelGLMemoryForKey("img/homeScene.png");
}
