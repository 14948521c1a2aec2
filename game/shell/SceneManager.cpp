#include "game/shell/SceneManager.h"

#include "game/menus/HomeScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

<<<<<<< HEAD
#ifndef NAILSPA_WITHOUT_HOME_SCENE
#include "game/menus/HomeScene.h"
#define NAILSPA_HAS_HOME_SCENE 1
#endif
=======
// The level selection and the game scene come with their own screens; until a build has them their
// names give no scene, as any unknown name does.
#if __has_include("game/menus/LevelScene.h")
>>>>>>> main
#include "game/menus/LevelScene.h"
// The game scene comes with the levels; until a build has it its name gives no scene, as any unknown
// name does.
#if __has_include("game/level/GameScene.h")
#include "game/level/GameScene.h"
#define NAILSPA_HAS_GAME_SCENE 1
#endif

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
<<<<<<< HEAD
#endif
=======
#ifdef NAILSPA_HAS_LEVEL_SCENE
>>>>>>> main
    if (name == "LevelScene") {
        scene = LevelScene::create();
    }
#ifdef NAILSPA_HAS_GAME_SCENE
    if (name == "GameScene") {
        scene = GameScene::create();
    }
#endif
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
    eng::Director& director = eng::Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
}

void SceneManager::exitSystem() {
    eng::Director::getInstance().end();
}
