// SceneManager: makes the game's scenes by name and switches to them at once, without transition.
// Names: "HomeScene", "LevelScene", "GameScene", made by the factories of the SceneRegistry; the new
// scene's node name is its name. The manager keeps no scene: the stage owns the running one. A single
// instance, freed at process end through the exit teardown list.
#pragma once

#include <string>

namespace eng {
class Scene;
}

class SceneManager {
public:
    static SceneManager* getInstance();
    static void destroyInstance();

    // A new pooled scene, or nullptr for a name the registry does not know.
    eng::Scene* createScene(const std::string& name);
    // Runs the scene as the first one when none is running, else replaces the running one at the next
    // frame boundary: the old scene is released first, then the new one is built. The first change
    // asked for in a frame wins; later ones in that frame are dropped (logged). The time is accepted
    // for callers' sake; there is no transition.
    void replaceScene(const std::string& name, float time = 0.0f);
    // Ends the engine's main loop (the app quits).
    void exitSystem();

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

private:
    SceneManager() = default;
    ~SceneManager() = default;
};
