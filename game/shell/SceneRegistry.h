// SceneRegistry: the game's scenes by name ("HomeScene", "LevelScene", "GameScene"), each a factory
// that returns a new pooled scene. The catalog fills it once at start-up; the scene manager only
// looks names up, so the shell includes no screen of its own.
//
// Ownership: the registry owns its factories; the scenes they make belong to the caller (pooled).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {
class Scene;
}

class SceneRegistry {
public:
    using Factory = std::function<eng::Scene*()>;

    static SceneRegistry& getInstance();

    // A later factory for the same name replaces the earlier one.
    void add(const std::string& name, Factory factory);
    bool has(const std::string& name) const;
    // A new scene, or nullptr for an unknown name or a failed factory.
    eng::Scene* create(const std::string& name) const;
    void clear();

private:
    std::map<std::string, Factory> m_factories;
};
