#include "game/shell/SceneManager.h"

#include "game/shell/ExitTeardown.h"
#include "game/shell/SceneRegistry.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

namespace {
SceneManager* s_instance = nullptr;
}

SceneManager* SceneManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new SceneManager();
        addExitTeardown(&SceneManager::destroyInstance);
    }
    return s_instance;
}

void SceneManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

eng::Scene* SceneManager::createScene(const std::string& name) {
    eng::Scene* scene = SceneRegistry::getInstance().create(name);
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
