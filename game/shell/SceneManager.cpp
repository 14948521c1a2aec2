#include "game/shell/SceneManager.h"

#include "game/level/GameScene.h"
#include "game/menus/HomeScene.h"
#include "game/menus/LevelScene.h"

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
    eng::Scene* scene = createScene(name);
    if (scene == nullptr) {
        return;
    }
    eng::Stage& stage = eng::Stage::getInstance();
    if (stage.getScene()) {
        stage.replaceScene(scene);
    } else {
        stage.startWithScene(scene);
    }
}

void SceneManager::exitSystem() {
    eng::Stage::getInstance().end();
}
