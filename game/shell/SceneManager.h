// SceneManager: makes the game's scenes by name and switches to them at once, without transition.
// Names: "HomeScene", "LevelScene", "GameScene"; the new scene's node name is its name. The manager
// keeps no scene: the stage owns the running one. A single instance, freed by GameData's exit guard.
#pragma once

#include <string>

namespace eng {
class Scene;
}

class SceneManager {
public:
    static SceneManager* getInstance();
    static void destroyInstance();

    // A new auto-released scene, or nullptr for an unknown name.
    eng::Scene* createScene(const std::string& name);
    // Runs the scene as the first one when none is running, else replaces the running one. The time
    // is accepted for callers' sake; there is no transition.
    void replaceScene(const std::string& name, float time = 0.0f);
    // Ends the engine's main loop (the app quits).
    void exitSystem();

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

private:
    SceneManager() = default;
    ~SceneManager() = default;
};
