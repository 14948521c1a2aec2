#include "game/shell/SceneManager.h"

#include "game/level/GameScene.h"
#include "game/menus/HomeScene.h"
#include "game/menus/LevelScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

namespace {
SceneManager* s_instance = nullptr;
}

SceneManager* SceneManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new SceneManager();
    }
    return s_instance;
}

void SceneManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

eng::Scene* SceneManager::createScene(const std::string& name) {
    eng::Scene* scene = nullptr;
    if (name == "HomeScene") {
        scene = HomeScene::create();
    }
    if (name == "LevelScene") {
        scene = LevelScene::create();
    }
    if (name == "GameScene") {
        scene = GameScene::create();
    }
    if (scene) {
        scene->setName(name);
    }
    return scene;
}

void SceneManager::replaceScene(const std::string& name, float) {
    eng::Stage& stage = eng::Stage::getInstance();
    if (!stage.getScene()) {
        stage.startWithScene(createScene(name));
        return;
    }
    // Two presses in one frame must not build two copies of the next screen: the first one wins.
    if (stage.isSceneChangePending()) {
        eng::log("replaceScene %s dropped: a scene change is already on its way", name.c_str());
        return;
    }
    if (name != "HomeScene" && name != "LevelScene" && name != "GameScene") {
        return;
    }
    // Built once the running scene is gone, so its clean-up cannot unload what the new one loads.
    stage.replaceScene([this, name] { return createScene(name); });
}

void SceneManager::exitSystem() {
    eng::Stage::getInstance().end();
}
