/*
 * Puts an AlbumLayer into a scene of its own and gives it the leave action, which replaces the
 * scene with "HomeScene".
 */
#include "game/screens/AlbumScene.h"

#include "game/screens/AlbumLayer.h"
#include "game/shell/SceneManager.h"

AlbumScene* AlbumScene::create() {
    return eng::makeReleasedAtFrameEnd<AlbumScene>();
}

bool AlbumScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    m_curLayer = AlbumLayer::create([] { SceneManager::getInstance()->replaceScene("HomeScene"); });
    if (m_curLayer) {
        addChild(m_curLayer);
    }
    return true;
}
