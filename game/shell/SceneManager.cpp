#include "game/shell/SceneManager.h"

#include "game/shell/ExitTeardown.h"
#include "game/shell/SceneRegistry.h"

#include "engine/base/Log.h"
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
    eng::Stage& stage = eng::Stage::getInstance();
    if (!stage.getScene()) {
        stage.startWithScene(createScene(name));
        return;
    }
    // Two presses in one frame must not build two copies of the next screen: the first one wins.
    if (stage.isSceneChangePending()) {
        eng::logDebug("replaceScene %s dropped: a scene change is already on its way", name.c_str());
        return;
    }
    if (!SceneRegistry::getInstance().has(name)) {
        return;
    }
    // Built once the running scene is gone, so its clean-up cannot unload what the new one loads.
    stage.replaceScene([this, name] { return createScene(name); });
}

void SceneManager::exitSystem() {
    eng::Stage::getInstance().end();
}
