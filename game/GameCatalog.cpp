/*
 * Fills two registries with factories rather than objects: each lambda builds its scene, level or
 * screen when it is called, not at registration. Scenes are keyed by name and levels by number,
 * while the finish, camera and album screens are set as single hooks on the level registry.
 */
#include "game/GameCatalog.h"

#include "game/level/GameScene.h"
#include "game/level/LevelRegistry.h"
#include "game/levels/LevelFourLayer.h"
#include "game/levels/LevelOneLayer.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/levels/LevelTwoLayer.h"
#include "game/menus/HomeScene.h"
#include "game/menus/LevelScene.h"
#include "game/screens/AlbumLayer.h"
#include "game/screens/AlbumScene.h"
#include "game/screens/CameraLayer.h"
#include "game/screens/FinishLayer.h"
#include "game/shell/SceneRegistry.h"

void registerGameCatalog() {
    SceneRegistry& scenes = SceneRegistry::getInstance();
    scenes.add("HomeScene", [] { return HomeScene::create(); });
    scenes.add("LevelScene", [] { return LevelScene::create(); });
    scenes.add("GameScene", [] { return GameScene::create(); });
    scenes.add("AlbumScene", [] { return AlbumScene::create(); });

    LevelRegistry& levels = LevelRegistry::getInstance();
    // One line per level; a number left out is shown locked and never sold.
    levels.addLevel(1, [] { return LevelOneLayer::create(); });
    levels.addLevel(2, [] { return LevelTwoLayer::create(); });
    levels.addLevel(3, [] { return LevelThreeLayer::create(); });
    levels.addLevel(4, [] { return LevelFourLayer::create(); });

    // The heart count is read from the new layer and handed back beside it; if create gives null,
    // the result is a null layer with 0 hearts.
    levels.setFinishScreen([](FinishedLevel* level) {
        FinishLayer* finish = FinishLayer::create(level);
        return FinishScreen{finish, finish ? finish->getGainHeartNum() : 0};
    });
    levels.setCameraScreen([](FinishedLevel* level) { return CameraLayer::create(level); });
    // leave is this lambda's own copy, so it can be moved on into the layer.
    levels.setAlbumScreen([](std::function<void()> leave) { return AlbumLayer::create(std::move(leave)); });
}
