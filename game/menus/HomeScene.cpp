/*
 * Loads the sprite sheets before creating the home layer, so their frames are available while the
 * layer builds its buttons, and removes the home sheet and texture at the end.
 */
#include "game/menus/HomeScene.h"

#include "game/menus/HomeLayer.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/sprites/FrameAtlas.h"

HomeScene* HomeScene::create() {
    return eng::makeReleasedAtFrameEnd<HomeScene>();
}

bool HomeScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    initData();
    m_curLayer = HomeLayer::create();
    // Without a layer the scene still counts as initialised, only empty.
    if (m_curLayer) {
        addChild(m_curLayer);
    }
    return true;
}

void HomeScene::initData() {
    eng::FrameAtlas& frames = eng::FrameAtlas::getInstance();
    frames.addSheet("img/homeScene.plist");
    frames.addSheet("platform.plist");
}

HomeScene::~HomeScene() {
    eng::FrameAtlas::getInstance().removeSheet("img/homeScene.plist");
    removeTextureAndDelGLMemoryForKey("img/homeScene.png");
}
